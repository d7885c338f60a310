// The stand-in host program, driven as a user would start it.
#include "TestDb.h"
#include "TestPaths.h"

#include <QProcess>
#include <QtTest>

// Starts the host program as a child process against a database made for this test. It checks the
// exit code, and checks that the merged output names the error while never echoing a password it
// was given.
class tst_Host : public QObject {
    Q_OBJECT
    QString database;

    // exitCode is -1 when the child timed out or did not exit normally.
    struct Run {
        int exitCode;
        QString output;
    };
    // settings: the file named by SUPRIMENTOS_SETTINGS instead of the role
    // password in the environment.
    Run host(const QStringList &arguments, const QString &password,
             const QString &settings = QString()) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the host open its windows without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The password travels in the environment, not in the arguments, and the tests check that
        // it never shows up in the output.
        env.insert("SUPRIMENTOS_PASSWORD", password);
        // With no settings file named, the role password comes from the test settings. Otherwise
        // it is removed from the environment, so the file is its only source.
        if (settings.isNull())
            env.insert("DORVA_ROLE_PASSWORD", testdb::setting("DORVA_ROLE_PASSWORD"));
        else {
            env.remove("DORVA_ROLE_PASSWORD");
            env.insert("SUPRIMENTOS_SETTINGS", settings);
        }
        process.setProcessEnvironment(env);
        // stdout and stderr are merged so an expected message is found on either stream.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(testpaths::hostProgram(), arguments);
        // Closing stdin means a child that reads it gets end-of-file instead of waiting.
        process.closeWriteChannel();
        // After 30 seconds the child is killed and the run counts as a failure.
        if (!process.waitForFinished(30000)) {
            process.kill();
            return {-1, "timed out"};
        }
        // A crash yields -1, so it can never pass as exit code 0.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAll())};
    }
    // Built from libpq connection keywords; a row that passes its own --server replaces this one.
    QString server() const {
        return "dbname=" + database + " host=" + testdb::setting("PGHOST") +
               " port=" + testdb::setting("PGPORT");
    }
    QString password() const { return testdb::setting("DORVA_DEMO_PASSWORD"); }

private slots:
    void initTestCase() { database = testdb::createDatabase("host"); }
    void cleanupTestCase() { testdb::dropDatabase(database); }

    void handsOverAndExits() {
        // --check makes the host connect, hand over and exit without opening a window.
        const Run run = host({"--server", server(), "--user", "COMPRADOR", "--check"}, password());
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY(!run.output.contains(password()));
    }

    // The host's whole life: open "Compra de Suprimentos" or "Alçadas de
    // Compras Suprimentos", close it, LibExit, unload the plug-ins and exit,
    // without a crash on the way out.
    void opensClosesAndUnloads_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("more");
        QTest::newRow("modal") << "modal" << QStringList{};
        QTest::newRow("modeless") << "modeless" << QStringList{};
        // The approval rows open the "alcadas" window instead of the default one.
        QTest::newRow("approvals, modal") << "modal" << QStringList{"--window", "alcadas"};
        QTest::newRow("approvals, modeless") << "modeless" << QStringList{"--window", "alcadas"};
        // Loads only the approvals plug-in, so the host must cope with the purchasing one being
        // absent.
        QTest::newRow("approvals alone")
            << "modal" << QStringList{"--window", "alcadas", "--plugins", "alcaplug"};
        QTest::newRow("purchasing alone") << "modal" << QStringList{"--plugins", "cotaplug"};
    }
    void opensClosesAndUnloads() {
        QFETCH(QString, mode);
        QFETCH(QStringList, more);
        // The row's extra options are appended after the common ones.
        const Run run = host(QStringList{"--server", server(), "--user", "COMPRADOR", "--open",
                                         mode, "--auto-close"} +
                                 more,
                             password());
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY(!run.output.contains(password()));
    }

    void unreadableSettingsFileIsNamed() {
        const Run run = host({"--server", server(), "--user", "COMPRADOR", "--check"}, password(),
                             "/nonexistent/suprimentos.env");
        // A settings file that cannot be read must fail the run, naming the path, the variable and
        // the system's cause.
        QVERIFY2(run.exitCode != 0, qPrintable(run.output));
        QVERIFY2(run.output.contains("Cannot read the settings file /nonexistent/suprimentos.env "
                                     "(SUPRIMENTOS_SETTINGS): No such file or directory"),
                 qPrintable(run.output));
    }

    void refusesBadInput_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreachable database")
            << QStringList{"--server", "dbname=x host=/nonexistent"} << true
            << "Could not connect to the database";
        QTest::newRow("wrong password")
            << QStringList{} << false << "password authentication failed";
        // These two point at a file that does not exist and at a real system library that lacks
        // the expected export, so loading and symbol lookup fail at different steps.
        QTest::newRow("missing library") << QStringList{"--library", "/nonexistent/libcotaplug.so"}
                                         << true << "Could not load the plug-in";
        QTest::newRow("missing export")
            << QStringList{"--library", "libm.so.6"} << true << "The plug-in has no export DBSync";
        // An empty server string must be refused before any connection is tried.
        QTest::newRow("no database") << QStringList{"--server", ""} << true << "no database given";
        QTest::newRow("missing approval library")
            << QStringList{"--alcaplug-library", "/nonexistent/libalcaplug.so"} << true
            << "Could not load the plug-in";
        QTest::newRow("approval export missing") << QStringList{"--alcaplug-library", "libm.so.6"}
                                                 << true << "The plug-in has no export DBSyncXE";
        QTest::newRow("unknown plug-in")
            << QStringList{"--plugins", "cotaplug,outro"} << true << "unknown plug-in outro";
    }
    void refusesBadInput() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, rightPassword);
        QFETCH(QString, message);
        QStringList all = {"--server", server(), "--user", "COMPRADOR", "--check"};
        all += arguments; // a later option wins
        // The wrong secret is a literal, so the leak check also covers a password the server
        // refused.
        const QString secret = rightPassword ? password() : QStringLiteral("wrong-secret");
        const Run run = host(all, secret);
        QVERIFY2(run.exitCode != 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(message), qPrintable(run.output));
        QVERIFY(!run.output.contains(secret));
    }
};

QTEST_MAIN(tst_Host)
#include "tst_host.moc"
