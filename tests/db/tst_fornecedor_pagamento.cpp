// The stand-in database behind the suppliers' payment data: which
// suppliers are still pending for the approval of their orders, and that
// only a user with the update right changes where a supplier is paid.

#include "DatabaseSuite.h"
#include "TestDb.h"

#include <QtTest>

using testdb::Connection;
using testdb::DbError;

class tst_FornecedorPagamento : public DatabaseSuite {
    Q_OBJECT

public:
    tst_FornecedorPagamento() : DatabaseSuite(QStringLiteral("pagamento"), true) {}

private:
private slots:

    // Each row sets all eight payment columns of supplier 1003 and gives the pendency the routine
    // must answer, as the text "1" or "0".
    void pendency_data() {
        QTest::addColumn<QStringList>("data");
        QTest::addColumn<QString>("pending");
        // form, bank, agency, agency digit, account, account digit, key type, key
        QTest::newRow("no form") << QStringList{"", "001", "1", "2", "3", "4", "", ""} << "1";
        QTest::newRow("boleto") << QStringList{"B", "237", "", "", "", "", "", ""} << "0";
        // The bank is one space, which nullif does not turn into NULL, yet the routine still reads
        // it as missing: pending, 1.
        QTest::newRow("boleto, blank bank") << QStringList{"B", " ", "", "", "", "", "", ""} << "1";
        QTest::newRow("deposit") << QStringList{"D", "001", "1", "2", "3", "4", "", ""} << "0";
        QTest::newRow("deposit, no account digit")
            << QStringList{"D", "001", "1", "2", "3", "", "", ""} << "1";
        QTest::newRow("PIX") << QStringList{"P", "", "", "", "", "", "04", "k"} << "0";
        QTest::newRow("PIX, no key") << QStringList{"P", "", "", "", "", "", "04", ""} << "1";
    }
    void pendency() {
        QFETCH(QStringList, data);
        QFETCH(QString, pending);
        // An empty string becomes NULL through nullif, so "" in a row leaves that column unset;
        // since every column is written, no row depends on the row run before it.
        testdb::exec(
            admin(),
            "UPDATE dorva_mat.fornecedor SET (forma_lancamento, codigo_banco,"
            " codigo_agencia, digito_agencia, conta_corrente_fornecedor,"
            " digito_conta_corrente, tipo_chave, chave_pix)"
            " = (nullif($1, ''), nullif($2, ''), nullif($3, ''), nullif($4, ''), nullif($5, ''),"
            "    nullif($6, ''), nullif($7, ''), nullif($8, ''))"
            " WHERE codigo_fornecedor = 1003",
            data);
        // The cast to text lets the answer be compared with the row's expected string.
        QCOMPARE(testdb::scalar(m_user.get(),
                                "SELECT pkg_fornecedor.verifica_pendencia_forma_pagto(1003)::text"),
                 pending);
        // An order of the supplier is listed as the closing asks.
        testdb::exec(admin(), "UPDATE dorva_mat.ordem_compra SET codigo_fornecedor = 1003"
                              " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 4");
        // The routine is applied to the column of an order row, as in a listing; order 4 is
        // counted only while its supplier is pending, so the count must equal the flag.
        QCOMPARE(testdb::scalar(m_user.get(),
                                "SELECT count(*)::text FROM dorva_mat.ordem_compra oc"
                                " WHERE oc.numero_ordem_compra = 4"
                                "   AND pkg_fornecedor.verifica_pendencia_forma_pagto("
                                "oc.codigo_fornecedor) = 1"),
                 pending);
    }

    void unknownSupplierPending() {
        // Code 4242 gets 1, the same answer as a supplier lacking its payment data.
        QCOMPARE(testdb::scalar(m_user.get(),
                                "SELECT pkg_fornecedor.verifica_pendencia_forma_pagto(4242)::text"),
                 QString("1"));
    }

    // Where a supplier is paid changes only with the update right.
    void onlyWithTheRight() {
        const QString muda = QStringLiteral("UPDATE dorva_mat.fornecedor SET codigo_banco = '756'"
                                            " WHERE codigo_fornecedor = 1001");
        QString state;
        // The read-only session's update must fail; if it succeeded, state would stay empty and
        // the comparison with 42501, the SQLSTATE for insufficient privilege, would fail.
        try {
            testdb::exec(m_consulta.get(), muda);
        } catch (const DbError &e) {
            state = e.sqlState();
        }
        QCOMPARE(state, QString("42501"));
        // The same statement on the user session must succeed, and reading it back through admin
        // shows it was stored.
        testdb::exec(m_user.get(), muda);
        QCOMPARE(testdb::scalar(admin(), "SELECT codigo_banco FROM dorva_mat.fornecedor"
                                         " WHERE codigo_fornecedor = 1001"),
                 QString("756"));
    }
};

QTEST_MAIN(tst_FornecedorPagamento)
#include "tst_fornecedor_pagamento.moc"
