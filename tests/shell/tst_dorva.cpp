// The shared routines that ask the database, on a handed-over connection.
#include "LibrarySuite.h"
#include "TestDb.h"
#include "U_DORVA.h"
#include "app/Error.h"

#include <QtTest>
#include <libpq-fe.h>

// Routines under test work on the fixture's host connection, so host-side session settings reach
// them. adminSql reads through the admin connection instead.
class tst_Dorva : public LibrarySuite {
    Q_OBJECT
    PGconn *host() { return m_lib->hostConnection(); }
    QString sql(const QString &text) { return testdb::scalar(host(), text); }
    QString adminSql(const QString &text) { return testdb::scalar(m_lib->admin(), text); }

private slots:

    void userCompanyAndClock() {
        // The fixture logs in as COMPRADOR with company 1.
        QCOMPARE(UsuarioBanco(), QString("COMPRADOR"));
        QCOMPARE(EmpresaAtual(), QVariant(1));
        // The fixed clock is set on the host session so the server time is known, then reset so
        // later tests see the real clock.
        testdb::exec(host(), "SET dorva.fixed_clock = '2026-03-04 05:06:07'");
        QCOMPARE(DataHoraServidor(), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        testdb::exec(host(), "RESET dorva.fixed_clock");
    }

    void nomeEmpresa() {
        testdb::exec(m_lib->admin(), "insert into dorva_fis.empresa (codigo_empresa, razao_social) "
                                     "values (901, 'Distribuição Ação ltda')");
        // Zero and negative codes both mean every company.
        QCOMPARE(NomeEmpresa(0), QString("<Todas>"));
        QCOMPARE(NomeEmpresa(-3), QString("<Todas>"));
        // Only the unaccented letters are upper-cased: "ç", "ã" and "ç" stay lower case.
        QCOMPARE(NomeEmpresa(901), QString("DISTRIBUIçãO AçãO LTDA"));
        // An unknown company gives an empty QString rather than an error.
        QCOMPARE(NomeEmpresa(99999), QString());
    }

    void buscaDescricao() {
        testdb::exec(m_lib->admin(), "insert into dorva_ven.entidade (id_entidade, nome, ativa) "
                                     "values (9101, 'A', 1), (9102, 'B', 0), (9103, 'C', null)");
        // The arguments are table, result column, key column, extra filter and key value.
        QCOMPARE(BuscaDescricao("dorva_ven.entidade", "ativa", "id_entidade", "", 9101),
                 QVariant(1));
        // The extra filter "ativa = 1" excludes 9102, giving an invalid QVariant; a null key and a
        // missing key give the same.
        QCOMPARE(BuscaDescricao("dorva_ven.entidade", "ativa", "id_entidade", "ativa = 1", 9102),
                 QVariant());
        QCOMPARE(BuscaDescricao("dorva_ven.entidade", "ativa", "id_entidade", "", QVariant()),
                 QVariant());
        QCOMPARE(BuscaDescricao("dorva_ven.entidade", "ativa", "id_entidade", "", 1234567),
                 QVariant());
        QCOMPARE(EntidadeAtiva(9101), 1);
        QCOMPARE(EntidadeAtiva(9102), 0);
        // A null ativa and a missing entity both read as 0.
        QCOMPARE(EntidadeAtiva(9103), 0);
        QCOMPARE(EntidadeAtiva(1234567), 0);
    }

    void proximoSequencial() {
        testdb::exec(m_lib->admin(), "create sequence dorva.seq_teste_rotina");
        testdb::exec(m_lib->admin(),
                     "grant usage on sequence dorva.seq_teste_rotina to dorva_user");
        // The sequence name is trimmed before use, and a new sequence starts at 1.
        QCOMPARE(ProximoSequencial("  dorva.seq_teste_rotina  "), 1.0);
        QCOMPARE(ProximoSequencial("dorva.seq_teste_rotina"), 2.0);
        try {
            // A missing sequence raises plat::Error whose message names it trimmed.
            ProximoSequencial("  dorva.nao_existe ");
            QFAIL("no error");
        } catch (const plat::Error &e) {
            QCOMPARE(e.message(), QString("Sequence dorva.nao_existe não existe!"));
        }
    }

    void logotipo() {
        testdb::exec(m_lib->admin(), "insert into dorva_fis.empresa (codigo_empresa, razao_social) "
                                     "values (902, 'Sem Logo')");
        // set_empresa on the host session picks the current company: 902 has no logo, while
        // company 1 has one.
        testdb::exec(host(), "select pkg_dorva.set_empresa(902)");
        QVERIFY(LogotipoEmpresa().isNull());
        testdb::exec(host(), "select pkg_dorva.set_empresa(1)");
        QVERIFY(!LogotipoEmpresa().isNull());
    }

    void clausulaIn_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QString>("stored");
        // Each value is stored in the column matching its type (numero, data or caracter), and the
        // stored text is compared.
        QTest::newRow("integer") << QVariant(42) << "numero"
                                 << "42";
        QTest::newRow("double") << QVariant(1.5) << "numero"
                                << "1.5";
        // The shortest text that reads back as the same number.
        QTest::newRow("a tenth") << QVariant(0.1) << "numero"
                                 << "0.1";
        // A third keeps the 16 digits a double needs to read back the same.
        QTest::newRow("a third") << QVariant(1.0 / 3) << "numero"
                                 << "0.3333333333333333";
        // A float 0.1 is stored as "0.1", not as the longer digits of its widened double.
        QTest::newRow("single-precision tenth") << QVariant(0.1f) << "numero"
                                                << "0.1";
        // Large numbers are written out in full, not in exponent form.
        QTest::newRow("large") << QVariant(1e20) << "numero"
                               << "100000000000000000000";
        QTest::newRow("negative") << QVariant(-2.75) << "numero"
                                  << "-2.75";
        // A date is stored as a timestamp at midnight.
        QTest::newRow("date") << QVariant(QDate(2026, 12, 31)) << "data"
                              << "2026-12-31 00:00:00";
        QTest::newRow("text") << QVariant(QString("o'k")) << "caracter"
                              << "o'k";
    }
    void clausulaIn() {
        QFETCH(QVariant, value);
        QFETCH(QString, filled);
        QFETCH(QString, stored);
        // Key 5 is cleared first so each data row finds exactly the one row it inserted, with
        // exactly one non-null column.
        LimpaClausulaIn(5);
        InsereClausulaIn(5, value);
        QCOMPARE(sql("select count(*) from dorva.clausula_in where chave = 5"), QString("1"));
        QCOMPARE(sql("select " + filled + "::text from dorva.clausula_in where chave = 5"), stored);
        QCOMPARE(sql("select num_nonnulls(numero, data, caracter) from dorva.clausula_in "
                     "where chave = 5"),
                 QString("1"));
    }

    void clausulaInRefusesOtherTypes_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("boolean") << QVariant(true);
        QTest::newRow("null") << QVariant();
        // A 64-bit integer is refused even though an int of the same value is accepted.
        QTest::newRow("64-bit") << QVariant(qlonglong(5));
    }
    void clausulaInRefusesOtherTypes() {
        QFETCH(QVariant, value);
        LimpaClausulaIn(6);
        try {
            InsereClausulaIn(6, value);
            QFAIL("no error");
        } catch (const plat::Error &e) {
            QCOMPARE(e.message(), QString("Tipo de dado inválido!"));
        }
        // A refused value leaves no row behind.
        QCOMPARE(sql("select count(*) from dorva.clausula_in where chave = 6"), QString("0"));
    }

    void clausulaInRefusesNul() {
        LimpaClausulaIn(6);
        try {
            // The string is built with an explicit length of 7 so the NUL byte stays inside it.
            InsereClausulaIn(6, QString::fromUtf8("abc\0def", 7));
            QFAIL("no error");
        } catch (const plat::Error &e) {
            QVERIFY2(e.message().contains("NUL"), qPrintable(e.message()));
        }
        QCOMPARE(sql("select count(*) from dorva.clausula_in where chave = 6"), QString("0"));
    }

    // Rows inserted on the host connection are invisible to a second connection, and that
    // connection's delete does not remove them.
    void clausulaInRowsStayWithTheirConnection() {
        LimpaClausulaIn(7);
        InsereClausulaIn(7, 1);
        PGconn *other = testdb::connect(m_lib->database());
        QCOMPARE(testdb::scalar(other, "select count(*) from dorva.clausula_in where chave = 7"),
                 QString("0"));
        testdb::exec(other, "delete from dorva.clausula_in where chave = 7");
        PQfinish(other);
        QCOMPARE(sql("select count(*) from dorva.clausula_in where chave = 7"), QString("1"));
    }

    void configuracaoAndAuditLog() {
        const auto rows = [&] { return adminSql("select count(*) from dorva.log_dorva"); };
        testdb::exec(m_lib->admin(), "delete from dorva.log_dorva");
        testdb::exec(m_lib->admin(), "update dorva.config_dorva set ativa_log_auditoria = 0");
        QString text = "vencedor alterado";
        // With the setting at 0, nothing is logged; the existing comment refers to no list window
        // yet.
        ResetLogAuditoria();
        GravaLogAuditoria(text, "UPDATE", "F_CotacaoCompraDetalhe");
        QCOMPARE(rows(), QString("0")); // no list window yet

        // After enableAuditLog one row is written, carrying the user, form, action and text.
        enableAuditLog();
        GravaLogAuditoria(text, "UPDATE", "F_CotacaoCompraDetalhe");
        QCOMPARE(rows(), QString("1"));
        QCOMPARE(adminSql("select usuario || '|' || form || '|' || action || '|' || observacao "
                          "from dorva.log_dorva"),
                 QString("COMPRADOR|F_CotacaoCompraDetalhe|UPDATE|vencedor alterado"));

        // With ativa_log_auditoria set to 1, this call adds no row and the count stays 1.
        testdb::exec(m_lib->admin(), "update dorva.config_dorva set ativa_log_auditoria = 1");
        GravaLogAuditoria(text, "UPDATE", "F_CotacaoCompraDetalhe");
        QCOMPARE(rows(), QString("1"));

        // The configuration is backed up and emptied: ValorConfiguracao then returns an invalid
        // QVariant and logging adds no row. The rows are then restored and the flag reset to 0 for
        // later tests.
        testdb::exec(m_lib->admin(),
                     "create table dorva.config_backup as select * from dorva.config_dorva");
        testdb::exec(m_lib->admin(), "delete from dorva.config_dorva");
        QCOMPARE(ValorConfiguracao("ativa_log_auditoria"), QVariant());
        GravaLogAuditoria(text, "UPDATE", "F_CotacaoCompraDetalhe");
        QCOMPARE(rows(), QString("1"));
        testdb::exec(m_lib->admin(),
                     "insert into dorva.config_dorva select * from dorva.config_backup");
        testdb::exec(m_lib->admin(), "drop table dorva.config_backup");
        testdb::exec(m_lib->admin(), "update dorva.config_dorva set ativa_log_auditoria = 0");
        QCOMPARE(ValorConfiguracao("ativa_log_auditoria").toInt(), 0);
    }

    void rights() {
        const Rights comprador = loadRights();
        // COMPRADOR may insert, update and delete.
        QVERIFY(!comprador.NO_Insert && !comprador.NO_Update && !comprador.NO_Delete);
    }

    // Kept last: they replace the fixture with one of another user.
    void rightsDeniedToConsulta() {
        // m_lib is replaced, so the slots after this one run as the new user; sync is needed
        // before use.
        delete m_lib;
        m_lib = new LibraryFixture("CONSULTA");
        m_lib->sync();
        const Rights query = loadRights();
        QVERIFY(query.NO_Insert && query.NO_Update && query.NO_Delete);
    }

    // Even with the log enabled, the DORVA account writes no audit row.
    void auditLogSkipsTheOwnerAccount() {
        delete m_lib;
        m_lib = new LibraryFixture("DORVA");
        m_lib->sync();
        testdb::exec(m_lib->admin(), "delete from dorva.log_dorva");
        testdb::exec(m_lib->admin(), "update dorva.config_dorva set ativa_log_auditoria = 0");
        enableAuditLog();
        QString text = "x";
        GravaLogAuditoria(text, "UPDATE", "F_CotacaoCompraDetalhe");
        QCOMPARE(adminSql("select count(*) from dorva.log_dorva"), QString("0"));
    }
};

QTEST_MAIN(tst_Dorva)
#include "tst_dorva.moc"
