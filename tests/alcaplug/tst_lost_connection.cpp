// Every window of alcaplug can be closed once the connection to the
// database is gone: the server ends the library's session while the window
// shows, and the first close closes it, whatever its closing would have
// read or saved, telling at most once that what was typed was not saved.
#include "AlcaplugFixture.h"
#include "WindowCatalogXE.h"
#include "WindowVisit.h"

#include <QWidget>
#include <QtTest>

class tst_lost_connection : public QObject {
    Q_OBJECT
    AlcaplugFixture *m_library = nullptr;

private slots:
    void initTestCase() { m_library = new AlcaplugFixture(QStringLiteral("GERENTE")); }
    void cleanupTestCase() { delete m_library; }

    void everyWindow_data() {
        QTest::addColumn<int>("index");
        const QList<catalogxe::Window> all = catalogxe::windows();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].name)) << i;
    }
    void everyWindow() {
        QFETCH(int, index);
        // A session of its own, connected as the host connects the library.
        alcaplug::DBSyncXE(m_library->handover());
        bool visited = false;
        QString ended;
        windowvisit::ClosedAfterLoss closed;
        catalogxe::windows().at(index).open(*m_library, [&](QWidget *window) {
            visited = true;
            closed = windowvisit::closeAfterLoss(window, [&] {
                ended = m_library->scalar(
                    "SELECT count(*) FILTER (WHERE pg_terminate_backend(pid)) FROM"
                    " pg_stat_activity WHERE datname = current_database() AND"
                    " pid <> pg_backend_pid() AND backend_type = 'client backend'");
            });
        });
        QVERIFY2(visited, "the window was not shown");
        QCOMPARE(ended, QStringLiteral("1"));
        windowvisit::checkClosedAfterLoss(closed);
    }
};

QTEST_MAIN(tst_lost_connection)
#include "tst_lost_connection.moc"
