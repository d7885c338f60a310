#include "Form.h"

#include "KeyDispatcher.h"
#include "WindowPlaces.h"
#include "app/Application.h"
#include "app/Error.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLayout>
#include <QPointer>
#include <QScreen>

namespace plat {

Form::Form(QWidget *owner) : QDialog(owner) {
    KeyDispatcher::install();
    applyWindowFlags();
}

Form::~Form() {
    // Freed while shown (the library unloading): QDialog hides it only
    // once it is no Form any more.
    if (isVisible() && m_openingSize != OpeningSize::Placed)
        WindowPlaces::save(this);
    if (m_loop)
        m_loop->quit();
    // Owned forms are still whole here: give them their destroy handler
    // before QWidget deletes them.
    runChildrenDestroy();
}

void Form::create() {
    if (m_created)
        return;
    m_created = true;
    if (OnCreate)
        OnCreate(this);
}

void Form::setOwner(QObject *owner) {
    disconnect(m_ownerConnection);
    // The application object's children outlive its own destructor, where
    // the forms' handlers can no longer reach it.
    if (auto *application = qobject_cast<Application *>(owner))
        m_ownerConnection =
            connect(application, &Application::aboutToBeDestroyed, this, [this] { free(); });
    else if (owner)
        m_ownerConnection = connect(owner, &QObject::destroyed, this, [this] { free(); });
}

ModalResult Form::showModal() {
    if (isVisible())
        throw Error(QStringLiteral("Cannot make a visible window modal"));
    create();
    QPointer<Form> self(this);
    QEventLoop loop;
    m_modalResult = mrNone;
    m_loop = &loop;
    setWindowModality(Qt::ApplicationModal);
    show();
    if (self && isVisible()) {
        m_loopRunning = true;
        loop.exec(QEventLoop::DialogExec);
    }
    if (!self)
        return mrCancel;
    m_loopRunning = false;
    m_loop = nullptr;
    if (isVisible())
        hide();
    setWindowModality(Qt::NonModal);
    if (m_modalResult == mrNone)
        m_modalResult = mrCancel;
    return m_modalResult;
}

void Form::setModalResult(ModalResult result) {
    m_modalResult = result;
    // As in a modal loop of its own: the window closes after the handler
    // that set the result has returned, not in the middle of it.
    if (result != mrNone && m_loop)
        QMetaObject::invokeMethod(this, &Form::checkModalResult, Qt::QueuedConnection);
}

void Form::checkModalResult() {
    if (m_loop && m_modalResult != mrNone && isVisible())
        close();
}

void Form::done(int result) {
    // accept() and reject() of QDialog end up here.
    const ModalResult mapped = result == QDialog::Accepted   ? mrOk
                               : result == QDialog::Rejected ? mrCancel
                                                             : ModalResult(result);
    if (m_loop)
        setModalResult(mapped);
    else
        close();
}

void Form::free() {
    runDestroy();
    delete this;
}

void Form::release() {
    deleteLater();
}

void Form::runDestroy() {
    if (m_destroyed)
        return;
    m_destroyed = true;
    if (OnDestroy)
        fireGuarded(OnDestroy, this);
    runChildrenDestroy();
}

void Form::runChildrenDestroy() {
    const auto children = findChildren<Form *>(Qt::FindDirectChildrenOnly);
    for (Form *child : children)
        child->runDestroy();
}

void Form::setBorderStyle(BorderStyle style) {
    m_borderStyle = style;
    applyWindowFlags();
    setClientSize(width(), height());
}

void Form::setBorderIcons(BorderIcons icons) {
    m_borderIcons = icons;
    applyWindowFlags();
}

void Form::applyWindowFlags() {
    Qt::WindowFlags flags = m_borderStyle == BorderStyle::Dialog ? Qt::Dialog : Qt::Window;
    if (m_borderStyle == BorderStyle::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_borderIcons & BorderIcon::SystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (m_borderStyle != BorderStyle::Dialog) {
            if (m_borderIcons & BorderIcon::Minimize)
                flags |= Qt::WindowMinimizeButtonHint;
            if (m_borderIcons & BorderIcon::Maximize)
                flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

void Form::setClientSize(int width, int height) {
    m_clientSize = QSize(width, height);
    if (m_borderStyle == BorderStyle::Sizeable || m_borderStyle == BorderStyle::None) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(width, height);
    } else {
        setFixedSize(width, height);
    }
}

void Form::setKeyPreview(bool on) {
    m_keyPreview = on;
}

void setTabOrder(std::initializer_list<QWidget *> controls) {
    QWidget *previous = nullptr;
    for (QWidget *control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

QWidget *Form::activeControl() const {
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() == this)
        return focus;
    return focusWidget();
}

void Form::removeFocus() {
    if (QWidget *focus = activeControl())
        focus->clearFocus();
}

bool Form::selectNext(bool forward) {
    return focusNextPrevChild(forward);
}

bool Form::previewKeyPress(QKeyEvent *event) {
    if (!m_keyPreview || !OnKeyPress)
        return false;
    bool consumed = false;
    const KeyPressEvent handler = OnKeyPress;
    // A key handler that fails consumes its key.
    if (!guarded(this, [&] { consumed = handler(this, event); }))
        return true;
    return consumed;
}

void Form::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (!m_created && !guarded(this, [this] { create(); }))
            return;
        placeOnShow();
    }
    QDialog::setVisible(visible);
}

void Form::placeOnShow() {
    if (m_position == FormPosition::Designed)
        return;
    QRect area;
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (m_position == FormPosition::OwnerCenter && owner)
        area = owner->frameGeometry();
    else if (QScreen *screen = this->screen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

bool Form::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        fireGuarded(OnActivate, this);
        break;
    case QEvent::WindowDeactivate:
        fireGuarded(OnDeactivate, this);
        break;
    case QEvent::DeferredDelete:
        runDestroy();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void Form::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    fireGuarded(OnShow, this);
    // The show handler filled the window (a list opened its rows): now it
    // is known what the window has to show.
    fitToContent();
    placeOnShow();
    // Then where the user left it last time, as a desktop program does (a
    // window of fixed size keeps its size, only its place).
    if (m_openingSize != OpeningSize::Placed)
        WindowPlaces::restore(this, m_borderStyle == BorderStyle::Sizeable);
}

void Form::fitToContent() {
    QLayout *top = layout();
    if (!top || isMaximized() || isFullScreen() || m_openingSize == OpeningSize::Placed)
        return;
    ensurePolished();
    // A caption set by the show handler reaches the window's layout
    // through one layout request per level.
    for (int level = 0; level < 8; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    top->activate();
    const QSize needed = minimumSizeHint();
    // A window shown before keeps the size it was left at.
    QSize target = size();
    if (m_openingSize == OpeningSize::Content)
        target = (m_clientSize.isValid() ? m_clientSize : QSize()).expandedTo(sizeHint());
    target = target.expandedTo(needed);
    if (const QScreen *screen = this->screen()) {
        // The frame and title bar stay on the desktop too.
        const QSize frame = frameGeometry().size() - geometry().size();
        target = target.boundedTo(screen->availableGeometry().size() - frame);
    }
    if (m_borderStyle == BorderStyle::Sizeable || m_borderStyle == BorderStyle::None) {
        resize(target);
    } else {
        setFixedSize(target);
    }
}

void Form::hideEvent(QHideEvent *event) {
    if (!event->spontaneous() && m_openingSize != OpeningSize::Placed)
        WindowPlaces::save(this);
    QDialog::hideEvent(event);
    if (!event->spontaneous() && m_loop)
        m_loop->quit();
}

void Form::closeEvent(QCloseEvent *event) {
    bool canClose = true;
    CloseAction action = CloseAction::Hide;
    bool lost = false;
    const bool ok = guarded(this, [&] {
        try {
            if (OnCloseQuery)
                OnCloseQuery(this, canClose);
            if (canClose && OnClose)
                OnClose(this, action);
        } catch (const Error &e) {
            lost = e.connectionLost();
            throw;
        }
    });
    bool held = !ok;
    if (lost) {
        // Without the connection the closing can never succeed: the window
        // closes at once, the error window having said that what was typed
        // was not saved.
        held = false;
        canClose = true;
        action = CloseAction::Hide;
    }
    if (held || !canClose || action == CloseAction::None || action == CloseAction::Minimize) {
        if (ok && canClose && action == CloseAction::Minimize)
            showMinimized();
        if (m_loop)
            m_modalResult = mrNone;
        event->ignore();
        return;
    }
    if (m_loop && m_modalResult == mrNone)
        m_modalResult = mrCancel;
    event->accept();
    if (action == CloseAction::Free)
        deleteLater();
}

void Form::keyPressEvent(QKeyEvent *event) {
    // Not QDialog's: Esc and Enter mean only what the window binds to them.
    QWidget::keyPressEvent(event);
}

} // namespace plat
