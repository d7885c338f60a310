#pragma once

#include "ModalResult.h"
#include "NotifyEvent.h"

#include <QDialog>
#include <functional>
#include <memory>

class QEventLoop;
class QKeyEvent;

namespace plat {

enum class BorderStyle { None, Single, Sizeable, Dialog };
enum class BorderIcon { SystemMenu = 0x1, Minimize = 0x2, Maximize = 0x4 };
Q_DECLARE_FLAGS(BorderIcons, BorderIcon)
enum class FormPosition { Designed, ScreenCenter, OwnerCenter };
// The size a window opens at. Given: its client size, grown to what its
// layout needs at least. Content: what its layout asks for to show its
// content (a list's columns and rows), no smaller than its client size.
// Either way no larger than the desktop. Placed: where and as large as its
// caller put it (an overlay over another window).
enum class OpeningSize { Given, Content, Placed };
// What closing does to the window: stay open, hide, free it, minimize it.
enum class CloseAction { None, Hide, Free, Minimize };

using CloseEvent = std::function<void(QObject *sender, CloseAction &action)>;
using CloseQueryEvent = std::function<void(QObject *sender, bool &canClose)>;
// Returns true when the key was consumed, so the focused control never sees it.
using KeyPressEvent = std::function<bool(QObject *sender, QKeyEvent *key)>;

// A window of the library: a top-level dialog with the life cycle the
// screens are written against. Its events are assignable handlers; base
// windows bind them to their own virtual handlers, which descendants extend.
//
// Life cycle: createForm() constructs and runs OnCreate (its exceptions reach
// the caller); OnShow runs at every show, OnActivate each time the window
// becomes active; closing asks OnCloseQuery, then OnClose decides the
// CloseAction (a lost connection in either closes the window, its error
// shown); free() runs OnDestroy and deletes the window. A plain delete
// skips OnDestroy, so owners and callers free forms through free() or
// FormPtr; forms owned by another form are freed with it.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget *owner = nullptr);
    ~Form() override;

    NotifyEvent OnCreate;
    NotifyEvent OnShow;
    NotifyEvent OnActivate;
    NotifyEvent OnDeactivate;
    CloseQueryEvent OnCloseQuery;
    CloseEvent OnClose;
    NotifyEvent OnDestroy;
    // Seen first for every key pressed in the window while keyPreview() is on.
    KeyPressEvent OnKeyPress;

    // Runs OnCreate once; createForm() calls it right after construction.
    void create();
    bool isCreated() const { return m_created; }

    // Frees the form when owner is destroyed (an owner that is no widget,
    // such as the library's application object).
    void setOwner(QObject *owner);

    // Shows the window modally and returns how it was closed: the modal
    // result set while it ran, mrCancel when it was simply closed.
    ModalResult showModal();
    bool isModalLoopRunning() const { return m_loopRunning; }
    ModalResult modalResult() const { return m_modalResult; }
    // On a modal window a result other than mrNone closes it once the
    // current handler returns (unless the close is refused, which resets it).
    void setModalResult(ModalResult result);

    void free();
    // Frees the form once control is back in the event loop.
    void release();

    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);
    BorderIcons borderIcons() const { return m_borderIcons; }
    void setBorderIcons(BorderIcons icons);
    FormPosition position() const { return m_position; }
    void setPosition(FormPosition position) { m_position = position; }
    QSize clientSize() const { return size(); }
    // The window's size; one with a single border keeps it, except that it
    // grows when its content needs more room (see OpeningSize).
    void setClientSize(int width, int height);
    OpeningSize openingSize() const { return m_openingSize; }
    void setOpeningSize(OpeningSize rule) { m_openingSize = rule; }

    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on);

    // Takes the focus away from every control, so a value being typed is
    // posted by its control before an action runs.
    void removeFocus();
    // Moves the focus to the next (or previous) control in tab order.
    bool selectNext(bool forward = true);
    // The control holding the focus in this window, or null.
    QWidget *activeControl() const;

    // Called by the key dispatcher before the focused control sees a key.
    bool previewKeyPress(QKeyEvent *event);

    void done(int result) override;
    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyWindowFlags();
    void placeOnShow();
    // Sizes the window by its opening rule, within the desktop.
    void fitToContent();
    void checkModalResult();
    void runDestroy();
    void runChildrenDestroy();

    bool m_created = false;
    bool m_destroyed = false;
    bool m_keyPreview = false;
    bool m_loopRunning = false;
    ModalResult m_modalResult = mrNone;
    QEventLoop *m_loop = nullptr;
    BorderStyle m_borderStyle = BorderStyle::Sizeable;
    BorderIcons m_borderIcons = {BorderIcon::SystemMenu, BorderIcon::Minimize,
                                 BorderIcon::Maximize};
    FormPosition m_position = FormPosition::ScreenCenter;
    OpeningSize m_openingSize = OpeningSize::Given;
    QSize m_clientSize;
    QMetaObject::Connection m_ownerConnection;
};

// Constructs a form of class T (whose constructor takes its parent widget
// first) owned by owner: a widget owner becomes its parent, any other owner
// frees it when destroyed. Runs OnCreate; when that throws, the form is
// deleted and the exception reaches the caller.
template <class T, class... Args> T *createForm(QObject *owner, Args &&...args) {
    QWidget *parent = owner && owner->isWidgetType() ? static_cast<QWidget *>(owner) : nullptr;
    T *form = new T(parent, std::forward<Args>(args)...);
    if (owner && !parent)
        form->setOwner(owner);
    try {
        form->create();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

// Sets the tab order of controls to the order given.
void setTabOrder(std::initializer_list<QWidget *> controls);

struct FormDeleter {
    void operator()(Form *form) const {
        if (form)
            form->free();
    }
};
// A dialog that its caller creates, shows and frees.
template <class T> using FormPtr = std::unique_ptr<T, FormDeleter>;

template <class T, class... Args> FormPtr<T> makeForm(QObject *owner, Args &&...args) {
    return FormPtr<T>(createForm<T>(owner, std::forward<Args>(args)...));
}

} // namespace plat

Q_DECLARE_OPERATORS_FOR_FLAGS(plat::BorderIcons)
