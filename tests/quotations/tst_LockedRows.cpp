// A row another user holds, met by the library's own connection: a price
// posted in the quotation sheet waits a few seconds, never without limit,
// then the error window tells that another user holds the row, in the
// user's language, and what was typed stays in the row to be posted again
// once the row is free.

#include "ClosingSheetFixture.h"
#include "U_Erro.h"
#include "data/Database.h"
#include "data/DatabaseError.h"

#include <QPlainTextEdit>
#include <QtTest>

class tst_LockedRows : public closingsheet::SheetSuite {
    Q_OBJECT

    void prepareSuite() override {
        SheetSuite::prepareSuite();
        createErrorWindow();
        installErrorWindow();
    }
    void endTest() override {
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);
        SheetSuite::endTest();
    }

    // Another user's session holding participant n's quote row of the
    // material in process number, in a transaction it keeps open. The
    // server ends it after 15 s, so that nothing waits for it for ever.
    testdb::Connection holdQuoteRow(int number, int n, int material) {
        testdb::Connection other(testdb::connect(m_lib->database(), QStringLiteral("GERENTE")));
        testdb::exec(other.get(),
                     QStringLiteral("SET idle_in_transaction_session_timeout = '15s'"));
        testdb::exec(other.get(), QStringLiteral("BEGIN"));
        testdb::exec(other.get(),
                     QStringLiteral("SELECT valor_unitario FROM dorva_mat.cotacao_compra_material"
                                    " WHERE id_cotacao_compra_fornecedor = $1::numeric"
                                    " AND codigo_material = $2::numeric FOR UPDATE"),
                     {QString::number(number * 100 + n), QString::number(material)});
        return other;
    }
    // What the error window shows for the error; it is closed with OK.
    QString shownByTheErrorWindow(const std::exception &error) {
        QString text;
        ModalAnswerer answer([&text](QWidget *modal) {
            if (auto *memo = modal->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
                text = memo->toPlainText();
            modal->close();
        });
        F_Erro->Translate(nullptr, error);
        answer.takeError();
        return text;
    }

private slots:
    // The buyer types a five-decimal price while another user holds the
    // row: the post ends after the library's lock time-out (before it, it
    // waited for as long as the row was held), the row keeps the typed
    // price, and once the row is free the same post stores it.
    void pricePostedBehindAnotherUsersLock() {
        createProcess(601, 2, 2);
        exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0"
             " WHERE id_cotacao_compra = 601");
        testdb::Connection other = holdQuoteRow(601, 1, 101);
        onScreen(601, [&](TF_CotacaoCompraDetalhe &d) {
            plat::Query &q = *d.Q_Material;
            QVERIFY(q.locate("CODIGO_MATERIAL", 101));
            q.edit();
            q.fieldByName("VALOR_UNITARIO_1").setValue(12.34567);
            bool locked = false;
            QString shown;
            try {
                q.post();
            } catch (const plat::Error &e) {
                locked = plat::isRowLocked(e);
                shown = shownByTheErrorWindow(e);
            }
            QVERIFY2(locked, "the post was not refused");
            QCOMPARE(shown, plat::rowLockedText(1));
            QCOMPARE(q.state(), plat::Query::State::Edit);
            QCOMPARE(q.fieldByName("VALOR_UNITARIO_1").asFloat(), 12.34567);
            QCOMPARE(scalar("SELECT valor_unitario FROM dorva_mat.cotacao_compra_material"
                            " WHERE id_cotacao_compra_fornecedor = 60101"
                            " AND codigo_material = 101"),
                     QStringLiteral("11"));

            testdb::exec(other.get(), QStringLiteral("ROLLBACK"));
            q.post();
            QCOMPARE(q.state(), plat::Query::State::Browse);
        });
        QCOMPARE(scalar("SELECT valor_unitario || ' ' || valor_total"
                        " FROM dorva_mat.cotacao_compra_material"
                        " WHERE id_cotacao_compra_fornecedor = 60101 AND codigo_material = 101"),
                 QStringLiteral("12.34567 123.46"));
    }

    // The error window words the lock in the user's language and keeps
    // the server's text for the technical copy.
    void errorWindowTellsTheLock_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("Portuguese") << 1;
        QTest::newRow("Spanish") << 2;
        QTest::newRow("English") << 3;
    }
    void errorWindowTellsTheLock() {
        QFETCH(int, language);
        const int number = 610 + language;
        createProcess(number, 1, 1);
        testdb::Connection other = holdQuoteRow(number, 1, 101);
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
        QString shown, technical;
        try {
            DataModule_Library->Database1->execute(
                QStringLiteral("SELECT valor_unitario FROM dorva_mat.cotacao_compra_material"
                               " WHERE id_cotacao_compra_fornecedor = %1 FOR UPDATE NOWAIT")
                    .arg(number * 100 + 1));
        } catch (const plat::Error &e) {
            QVERIFY(plat::isRowLocked(e));
            technical = e.message();
            shown = shownByTheErrorWindow(e);
        }
        QCOMPARE(shown, plat::rowLockedText(language));
        QCOMPARE(F_Erro->technicalMessage(), technical);
    }
};

QTEST_MAIN(tst_LockedRows)
#include "tst_LockedRows.moc"
