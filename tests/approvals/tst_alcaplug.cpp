// libalcaplug.so loaded as the host loads it, through its four exports only:
// connecting, switching the company, a modeless window left open, LibExit
// and unload, twice over in one process. The host stays whole: the
// library's session ends, its windows go with it, a failure reaches the
// host as an exception it can catch, and the host's own windows work on.
#include "TestDb.h"
#include "TestPaths.h"

#include <QApplication>
#include <QLibrary>
#include <QWidget>
#include <QtTest>

namespace {

using DBSyncXEFn = void (*)(void *, void *, const char *);
using SetEmpresaFn = void (*)(double);
using ExFn = void (*)(void *, bool);
using LibExitFn = void (*)();

// The library's exports, resolved before anything is called.
struct Exports {
    DBSyncXEFn DBSyncXE = nullptr;
    SetEmpresaFn SetEmpresa = nullptr;
    ExFn Ex_F_Alcadas_Compra = nullptr;
    LibExitFn LibExit = nullptr;

    explicit Exports(QLibrary &library)
        : DBSyncXE(reinterpret_cast<DBSyncXEFn>(library.resolve("DBSyncXE"))),
          SetEmpresa(reinterpret_cast<SetEmpresaFn>(library.resolve("SetEmpresa"))),
          Ex_F_Alcadas_Compra(reinterpret_cast<ExFn>(library.resolve("Ex_F_Alcadas_Compra"))),
          LibExit(reinterpret_cast<LibExitFn>(library.resolve("LibExit"))) {}
    bool complete() const { return DBSyncXE && SetEmpresa && Ex_F_Alcadas_Compra && LibExit; }
};

// The host's windows of that name that are shown.
int shownWindows(const QString &name) {
    int shown = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        shown += w->objectName() == name && w->isVisible();
    return shown;
}

} // namespace

class tst_alcaplug : public QObject {
    Q_OBJECT
    QString database;
    PGconn *admin = nullptr;

    QByteArray handover(const QString &password) const {
        return QStringLiteral("SERVER NAME=host='%1' port='%2' dbname='%3'\r\nUSER NAME=GERENTE"
                              "\r\nPASSWORD=%4\r\nDEFAULT COMPANY=1")
            .arg(testdb::setting("PGHOST"), testdb::setting("PGPORT"), database, password)
            .toUtf8();
    }
    // Sessions on the test database besides the test's own.
    QString sessions() const {
        return testdb::scalar(admin,
                              "select count(*) from pg_stat_activity where datname = $1 and "
                              "pid <> pg_backend_pid()",
                              {database});
    }

private slots:
    void initTestCase() {
        qputenv("DORVA_ROLE_PASSWORD", testdb::setting("DORVA_ROLE_PASSWORD").toUtf8());
        database = testdb::createDatabase("alcaso");
        admin = testdb::connectAdmin(database);
    }
    void cleanupTestCase() {
        PQfinish(admin);
        testdb::dropDatabase(database);
    }

    void aWholeLifeLeavesTheHostWhole() {
        for (int life = 1; life <= 2; ++life) {
            QLibrary library(testpaths::alcaplugLibrary());
            QVERIFY2(library.load(), qPrintable(library.errorString()));
            const Exports plugin(library);
            QVERIFY(plugin.complete());

            plugin.DBSyncXE(nullptr, nullptr, handover(testdb::setting("DORVA_DEMO_PASSWORD")));
            QCOMPARE(sessions(), QString("1"));
            plugin.SetEmpresa(2);
            // Two list windows, one closed by the user, one left open when the
            // host ends.
            plugin.Ex_F_Alcadas_Compra(nullptr, false);
            plugin.Ex_F_Alcadas_Compra(nullptr, false);
            QCOMPARE(shownWindows("F_Alcadas_Compra"), 2);
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == "F_Alcadas_Compra" && w->isVisible()) {
                    w->close();
                    break;
                }
            QCOMPARE(shownWindows("F_Alcadas_Compra"), 1);

            plugin.LibExit();
            QTRY_COMPARE(sessions(), QString("0"));
            QVERIFY(library.unload());
            // Nothing of the library is left among the host's windows.
            for (QWidget *w : QApplication::topLevelWidgets())
                QVERIFY2(!w->objectName().startsWith("F_") &&
                             !w->objectName().startsWith("Global_"),
                         qPrintable(w->objectName()));

            // The host's own window still shows and takes events.
            QWidget own;
            own.setObjectName("HostWindow");
            own.show();
            QVERIFY(QTest::qWaitForWindowExposed(&own));
            QCoreApplication::processEvents();
        }
    }

    void aFailureReachesTheHost() {
        QLibrary library(testpaths::alcaplugLibrary());
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        const Exports plugin(library);
        QString message;
        try {
            plugin.DBSyncXE(nullptr, nullptr, handover("wrong-secret"));
        } catch (const std::exception &e) {
            message = QString::fromUtf8(e.what());
        }
        QVERIFY2(message.contains("password authentication failed"), qPrintable(message));
        QVERIFY(!message.contains("wrong-secret"));
        QTRY_COMPARE(sessions(), QString("0"));
        plugin.LibExit();
        QVERIFY(library.unload());
    }
};

QTEST_MAIN(tst_alcaplug)
#include "tst_alcaplug.moc"
