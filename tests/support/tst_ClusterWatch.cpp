// The watch every database test carries: a test whose cluster's server
// stops under it ends at once with the reason, even while it waits inside
// a modal loop, instead of standing until its time-out. Proved on a
// process of this test's own, on a cluster of its own, so that the tests
// running beside it keep theirs.
#include "TestDb.h"
#include "TestPaths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QtTest>

#include <cstdio>

namespace {

constexpr char WaitOnCluster[] = "--wait-on-cluster";

// The child: reaches the cluster named by DORVA_TEST_DB_DIR, says so, and
// then waits on a box nobody answers, as a test left on its error box does.
int waitOnCluster(int argc, char **argv) {
    QApplication app(argc, argv);
    try {
        testdb::Connection admin(testdb::connectAdmin(QStringLiteral("postgres")));
        testdb::exec(admin.get(), QStringLiteral("SELECT 1"));
    } catch (const testdb::DbError &e) {
        std::fprintf(stderr, "cannot reach the cluster: %s\n", e.what());
        return 2;
    }
    std::printf("connected\n");
    std::fflush(stdout);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Aguarde"), QStringLiteral("Aguarde"));
    box.exec();
    return 0;
}

} // namespace

class tst_ClusterWatch : public QObject {
    Q_OBJECT
    QString m_dir;

    // db/cluster.sh on the private cluster; its output when it fails.
    QString cluster(const QString &command) {
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("bash"),
                     {testpaths::sourceDir() + QStringLiteral("/db/cluster.sh"), command, m_dir});
        if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
            script.exitCode() != 0)
            return QStringLiteral("cluster.sh %1 failed: %2")
                .arg(command, QString::fromLocal8Bit(script.readAll()));
        return {};
    }

private slots:
    void initTestCase() {
        // Named after this process: a second test run in the same build
        // has a cluster of its own.
        m_dir = testpaths::clusterDir() +
                QStringLiteral("-watch-%1").arg(QCoreApplication::applicationPid());
        const QString failure = cluster(QStringLiteral("init"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    void cleanupTestCase() {
        cluster(QStringLiteral("stop"));
        // The cluster may live elsewhere, linked as the folder.
        const QFileInfo folder(m_dir);
        if (folder.isSymLink()) {
            QDir(folder.symLinkTarget()).removeRecursively();
            QFile::remove(m_dir);
        } else {
            QDir(m_dir).removeRecursively();
        }
    }

    void aTestWhoseServerStopsEndsAtOnceWithTheReason() {
        QProcess test;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DORVA_TEST_DB_DIR"), m_dir);
        test.setProcessEnvironment(environment);
        test.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(WaitOnCluster)});
        QVERIFY(test.waitForStarted());
        QVERIFY2(test.waitForReadyRead(60000), qPrintable(test.readAllStandardError()));
        QCOMPARE(test.readLine().trimmed(), QByteArray("connected"));
        // Still waiting on its box while the server runs.
        QVERIFY(!test.waitForFinished(1000));

        const QString failure = cluster(QStringLiteral("stop"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // At once: well within the tests' 300 s time-out (the watch looks
        // every quarter of a second).
        const bool ended = test.waitForFinished(30000);
        if (!ended) {
            test.kill();
            test.waitForFinished();
        }
        QVERIFY2(ended, "the test still waited 30 s after its server stopped");
        QCOMPARE(test.exitStatus(), QProcess::NormalExit);
        QCOMPARE(test.exitCode(), 1);
        const QString reason = QString::fromLocal8Bit(test.readAllStandardError());
        QVERIFY2(reason.contains(QStringLiteral("FAIL!")) &&
                     reason.contains(QStringLiteral("the test cluster in %1 is gone").arg(m_dir)),
                 qPrintable(reason));
    }
};

int main(int argc, char **argv) {
    if (argc > 1 && qstrcmp(argv[1], WaitOnCluster) == 0)
        return waitOnCluster(argc, argv);
    QApplication app(argc, argv);
    tst_ClusterWatch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ClusterWatch.moc"
