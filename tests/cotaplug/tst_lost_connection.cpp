// Every window of cotaplug can be closed once the connection to the
// database is gone: the server ends the session while the window shows,
// and the first close closes it, whatever its closing would have read or
// saved, telling at most once that what was typed was not saved.
#include "Library.h"
#include "LibrarySuite.h"
#include "TestDb.h"
#include "WindowCatalog.h"

#include <QScopeGuard>
#include <QWidget>
#include <QtTest>

class tst_lost_connection : public LibrarySuite {
    Q_OBJECT

private slots:

    void everyWindow_data() {
        QTest::addColumn<int>("index");
        const QList<catalog::Window> all = catalog::windows();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].name)) << i;
    }
    void everyWindow() {
        QFETCH(int, index);
        // A session of its own, handed over as the host's was.
        testdb::Connection session(testdb::connect(m_lib->database()));
        for (const QStringList &row : testdb::rows(
                 m_lib->hostConnection(), "SELECT name, c_value, n_value FROM dorva.dorva_session"))
            testdb::exec(session.get(),
                         "INSERT INTO dorva.dorva_session (name, c_value, n_value) "
                         "VALUES ($1, $2, $3)",
                         row);
        cotaplug::DBSync(session.get());
        const auto handBack = qScopeGuard([this] { cotaplug::DBSync(m_lib->hostConnection()); });
        const QString pid = testdb::scalar(session.get(), "SELECT pg_backend_pid()");
        bool visited = false;
        windowvisit::ClosedAfterLoss closed;
        catalog::windows().at(index).open(*m_lib, [&](QWidget *window) {
            visited = true;
            closed = windowvisit::closeAfterLoss(window, [&] {
                testdb::exec(admin(), "SELECT pg_terminate_backend($1::int)", {pid});
            });
        });
        QVERIFY2(visited, "the window was not shown");
        windowvisit::checkClosedAfterLoss(closed);
    }
};

QTEST_MAIN(tst_lost_connection)
#include "tst_lost_connection.moc"
