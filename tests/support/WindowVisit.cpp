/*
 * Helpers for looking at a window once while it is shown at its opening size. FreshPlaces points
 * plat::WindowPlaces at an empty temporary folder for the visit and restores the previous folder
 * afterwards. Watchdog polls for modal boxes, records their texts and closes them. visitShown and
 * visitModal combine both: a box that appears while the window is shown fails the test, and
 * questions asked on closing are answered "No". closeAfterLoss and checkClosedAfterLoss cover
 * closing after the session ended, and refusedStatements reads the failed entries of plat::Trace.
 */
#include "WindowVisit.h"

#include "LayoutCheck.h"
#include "ModalAnswerer.h"
#include "data/DatabaseError.h"
#include "data/Trace.h"
#include "windows/Form.h"
#include "windows/WindowPlaces.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace windowvisit {

namespace {

// A window is looked at at its opening size: while it is visited its
// places come from a store of their own, empty.
class FreshPlaces {
public:
    // m_folder is declared before m_before, so the temporary folder exists when its path is
    // passed; setFolder's result is the folder to restore.
    FreshPlaces() : m_before(plat::WindowPlaces::setFolder(m_folder.path())) {}
    ~FreshPlaces() { plat::WindowPlaces::setFolder(m_before); }
    FreshPlaces(const FreshPlaces &) = delete;
    FreshPlaces &operator=(const FreshPlaces &) = delete;

private:
    QTemporaryDir m_folder;
    QString m_before;
};

} // namespace

Watchdog::Watchdog(bool expected) : m_expected(expected) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { closeBox(); });
    // The 200 ms timer fires only while an event loop runs, including the loop of a modal box, so
    // boxes are caught from inside their own loop.
    m_timer.start(200);
}

Watchdog::~Watchdog() {
    // Failure is reported only when the watchdog is destroyed, so a watchdog scoped around one
    // step fails the test at the end of that step.
    if (!m_seen.isEmpty() && !m_expected)
        QTest::qFail(qPrintable(QStringLiteral("unexpected box: ") + m_seen.join(u'\n')), __FILE__,
                     __LINE__);
}

void Watchdog::closeBox() {
    QWidget *modal = QApplication::activeModalWidget();
    // A QPointer turns null when the watched window is destroyed, so later boxes are no longer
    // ignored.
    if (!modal || modal == m_ignored)
        return;
    QString text = modal->objectName() + u' ' + modal->windowTitle();
    // Label and memo texts are read through their property names, so any box type is described the
    // same way.
    for (QObject *o : modal->findChildren<QObject *>())
        if (o->inherits("QLabel") || o->inherits("QPlainTextEdit"))
            text += QStringLiteral(" | ") +
                    o->property(o->inherits("QLabel") ? "text" : "plainText").toString();
    m_seen << text;
    // Clicking "No" declines a save question, so closing stores nothing; a box without that button
    // is simply closed.
    if (auto *no = modal->findChild<QAbstractButton *>(QStringLiteral("No")))
        no->click();
    else
        modal->close();
}

ClosedAfterLoss closeAfterLoss(QWidget *window, const std::function<void()> &endSession) {
    ClosedAfterLoss closed;
    {
        // Expected boxes fail nothing, and the closing window itself is ignored, so the closing is
        // left to the window.
        Watchdog told(true);
        told.watch(window);
        endSession();
        window->close();
        closed.atOnce = !window->isVisible();
        // So that nothing waits on a window that would not close.
        if (!closed.atOnce)
            window->close();
        closed.told = told.seen();
    }
    // Asked on closing a record that changed, before anything is saved.
    closed.told.removeIf([](const QString &box) {
        return box.contains(QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    });
    closed.afterwards = std::make_unique<Watchdog>(true);
    return closed;
}

void checkClosedAfterLoss(const ClosedAfterLoss &closed) {
    QVERIFY2(closed.atOnce, "the window stayed open");
    // At most one box may remain, and each must carry the connection-lost wording.
    QVERIFY2(closed.told.size() <= 1, qPrintable(closed.told.join(u'\n')));
    for (const QString &box : closed.told)
        QVERIFY2(box.contains(plat::connectionLostText(1)), qPrintable(box));
}

void visitShown(plat::Form *form, const Visit &visit) {
    const FreshPlaces places;
    {
        // Only the showing is watched; boxes during visit are not caught here.
        Watchdog watchdog;
        layoutcheck::showAndSettle(form);
    }
    visit(form);
    form->close();
    form->free();
}

void visitModal(const Visit &visit, const std::function<void()> &opener) {
    const FreshPlaces places;
    std::unique_ptr<Watchdog> closing;
    // The watchdog is kept in the outer unique_ptr, so it lives past the callback and answers
    // boxes raised by the modal's closing until visitModal returns.
    ModalAnswerer answer([visit, &closing](QWidget *modal) {
        layoutcheck::showAndSettle(modal);
        visit(modal);
        closing = std::make_unique<Watchdog>(true);
        closing->watch(modal);
        modal->close();
    });
    opener();
    answer.waitDone();
}

QStringList refusedStatements() {
    QStringList texts;
    for (const plat::TraceEntry &entry : plat::Trace::entries())
        if (!entry.ok)
            texts << entry.sqlState + u' ' + entry.toString();
    return texts;
}

} // namespace windowvisit
