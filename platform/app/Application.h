#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>

namespace plat {

// One event handler while it runs under Application::guard. A handler may
// wait in a window's own event loop (a modal window) while others run:
// what those tell the user stays told for it too.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope &) = delete;
    HandlerScope &operator=(const HandlerScope &) = delete;
};

// The library's own application object. Each plug-in links the platform
// statically, so each gets its own instance: it owns the library's global
// windows and objects, and receives the exceptions that escape the event
// handlers of the library's windows.
class Application : public QObject {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(QObject *sender, const std::exception &e)>;

    static Application &instance();
    // Destroys the instance and everything it still owns (library unload).
    static void shutdown();

    // Takes ownership of a window or object that has no Qt parent (top-level
    // windows cannot have a non-widget parent); it is destroyed with the
    // application object unless destroyed earlier.
    void own(QObject *object);
    QList<QObject *> ownedObjects() const;

    // The handler that shows errors; without one, a plain error box is shown.
    void setExceptionHandler(ExceptionHandler handler);
    bool hasExceptionHandler() const { return bool(m_handler); }

    // Reports an exception that escaped an event handler. A SilentAbort is
    // never reported.
    void handleException(QObject *sender, std::exception_ptr error);

    // Runs an event handler, reporting whatever it throws. Every slot and
    // event override of the library's windows goes through this, since Qt
    // must not see exceptions.
    template <class F> bool guard(QObject *sender, F &&handler) {
        const HandlerScope running;
        try {
            handler();
            return true;
        } catch (...) {
            handleException(sender, std::current_exception());
            return false;
        }
    }

signals:
    // The application object is going: what it owns through this signal is
    // freed while it is still whole (its handlers may still report errors).
    void aboutToBeDestroyed();

private:
    Application();
    ~Application() override;
    QList<QPointer<QObject>> m_owned;
    ExceptionHandler m_handler;
    bool m_reporting = false;
};

// Shorthand for Application::instance().guard(...).
template <class F> bool guarded(QObject *sender, F &&handler) {
    return Application::instance().guard(sender, std::forward<F>(handler));
}

} // namespace plat
