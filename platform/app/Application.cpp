#include "Application.h"

#include "Error.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace plat {

QString messageOf(const std::exception &e) {
    if (auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

QString userMessageOf(const std::exception &e) {
    if (auto *error = dynamic_cast<const Error *>(&e))
        return error->userMessage();
    return QString::fromUtf8(e.what());
}

namespace {
Application *g_instance = nullptr;

// A lost connection was told in the current action: nothing more is told
// of it until the event loop at level g_lostLevel (the one the action came
// from) runs again.
bool g_lostTold = false;
int g_lostLevel = 0;

// The handlers running now, innermost last, each with whether a lost
// connection was told while it ran: a handler that opened a window modally
// and goes on after it closed meets the loss told inside, as part of its
// own action.
std::vector<bool> g_running;

bool isLostConnection(const std::exception &e) {
    auto *error = dynamic_cast<const Error *>(&e);
    return error && error->connectionLost();
}

void releaseLostConnection(QObject *context) {
    // A box the same action opened afterwards runs a loop of its own: the
    // action is not over until that loop ends.
    if (QThread::currentThread()->loopLevel() > g_lostLevel) {
        QTimer::singleShot(50, context, [context] { releaseLostConnection(context); });
        return;
    }
    g_lostTold = false;
}

void holdLostConnection(QObject *context, int level) {
    g_lostLevel = level;
    // Posted once the error window has closed: it runs when the action is
    // over and its event loop takes the next event.
    QMetaObject::invokeMethod(
        context, [context] { releaseLostConnection(context); }, Qt::QueuedConnection);
}
} // namespace

HandlerScope::HandlerScope() {
    g_running.push_back(false);
}

HandlerScope::~HandlerScope() {
    g_running.pop_back();
}

Application::Application() {
    setObjectName("Application");
}

Application::~Application() {
    // Newest first, as an owner destroys what it owns.
    for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it)
        delete it->data();
    emit aboutToBeDestroyed();
}

void Application::own(QObject *object) {
    if (object)
        m_owned.append(object);
}

QList<QObject *> Application::ownedObjects() const {
    QList<QObject *> alive;
    for (const auto &object : m_owned)
        if (object)
            alive.append(object);
    return alive;
}

Application &Application::instance() {
    if (!g_instance)
        g_instance = new Application();
    return *g_instance;
}

void Application::shutdown() {
    delete g_instance;
    g_instance = nullptr;
}

void Application::setExceptionHandler(ExceptionHandler handler) {
    m_handler = std::move(handler);
}

void Application::handleException(QObject *sender, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort &) {
        return;
    } catch (const std::exception &e) {
        // One lost connection fails every handler the action runs after it
        // (the post of a row, the refresh that follows, the window's
        // closing), and the handlers waiting for the action's window as
        // well: the user is told once per action.
        const bool lost = isLostConnection(e);
        if (lost && (g_lostTold || (!g_running.empty() && g_running.back())))
            return;
        const int level = QThread::currentThread()->loopLevel();
        g_lostTold = g_lostTold || lost;
        if (lost)
            std::fill(g_running.begin(), g_running.end(), true);
        const auto hold = qScopeGuard([&] {
            if (lost)
                holdLostConnection(this, level);
        });
        if (m_handler) {
            // An error raised while the handler itself reports one must not
            // recurse; it falls back to the plain box.
            if (!m_reporting) {
                m_reporting = true;
                try {
                    m_handler(sender, e);
                    m_reporting = false;
                    return;
                } catch (const SilentAbort &) {
                    m_reporting = false;
                    return;
                } catch (const std::exception &inner) {
                    m_reporting = false;
                    QMessageBox::critical(QApplication::activeWindow(), QString(),
                                          userMessageOf(inner));
                    return;
                } catch (...) {
                    m_reporting = false;
                }
            }
        }
        QMessageBox::critical(QApplication::activeWindow(), QString(), userMessageOf(e));
    } catch (...) {
        QMessageBox::critical(QApplication::activeWindow(), QString(),
                              QStringLiteral("Unknown error"));
    }
}

} // namespace plat
