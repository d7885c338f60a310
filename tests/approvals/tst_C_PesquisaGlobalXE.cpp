// The library's single-row look-up: the generation-5 dialog on the
// library's own connection.
#include "AlcaplugSuite.h"
#include "C_PesquisaGlobalXE.h"
#include "ModalAnswerer.h"
#include "data/Trace.h"

#include <QLineEdit>
#include <QtTest>

// Each case drives the global F_PesquisaGlobalXE. The ModalAnswerer is built before Open because
// Open shows the dialog modally and returns only once the answerer has acted on it.
class tst_C_PesquisaGlobalXE : public AlcaplugSuite {
    Q_OBJECT

private slots:
    void windowOfItsOwn() {
        QVERIFY(F_PesquisaGlobalXE);
        QCOMPARE(F_PesquisaGlobalXE->objectName(), QString("F_PesquisaGlobalXE"));
        QCOMPARE(F_PesquisaGlobalXE->windowTitle(), QString("Pesquisa "));
        QCOMPARE(F_PesquisaGlobalXE->size(), QSize(506, 360));
        QCOMPARE(F_PesquisaGlobalXE->position(), plat::FormPosition::Designed);
    }

    void searchesOnTheLibrarysConnection() {
        // Tracing starts from an empty log, so the entries read after Open hold only this search's
        // statements.
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        ModalAnswerer answer([](QWidget *modal) {
            auto *word = modal->findChild<QLineEdit *>("Word_Search");
            word->setText("limp");
            QTest::keyClick(word, Qt::Key_Return);
        });
        const QVariant chosen = F_PesquisaGlobalXE->Open(
            "select codigo_familia, nome from dorva_mat.familia", 1, 2, 3, pgWordSearch, "nome");
        const QList<plat::TraceEntry> entries = plat::Trace::entries();
        plat::Trace::setEnabled(false);
        QVERIFY(answer.waitDone());
        // One row: chosen at once.
        QCOMPARE(chosen.toInt(), 3);
        QVERIFY(!entries.isEmpty());
        // Every traced statement names the library's connection, so the search runs on no other
        // database.
        for (const plat::TraceEntry &e : entries)
            QCOMPARE(e.database, QString("DBXConnection"));
        // The last Open argument, "nome", becomes the quoted ORDER BY column of the first
        // statement.
        QVERIFY(entries.first().statement.contains("ORDER BY \"nome\""));
    }

    void cancelReturnsNull() {
        ModalAnswerer answer(ModalAnswerer::pressEscape());
        const QVariant chosen = F_PesquisaGlobalXE->Open(
            "select codigo_familia, nome from dorva_mat.familia", 1, 2, 3, pgWordSearch);
        QVERIFY(answer.waitDone());
        // Escape yields a null QVariant, which cannot be mistaken for any chosen key.
        QVERIFY(chosen.isNull());
    }
};

QTEST_MAIN(tst_C_PesquisaGlobalXE)
#include "tst_C_PesquisaGlobalXE.moc"
