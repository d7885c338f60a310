// The hand-over of the host's connection and parameters, and the session
// set-up of a connection the library opens itself.
#include "LibraryFixture.h"
#include "TestDb.h"
#include "U_Datamodule_Library.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/PgConnection.h"
#include "data/Trace.h"
#include "lang/LangDispatcher.h"

#include <QTemporaryFile>
#include <QtTest>
#include <libpq-fe.h>

namespace {
// Returns nullptr when the database's connection is not a PostgreSQL one.
PGconn *handleOf(plat::Database &db) {
    auto *pg = dynamic_cast<plat::PgConnection *>(db.connection());
    return pg ? pg->handle() : nullptr;
}
} // namespace

// Checks how sync takes the host's hand-over rows and connection, how the language setting is
// read, and how a connection the library opens itself is set up. It also checks that passwords
// stay out of the trace and how a bad settings file is reported.
class tst_Handover : public QObject {
    Q_OBJECT
    LibraryFixture *lib = nullptr;

    // Counts the hand-over rows still in the session table; 0 after sync shows that sync consumed
    // them.
    int sessionRows() {
        return testdb::scalar(lib->hostConnection(),
                              "select count(*) from dorva.dorva_session where name like '*BDE*%'")
            .toInt();
    }

private slots:
    // A new fixture for each test function, so rows and settings from one test never reach the
    // next.
    void init() { lib = new LibraryFixture(); }
    void cleanup() {
        delete lib;
        lib = nullptr;
    }

    void linesFollowOrderAndRowsAreConsumed() {
        // The third argument orders the lines. The parameters come out sorted by it rather than by
        // insertion, every "*BDE*" in a name is dropped, so "*BDE*A*BDE*B" becomes "AB", and the
        // lower-case prefix row is left out.
        lib->writeRow("*BDE*USER NAME", "COMPRADOR", 4);
        lib->writeRow("*BDE*SERVER NAME", "X", 3);
        lib->writeRow("*BDE*LANGUAGE", "2", 1);
        lib->writeRow("*BDE*LANGUAGE", "3", 2);
        lib->writeRow("*BDE*A*BDE*B", "v", 5);
        lib->writeRow("*bde*LOWER", "ignored", 6);
        lib->sync();

        plat::Database *db = DataModule_Library->Database1;
        QCOMPARE(db->params(), QStringList({"LANGUAGE=2", "LANGUAGE=3", "SERVER NAME=X",
                                            "USER NAME=COMPRADOR", "AB=v"}));
        // Two lines with one name: a reading by name finds the first.
        QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 2);
        QCOMPARE(sessionRows(), 0);
        QVERIFY(db->isConnected());
        // The library takes over the host's connection, even though a SERVER NAME of X was handed
        // over.
        QCOMPARE(handleOf(*db), lib->hostConnection());
        // The library waits for another user's row a few seconds at most.
        QCOMPARE(testdb::scalar(lib->hostConnection(), "show lock_timeout"), QString("5s"));
    }

    void language_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("language");
        QTest::newRow("spanish") << "2" << 2;
        QTest::newRow("english") << "3" << 3;
        // Anything that is not an integer, an empty value or no row at all leaves language 1.
        QTest::newRow("not an integer") << "x" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("missing") << QString() << 1;
    }
    void language() {
        QFETCH(QString, value);
        QFETCH(int, language);
        if (!value.isNull())
            lib->writeRow("*BDE*LANGUAGE", value, 1);
        // Setting 3 first shows that sync really resets the language to 1 when the value is bad,
        // rather than leaving whatever was there.
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(3);
        lib->sync();
        QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), language);
    }

    void secondSyncRepeatsTheHandover() {
        lib->writeHandover({{"*BDE*LANGUAGE", "2"}, {"*BDE*USER NAME", "COMPRADOR"}});
        lib->sync();
        // The second sync finds no rows, because the first consumed them, and clears both the
        // parameters and the language instead of keeping the earlier hand-over.
        lib->sync();
        QVERIFY(DataModule_Library->Database1->params().isEmpty());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
        lib->writeHandover({{"*BDE*LANGUAGE", "3"}});
        lib->sync();
        QCOMPARE(DataModule_Library->Database1->params(), QStringList{"LANGUAGE=3"});
    }

    // Only a decimal integer, blanks around it allowed, is taken as the company. NaN, infinities,
    // exponents and hexadecimal all fall back to company 1.
    void ownConnectionRunsSessionSetup_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("expected");
        QTest::newRow("seven") << "7"
                               << "7";
        QTest::newRow("empty") << ""
                               << "1";
        QTest::newRow("not a number") << "abc"
                                      << "1";
        QTest::newRow("blanks around") << " 7 "
                                       << "7";
        QTest::newRow("NaN") << "NaN"
                             << "1";
        QTest::newRow("inf") << "inf"
                             << "1";
        QTest::newRow("-infinity") << "-Infinity"
                                   << "1";
        QTest::newRow("exponent") << "1e1"
                                  << "1";
        QTest::newRow("hexadecimal") << "0x10"
                                     << "1";
    }
    void ownConnectionRunsSessionSetup() {
        QFETCH(QString, company);
        QFETCH(QString, expected);
        plat::Database *db = DataModule_Library->Database1;
        db->close();
        // SERVER NAME carries a full connection string, so open builds a new connection of its own
        // rather than using the host's.
        db->setParams({"SERVER NAME=" + testdb::connInfo(lib->database(), "GERENTE"),
                       "DEFAULT COMPANY=" + company});
        db->open();
        PGconn *conn = handleOf(*db);
        QVERIFY(conn != lib->hostConnection());
        QCOMPARE(testdb::scalar(conn, "select pkg_dorva.get_empresa()::int"), expected);
        // current_user differs from session_user, so the session set-up has switched to the
        // dorva_user role after logging in as GERENTE.
        QCOMPARE(testdb::scalar(conn, "select current_user"), QString("dorva_user"));
        QCOMPARE(testdb::scalar(conn, "select session_user"), QString("GERENTE"));
        QCOMPARE(testdb::scalar(conn, "show lock_timeout"), QString("5s"));
        db->close();
    }

    void secretsNeverReachTheTrace() {
        plat::Trace::setEnabled(true);
        plat::Trace::clear();
        const QString password = testdb::setting("DORVA_DEMO_PASSWORD");
        lib->writeHandover({{"*BDE*USER NAME", "GERENTE"}, {"*BDE*PASSWORD", password}});
        lib->sync();
        plat::Database *db = DataModule_Library->Database1;
        db->close();
        db->setParams({"SERVER NAME=" + testdb::connInfo(lib->database(), "GERENTE")});
        db->open();
        db->close();
        const QString role = testdb::setting("DORVA_ROLE_PASSWORD");
        const QList<plat::TraceEntry> entries = plat::Trace::entries();
        // Tracing is turned off before the assertions, so a failing check does not leave it on for
        // later tests.
        plat::Trace::setEnabled(false);
        // At least four entries keeps the loop below from passing over an empty trace.
        QVERIFY(entries.size() >= 4);
        for (const plat::TraceEntry &entry : entries) {
            QVERIFY2(!entry.toString().contains(role), qPrintable(entry.toString()));
            QVERIFY2(!entry.toString().contains(password), qPrintable(entry.toString()));
        }
    }

    // The role password from a settings file; a file that cannot be read is
    // named with its cause, and a password set nowhere is named too: neither
    // passes for a wrong password.
    void rolePasswordFromTheSettingsFile_data() {
        QTest::addColumn<QString>("file"); // null: no file named; "": one with the password
        QTest::addColumn<QString>("message");
        QTest::newRow("readable") << ""
                                  << "";
        QTest::newRow("missing") << "/nonexistent/suprimentos.env"
                                 << "Cannot read the settings file /nonexistent/suprimentos.env "
                                    "(SUPRIMENTOS_SETTINGS): No such file or directory";
        QTest::newRow("a folder") << "/tmp"
                                  << "Cannot read the settings file /tmp (SUPRIMENTOS_SETTINGS)";
        QTest::newRow("set nowhere") << QString() << "The setting DORVA_ROLE_PASSWORD is not set";
    }
    void rolePasswordFromTheSettingsFile() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QTemporaryFile settings;
        // An empty but non-null name means writing a temporary file in shell export form that
        // holds the real role password.
        if (file.isEmpty() && !file.isNull()) {
            QVERIFY(settings.open());
            settings.write("# deployment settings\nexport DORVA_ROLE_PASSWORD='" +
                           testdb::setting("DORVA_ROLE_PASSWORD").toUtf8() + "'\n");
            settings.close();
            file = settings.fileName();
        }
        // The role password is saved and taken out of the environment, so the settings file, or
        // nothing at all, is its only source while the database opens.
        const QByteArray role = qgetenv("DORVA_ROLE_PASSWORD");
        qunsetenv("DORVA_ROLE_PASSWORD");
        if (!file.isNull())
            qputenv("SUPRIMENTOS_SETTINGS", file.toLocal8Bit());
        plat::Database *db = DataModule_Library->Database1;
        db->close();
        db->setParams({"SERVER NAME=" + testdb::connInfo(lib->database(), "GERENTE")});
        QString error;
        try {
            db->open();
        } catch (const std::exception &e) {
            error = plat::messageOf(e);
        }
        db->close();
        // The environment is restored before any assertion, so a failing row does not leave the
        // next one without the role password.
        qunsetenv("SUPRIMENTOS_SETTINGS");
        qputenv("DORVA_ROLE_PASSWORD", role);
        if (message.isEmpty())
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.startsWith(message), qPrintable(error));
    }

    void wrongRolePasswordFailsTheConnection() {
        plat::Database *db = DataModule_Library->Database1;
        db->close();
        db->setParams({"SERVER NAME=" + testdb::connInfo(lib->database(), "GERENTE")});
        qputenv("DORVA_ROLE_PASSWORD", "WRONG");
        // A wrong role password must make open throw rather than return with no connection.
        QVERIFY_THROWS_EXCEPTION(std::exception, db->open());
        qputenv("DORVA_ROLE_PASSWORD",
                testdb::setting(QStringLiteral("DORVA_ROLE_PASSWORD")).toUtf8());
    }
};

QTEST_MAIN(tst_Handover)
#include "tst_handover.moc"
