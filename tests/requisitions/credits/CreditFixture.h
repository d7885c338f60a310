#pragma once

// What the supplier-credit tests share: the credit list shown on a loaded
// library, fixture credits and titles written as the admin, and the credit
// identification opened from the list and driven from inside its modal
// loop.

#include "LibraryFixture.h"
#include "ModalAnswerer.h"
#include "TestDb.h"
#include "U_IdentificacaoCreditoPagar.h"
#include "U_IdentificacaoCreditoPagarDetalhe.h"
#include "app/Application.h"
#include "data/Query.h"
#include "dbcontrols/DBDateEdit.h"
#include "windows/ToolButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

class CreditFixture {
public:
    LibraryFixture *lib = nullptr;
    QTimer m_erros;
    plat::FormPtr<TF_IdentificacaoCreditoPagar> lista;

    void start() {
        lib = new LibraryFixture();
        lib->sync();
        // An error that reaches the error window fails the test at once
        // instead of waiting there.
        QObject::connect(&m_erros, &QTimer::timeout, [] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String("F_Erro") || !w->isVisible())
                    continue;
                QString texto;
                for (QPlainTextEdit *memo : w->findChildren<QPlainTextEdit *>())
                    texto += memo->toPlainText() + u' ';
                qWarning().noquote() << "error window:" << texto;
                w->close();
            }
            // After a failed check nothing waits on a window left open.
            if (QTest::currentTestFailed()) {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    if (auto *no = modal->findChild<QAbstractButton *>(QStringLiteral("No")))
                        no->click();
                    else
                        modal->close();
                }
            }
        });
        m_erros.start(200);
    }
    void stop() {
        lista.reset();
        delete lib;
        lib = nullptr;
    }

    // The list shown over every credit of the last year, both states.
    void abreLista() {
        lista = plat::makeForm<TF_IdentificacaoCreditoPagar>(&plat::Application::instance());
        lista->show();
        QVERIFY(QTest::qWaitForWindowExposed(lista.get()));
        const QDate hoje = QDate::fromString(
            testdb::scalar(lib->hostConnection(), "SELECT to_char(dorva.sysdate(), 'YYYY-MM-DD')"),
            Qt::ISODate);
        lista->AdrockDateTimeEdit1->setDate(hoje.addDays(-365));
        lista->AdrockDateTimeEdit2->setDate(hoje.addDays(365));
        lista->CheckBox2->setChecked(true);
        lista->b_executa->click();
    }
    // The list's current row on the credit.
    void vaiPara(int credito) {
        lista->b_executa->click();
        QVERIFY(lista->Q_Credito->locate("ID_CREDITO_PAGAR", credito));
    }

    // Opens the identification of the credit from the list ("&Detalhes"),
    // runs acoes on it and closes it with "Sair".
    void comDetalhe(int credito,
                    const std::function<void(TF_IdentificacaoCreditoPagarDetalhe &)> &acoes) {
        vaiPara(credito);
        ModalAnswerer detalhe([&](QWidget *modal) {
            auto &d = *qobject_cast<TF_IdentificacaoCreditoPagarDetalhe *>(modal);
            acoes(d);
            if (d.isVisible())
                d.B_Sair->click();
        });
        lista->B_Altera->click();
        QVERIFY(detalhe.waitDone());
    }

    void exec(const QString &sql, const QStringList &params = {}) {
        testdb::exec(lib->admin(), sql, params);
    }
    QString scalar(const QString &sql, const QStringList &params = {}) {
        return testdb::scalar(lib->admin(), sql, params);
    }

    // A credit of company 1 from a return to the supplier, in the currency
    // (1 reais, 2 dollars), dated as the SQL expression says.
    void credito(int id, int fornecedor, const QString &valor, int moeda = 1,
                 const QString &data = QStringLiteral("dorva.sysdate() - 1")) {
        exec(QStringLiteral("INSERT INTO dorva_mat.nota_saida (sequencial_nota_saida, "
                            "codigo_empresa, numero_nota_saida, data_emissao, codigo_indice)"
                            " VALUES ($1, 1, $3, ") +
                 data + QStringLiteral(", $2)"),
             {QString::number(id), QString::number(moeda), QString::number(9000 + id)});
        exec("INSERT INTO dorva_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida,"
             " numero_nota_saida, codigo_fornecedor) VALUES ($1, $1, $3, $2)",
             {QString::number(id), QString::number(fornecedor), QString::number(9000 + id)});
        exec(QStringLiteral("INSERT INTO dorva_fin.credito_pagar (id_credito_pagar, "
                            "codigo_fornecedor, valor, data, codigo_tipo_baixa, id_nota_devolucao)"
                            " VALUES ($1, $2, $3, ") +
                 data + QStringLiteral(", 1, $1)"),
             {QString::number(id), QString::number(fornecedor), valor});
    }
    // An open title of company 1; extra: "column = value, ..." to update.
    void titulo(int seq, int fornecedor, const QString &numero, const QString &valor,
                const QString &vencimento, int moeda = 1, const QString &extra = {}) {
        exec(QStringLiteral("INSERT INTO dorva_fin.titulo_pagar (sequencial_titulo_pagar, "
                            "codigo_empresa, codigo_empresa_local, codigo_fornecedor, "
                            "codigo_indice, sequencial_especie_titulo, numero_titulo, "
                            "numero_titulo_banco, data_emissao, data_vencimento, "
                            "data_vencimento_original, valor)"
                            " VALUES ($1, 1, 1, $2, $3, 1, $4::text, 'B' || $4::text, ") +
                 vencimento + QStringLiteral(" - 30, ") + vencimento + QStringLiteral(", ") +
                 vencimento + QStringLiteral(", $5)"),
             {QString::number(seq), QString::number(fornecedor), QString::number(moeda), numero,
              valor});
        if (!extra.isEmpty())
            exec(QStringLiteral("UPDATE dorva_fin.titulo_pagar SET ") + extra +
                     QStringLiteral(" WHERE sequencial_titulo_pagar = $1"),
                 {QString::number(seq)});
    }
    int pagamentos(int credito) {
        return scalar("SELECT count(*) FROM dorva_fin.credito_pagar_identificado"
                      " WHERE id_credito_pagar = $1",
                      {QString::number(credito)})
            .toInt();
    }
    int pagamentosDoTitulo(int titulo) {
        return scalar("SELECT count(*) FROM dorva_fin.pagamento_fatura"
                      " WHERE sequencial_titulo_pagar = $1",
                      {QString::number(titulo)})
            .toInt();
    }
    // "" while pending; the date and user once identified.
    QString identificacao(int credito) {
        return scalar("SELECT to_char(data_identificacao, 'YYYY-MM-DD') || ' ' ||"
                      " usuario_identificacao FROM dorva_fin.credito_pagar"
                      " WHERE id_credito_pagar = $1",
                      {QString::number(credito)});
    }
};
