#pragma once

// What a window benchmark times: from the user's action until the window
// has painted what it shows. The window paints its dirty widgets in one
// update request; the clock lets the first update request after the
// window is ready through, then reads the time.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <stdexcept>

namespace bench {

// Windows are shown on the offscreen platform unless another is asked for;
// before the application is made.
inline void offscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

class PaintClock : public QObject {
public:
    // ready: whether the window shows its data (no loading overlay left).
    PaintClock(QWidget *window, std::function<bool()> ready)
        : m_window(window), m_ready(std::move(ready)) {
        m_poll.setInterval(0);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] {
            // Once ready, an update is due when nothing asked for one.
            if (!m_done && m_ready() && !m_asked) {
                m_asked = true;
                m_window->update();
            }
        });
    }

    // Starts timing; the action follows.
    void start() {
        m_done = false;
        m_asked = false;
        m_ms = 0;
        m_window->installEventFilter(this);
        m_poll.start();
        m_timer.start();
    }

    bool done() const { return m_done; }
    double ms() const { return m_ms; }

    // For an action that returns before the window painted (a modeless
    // window): waits for the paint.
    double waitForPaint(int timeoutMs = 60000) {
        QElapsedTimer waited;
        waited.start();
        while (!m_done) {
            if (waited.elapsed() > timeoutMs)
                throw std::runtime_error("the window did not paint");
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return m_ms;
    }

    // Called with the time once the window painted.
    std::function<void(double)> onPainted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != m_window || m_done || event->type() != QEvent::UpdateRequest || !m_ready())
            return false;
        m_window->removeEventFilter(this);
        QApplication::sendEvent(m_window, event); // the paint itself
        m_ms = m_timer.nsecsElapsed() / 1e6;
        m_done = true;
        m_poll.stop();
        if (onPainted)
            onPainted(m_ms);
        return true;
    }

private:
    QWidget *m_window;
    std::function<bool()> m_ready;
    QTimer m_poll;
    QElapsedTimer m_timer;
    bool m_done = false;
    bool m_asked = false;
    double m_ms = 0;
};

} // namespace bench
