#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;

namespace plat {
class Form;
}

// Opening a window, as a catalog of windows does, for one look at it while
// it is shown at its opening size, settled.
namespace windowvisit {

// Called once while the window is shown (a modal one from inside its loop).
using Visit = std::function<void(QWidget *window)>;

// A window of a catalog, opened on a loaded library's fixture.
template <class Library> struct Window {
    // Names the window in messages and picture files: "F_CotacaoCompra".
    QString name;
    // Opens the window, calls visit once while it is shown (on the modal
    // windows from inside their modal loop), closes and frees it again.
    std::function<void(Library &library, const Visit &visit)> open;
};

// Closes the boxes that appear while it watches, answering "No" where a
// box asks (a question on closing a window). Unless told they may come,
// the boxes fail the test: no window should ask anything as it opens.
class Watchdog {
public:
    explicit Watchdog(bool expected = false);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;
    // The modal window being looked at, which it leaves alone.
    void watch(QWidget *modal) { m_ignored = modal; }
    // Each box closed so far: its name, title and texts.
    const QStringList &seen() const { return m_seen; }

private:
    void closeBox();

    bool m_expected;
    QPointer<QWidget> m_ignored;
    QTimer m_timer;
    QStringList m_seen;
};

// Closing a window after its session was ended while it showed: whether
// the first close closed it, and what the boxes of its closing said (each
// closed as the user would), the question whether to save what changed
// left out. The boxes of the windows that held it, closing after it, are
// answered while afterwards lives.
struct ClosedAfterLoss {
    bool atOnce = false;
    QStringList told;
    std::unique_ptr<Watchdog> afterwards;
};
ClosedAfterLoss closeAfterLoss(QWidget *window, const std::function<void()> &endSession);
// Fails the test unless the window closed at once, telling at most once,
// in the plain words, that the connection was lost.
void checkClosedAfterLoss(const ClosedAfterLoss &closed);

// Shows a window that is not modal, visits it, closes and frees it.
void visitShown(plat::Form *form, const Visit &visit);

// Runs opener, which shows a modal window and waits for it; the window is
// visited from inside its modal loop and closed, any question on closing
// answered "No".
void visitModal(const Visit &visit, const std::function<void()> &opener);

// The statements the server refused since the statement trace was last
// cleared (plat::Trace, enabled by the caller), each with its SQLSTATE.
QStringList refusedStatements();

} // namespace windowvisit
