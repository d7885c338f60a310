// The library's start-up, the clock check of the list window and what the
// exports leave behind.
#include "Library.h"
#include "LibraryFixture.h"
#include "ModalAnswerer.h"
#include "TestDb.h"
#include "TestPaths.h"
#include "U_CotacaoCompra.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "app/Application.h"
#include "app/Clock.h"
#include "data/Trace.h"

#include <QLibrary>
#include <QProcess>
#include <QtTest>

// Each slot drives the plug-in's exported entry points against one shared LibraryFixture, and
// QtTest runs the slots in the order declared, so libExitDestroysTheGlobals has to bring the
// library back up before the symbol check that follows it.
class tst_Library : public QObject {
    Q_OBJECT
    LibraryFixture *lib = nullptr;
    // The pinned server time; every local clock a test sets is an offset from this instant.
    const QDateTime server{QDate(2026, 1, 1), QTime(12, 0)};

private slots:
    void initTestCase() {
        lib = new LibraryFixture();
        lib->sync();
        // Pins the server-side clock on the host connection to the same instant as `server`, so
        // the offsets in modalClockCheck_data measure exactly from the time the check compares
        // with.
        testdb::exec(lib->hostConnection(), "SET dorva.fixed_clock = '2026-01-01 12:00:00'");
    }
    void cleanupTestCase() {
        // Drops the stubbed local clock the clock tests installed before the fixture is deleted.
        plat::setLocalClock({});
        delete lib;
    }

    // The rows bracket a limit of exactly three hours either way: an offset of 10800 seconds still
    // opens the list window, while 10801 seconds brings the mismatch message instead.
    void modalClockCheck_data() {
        QTest::addColumn<int>("localOffsetSeconds");
        QTest::addColumn<bool>("opens");
        QTest::newRow("same time") << 0 << true;
        QTest::newRow("server 3 h ahead") << -3 * 3600 << true;
        QTest::newRow("server 3 h behind") << 3 * 3600 << true;
        QTest::newRow("server 3 h 1 s ahead") << -(3 * 3600 + 1) << false;
        QTest::newRow("server 3 h 1 s behind") << 3 * 3600 + 1 << false;
    }
    void modalClockCheck() {
        QFETCH(int, localOffsetSeconds);
        QFETCH(bool, opens);
        // A negative offset puts the local clock behind: -10800 gives a local 09:00 against the
        // server's 12:00, which the row calls the server 3 h ahead.
        const QDateTime local = server.addSecs(localOffsetSeconds);
        plat::setLocalClock([local] { return local; });

        // Closes whatever modal appears so the modal call returns; the answerer keeps its text and
        // names for the checks below.
        ModalAnswerer answer([](QWidget *modal) { modal->close(); });
        cotaplug::Ex_F_CotacaoCompra(true);
        QCOMPARE(answer.answered(), 1);
        QVERIFY2(answer.error().isEmpty(), qPrintable(answer.error()));
        if (opens) {
            QCOMPARE(answer.text(), QString("Compra de Suprimentos"));
            QCOMPARE(answer.names().value(0), QString("F_CotacaoCompra"));
        } else {
            QCOMPARE(answer.text(),
                     QString("Data/hora do servidor é muito diferente do computador local."));
        }
        // Either way the list window is gone afterwards.
        QCOMPARE(F_CotacaoCompra, nullptr);
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                             [](QWidget *w) { return w->objectName() == "F_CotacaoCompra"; }));
    }

    void modelessOpensWhateverTheClock() {
        const QDateTime local = server.addDays(2);
        plat::setLocalClock([local] { return local; });
        // Tracing is on only around the call, so the statements checked are only those the
        // modeless open sends; the server time is still read even though a two-day gap does not
        // block this window.
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        cotaplug::Ex_F_CotacaoCompra(false);
        const QStringList statements = plat::Trace::statements();
        plat::Trace::setEnabled(false);
        QVERIFY(statements.join('\n').contains("dorva.sysdate()"));
        QVERIFY(F_CotacaoCompra);
        QVERIFY(F_CotacaoCompra->isVisible());
        // Opened modeless, so no modal widget is left waiting for the user.
        QVERIFY(!QApplication::activeModalWidget());
        F_CotacaoCompra->close();
    }

    void libExitDestroysTheGlobals() {
        QVERIFY(F_Erro);
        QVERIFY(plat::Application::instance().hasExceptionHandler());
        cotaplug::LibExit();
        QCOMPARE(DataModule_Library, nullptr);
        QCOMPARE(F_Erro, nullptr);
        // The fixture needs them again.
        cotaplug::LibInit();
        // Repeats what initTestCase did after creating the fixture, so the slots that follow see
        // the library as the earlier ones did.
        lib->sync();
    }

    void exportsOnlyTheHostsFunctions() {
        QProcess nm;
        // With -D and --defined-only, nm lists the dynamic symbols the shared library defines, one
        // per line as address, type letter and name.
        nm.start("nm", {"-D", "--defined-only", testpaths::cotaplugLibrary()});
        QVERIFY(nm.waitForFinished());
        QStringList symbols;
        for (const QString &line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n')) {
            const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
            // Type "T" marks a symbol in the text section, a function; three parts skip any line
            // that is not a full symbol entry.
            if (parts.size() == 3 && parts[1] == "T")
                symbols << parts[2];
        }
        symbols.sort();
        // The sorted list must equal exactly these three names, so any further exported function
        // fails the test.
        QCOMPARE(symbols, QStringList({"DBSync", "Ex_F_CotacaoCompra", "LibExit"}));
    }
};

QTEST_MAIN(tst_Library)
#include "tst_library.moc"
