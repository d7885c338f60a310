// The application object's reporting of the errors that escape event
// handlers: a lost connection told once per action, also when the action
// waits for a window of its own that met the loss first.
#include "LostConnectionError.h"
#include "app/Application.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

class tst_Application : public QObject {
    Q_OBJECT

private slots:
    // A handler opens a window modally (an event loop of its own); two
    // clicks in it meet the lost connection, each told as an action of its
    // own. Once the window closed, the handler goes on and meets the loss
    // once more: that is its own action's loss, told already; any other
    // error it meets is still told.
    void waitingHandlerSilentAboutItsWindowsLoss_data() {
        QTest::addColumn<bool>("lostAfter");
        QTest::addColumn<QStringList>("told");
        const QString lost = QStringLiteral("server closed the connection");
        QTest::newRow("lost connection") << true << QStringList{lost, lost};
        QTest::newRow("another error") << false << QStringList{lost, lost, "refused"};
    }
    void waitingHandlerSilentAboutItsWindowsLoss() {
        QFETCH(bool, lostAfter);
        QFETCH(QStringList, told);
        QStringList reported;
        plat::Application &app = plat::Application::instance();
        app.setExceptionHandler(
            [&](QObject *, const std::exception &e) { reported << plat::messageOf(e); });
        const auto restore = qScopeGuard([&] { app.setExceptionHandler({}); });
        QObject sender;
        plat::guarded(&sender, [&] {
            QEventLoop window;
            QTimer::singleShot(0, &sender, [&] {
                plat::guarded(&sender, [] { throw LostConnectionError(); });
                // The user's next click, after the window's loop ran.
                QTimer::singleShot(100, &sender, [&] {
                    plat::guarded(&sender, [] { throw LostConnectionError(); });
                    // The user closes the window a moment later.
                    QTimer::singleShot(100, &window, &QEventLoop::quit);
                });
            });
            window.exec();
            if (lostAfter)
                throw LostConnectionError();
            throw plat::Error(QStringLiteral("refused"));
        });
        QCOMPARE(reported, told);
        // The next action tells it again.
        QTest::qWait(100);
        plat::guarded(&sender, [] { throw LostConnectionError(); });
        QCOMPARE(reported.size(), told.size() + 1);
        // And its action ends.
        QTest::qWait(100);
    }
};

QTEST_MAIN(tst_Application)
#include "tst_Application.moc"
