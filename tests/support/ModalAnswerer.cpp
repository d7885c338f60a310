/*
 * Drives modal windows from a 10 ms timer. The constructors queue a first step and start polling,
 * and then() appends more. On each poll(), once the active modal window is ready, its texts are
 * recorded and the next step is run on it. A step that throws, a test check that fails inside a
 * step, or a window that does not appear within the timeout sets the error and clears the
 * remaining steps; after that, every later modal window is dismissed. Windows that were already
 * modal when the answerer started are left alone.
 */
#include "ModalAnswerer.h"

#include "windows/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

namespace {
// Removes every ampersand, so "&Sim" and "Sim" both compare as "Sim".
QString withoutAccessKey(QString caption) {
    caption.remove(QLatin1Char('&'));
    return caption;
}
} // namespace

ModalAnswerer::ModalAnswerer(const QString &button, int timeoutMs) : m_timeout(timeoutMs) {
    m_steps << clickButton(button);
    start();
}

ModalAnswerer::ModalAnswerer(Action action, int timeoutMs) : m_timeout(timeoutMs) {
    m_steps << std::move(action);
    start();
}

// Stopping the timer first keeps any step from running while the destructor reports; a test that
// has already failed gets no second message.
ModalAnswerer::~ModalAnswerer() {
    m_timer.stop();
    if (QTest::currentTestFailed())
        return;
    if (!m_error.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("ModalAnswerer: ") + m_error), __FILE__, __LINE__);
    else if (!m_steps.isEmpty())
        QTest::qFail("ModalAnswerer: a modal window it was waiting for never appeared", __FILE__,
                     __LINE__);
}

void ModalAnswerer::start() {
    // Windows already modal belong to whoever is running this test step.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            m_ignored << w;
    // m_clock times the current step. It restarts after each answered step, and also when then()
    // revives a stopped timer.
    m_clock.start();
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

ModalAnswerer &ModalAnswerer::then(const QString &button) {
    return then(clickButton(button));
}

// When the timer stopped because every earlier step had run, appending a step restarts it with a
// fresh clock. After a failure the step is only queued, because poll() runs no step while an error
// is set.
ModalAnswerer &ModalAnswerer::then(Action action) {
    m_steps << std::move(action);
    if (!m_timer.isActive() && m_error.isEmpty()) {
        m_clock.restart();
        m_timer.start();
    }
    return *this;
}

// The returned step clicks the first visible button, in findChildren order, whose exact caption,
// caption without access keys, or objectName matches. It throws when that button is disabled or
// when none matches, and poll() turns the throw into the answerer's error.
ModalAnswerer::Action ModalAnswerer::clickButton(const QString &captionOrName) {
    return [captionOrName](QWidget *modal) {
        const QString wanted = withoutAccessKey(captionOrName);
        const auto buttons = modal->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            if (!button->isVisible())
                continue;
            if (button->text() == captionOrName || withoutAccessKey(button->text()) == wanted ||
                button->objectName() == captionOrName) {
                if (!button->isEnabled())
                    throw std::runtime_error(QStringLiteral("button \"%1\" is disabled")
                                                 .arg(captionOrName)
                                                 .toStdString());
                button->click();
                return;
            }
        }
        throw std::runtime_error(
            QStringLiteral("no button \"%1\" on the window").arg(captionOrName).toStdString());
    };
}

// The key goes to the window's focus widget, or to the window itself when nothing in it has focus.
ModalAnswerer::Action ModalAnswerer::pressKey(int key, Qt::KeyboardModifiers modifiers) {
    return [key, modifiers](QWidget *modal) {
        QWidget *target = modal->focusWidget() ? modal->focusWidget() : modal;
        QTest::keyClick(target, Qt::Key(key), modifiers);
    };
}

// Clearing the steps and stopping the timer along with the error leaves the destructor nothing to
// report and stops any further dismissing.
QString ModalAnswerer::takeError() {
    QString error = m_error;
    m_error.clear();
    m_steps.clear();
    m_timer.stop();
    return error;
}

// The extra 500 ms over the timeout gives the timer's own timeout check a chance to fire and set
// the error before this loop gives up.
bool ModalAnswerer::waitDone() {
    QElapsedTimer waited;
    waited.start();
    while (!m_steps.isEmpty() && m_error.isEmpty() && waited.elapsed() < m_timeout + 500)
        QTest::qWait(10);
    // On a loaded machine this wait can end before the timer's last round:
    // one more answers the window that is there, or fails on the timeout.
    poll();
    return isDone();
}

bool ModalAnswerer::isReady(QWidget *modal) {
    // A form shown modally is ready once its show handlers are done and its
    // loop runs.
    if (auto *form = qobject_cast<plat::Form *>(modal); form && !form->isModalLoopRunning())
        return false;
    // Keys need the window active; one that never activates is answered
    // after a short while all the same.
    if (m_sighted != modal) {
        // A window not seen before restarts the 300 ms count, so the grace period applies to each
        // window separately.
        m_sighted = modal;
        m_sightedFor.start();
    }
    return modal->isActiveWindow() || m_sightedFor.elapsed() > 300;
}

// Recording happens before the step runs, so the four lists stay the same length and index i
// describes the i-th answered window even when its step fails.
void ModalAnswerer::record(QWidget *modal) {
    auto *box = qobject_cast<QMessageBox *>(modal);
    m_texts << (box ? box->text() : modal->windowTitle());
    m_titles << modal->windowTitle();
    m_names << modal->objectName();
    m_types << modal->property("messageType").toString();
}

void ModalAnswerer::fail(const QString &why, QWidget *modal) {
    // Only the first reason is kept; later failures just clear the steps and dismiss.
    if (m_error.isEmpty())
        m_error = why;
    m_steps.clear();
    // The timer goes on, to close what opens after the failure.
    if (modal)
        dismiss(modal);
}

bool ModalAnswerer::isIgnored(QWidget *modal) const {
    return std::any_of(m_ignored.begin(), m_ignored.end(),
                       [modal](const QPointer<QWidget> &w) { return w == modal; });
}

void ModalAnswerer::dismiss(QWidget *modal) {
    const bool again = std::any_of(m_dismissed.begin(), m_dismissed.end(),
                                   [modal](const QPointer<QWidget> &w) { return w == modal; });
    // A window that is still modal on a later poll after a reject or close is hidden instead, so a
    // window that refuses to close cannot block the dismissing.
    if (again) {
        modal->hide();
        return;
    }
    m_dismissed << modal;
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

void ModalAnswerer::poll() {
    // m_busy makes a poll that fires while a step is still running, through events the step
    // processes, return at once instead of starting another step.
    if (m_busy)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    const bool open = modal && !isIgnored(modal) && modal->isVisible();
    // While an error is set, each poll only dismisses the active modal window, which lets code
    // under test that is blocked on it go on.
    if (!m_error.isEmpty()) {
        if (open)
            dismiss(modal);
        return;
    }
    if (m_steps.isEmpty())
        return;
    if (open && isReady(modal)) {
        m_busy = true;
        // The step is taken off the queue before it runs, so a step that throws is never retried.
        const Action step = m_steps.takeFirst();
        record(modal);
        // If the step deletes the window, the guard becomes null and fail() has nothing to
        // dismiss.
        QPointer<QWidget> guard(modal);
        // Only a test failure that arises during this step counts as the step's failure.
        const bool failedBefore = QTest::currentTestFailed();
        try {
            step(modal);
        } catch (const std::exception &e) {
            m_busy = false;
            fail(QString::fromStdString(e.what()), guard);
            return;
        }
        m_busy = false;
        // A check of the step failed and returned from it, maybe before the
        // window was answered.
        if (!failedBefore && QTest::currentTestFailed()) {
            fail(QStringLiteral("a check failed while answering the window"), guard);
            return;
        }
        if (m_steps.isEmpty())
            m_timer.stop();
        // The next step gets its full timeout counted from this answer.
        m_clock.restart();
        return;
    }
    // The clock also runs while a window is open but not yet ready. Example with the default 10000
    // ms: a poll at 10010 ms with no ready window fails with "no modal window appeared within
    // 10000 ms".
    if (m_clock.elapsed() > m_timeout)
        fail(QStringLiteral("no modal window appeared within %1 ms").arg(m_timeout), nullptr);
}
