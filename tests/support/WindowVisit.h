#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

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

private:
    void closeBox();

    bool m_expected;
    QPointer<QWidget> m_ignored;
    QTimer m_timer;
    QStringList m_seen;
};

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
