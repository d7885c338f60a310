#include "KeyDispatcher.h"

#include "MenuItem.h"
#include "PopupMenu.h"
#include "app/Application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

namespace plat {

namespace {
QPointer<KeyDispatcher> g_dispatcher;
// Set while a view is asked whether it takes a key itself.
bool g_askingView = false;

// Whether a data view takes Esc for itself before the window's shortcuts
// (a cell's editor gives the cell back, a data grid cancels the row being
// edited): asked as Qt asks a focused widget, by a shortcut override that
// the view or its cell's editor accepts.
bool viewTakesEscape(QWidget *receiver, const QKeyEvent *key) {
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    QWidget *viewport = receiver->parentWidget();
    auto *view = viewport ? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
    const bool cellEditor = view && view->viewport() == viewport;
    if (!cellEditor && !qobject_cast<QAbstractItemView *>(receiver))
        return false;
    QKeyEvent probe(QEvent::ShortcutOverride, key->key(), key->modifiers());
    probe.ignore();
    g_askingView = true;
    QCoreApplication::sendEvent(receiver, &probe);
    g_askingView = false;
    return probe.isAccepted();
}

// Filters one control's key presses for bindKeyPress().
class KeyPressBinding : public QObject {
public:
    KeyPressBinding(QWidget *control, KeyPressEvent handler)
        : QObject(control), m_handler(std::move(handler)) {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress || !m_handler)
            return false;
        bool consumed = false;
        const KeyPressEvent handler = m_handler;
        if (!guarded(watched,
                     [&] { consumed = handler(watched, static_cast<QKeyEvent *>(event)); }))
            return true;
        return consumed;
    }

private:
    KeyPressEvent m_handler;
};
} // namespace

KeyDispatcher::KeyDispatcher(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("KeyDispatcher"));
}

void KeyDispatcher::install() {
    if (g_dispatcher || !qApp)
        return;
    // Owned by the library's application object, not by the host's: the
    // filter must go (and leave the host's event loop) when the library
    // unloads.
    g_dispatcher = new KeyDispatcher(&Application::instance());
    qApp->installEventFilter(g_dispatcher);
}

MenuItem *KeyDispatcher::shortCutFor(QWidget *widget, const QKeyEvent *key) {
    const QKeyCombination combination = MenuItem::combinationOf(key);
    if (combination.key() == Qt::Key_unknown)
        return nullptr;
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (PopupMenu *menu = PopupMenu::attachedTo(w)) {
            if (MenuItem *item = menu->findShortCut(combination))
                return item;
        }
    }
    return nullptr;
}

bool KeyDispatcher::isPropagation(QWidget *receiver, const QKeyEvent *key) {
    const bool same = key == m_lastEvent && m_lastReceiver && key->type() == m_lastType &&
                      key->key() == m_lastKey && receiver->isAncestorOf(m_lastReceiver);
    m_lastEvent = key;
    m_lastReceiver = receiver;
    m_lastKey = key->key();
    m_lastType = key->type();
    return same;
}

bool KeyDispatcher::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (g_askingView || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride))
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *receiver = static_cast<QWidget *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    if (isPropagation(receiver, key))
        return false;

    if (MenuItem *item = viewTakesEscape(receiver, key) ? nullptr : shortCutFor(receiver, key)) {
        // Claim the key from Qt's own shortcuts; the press that follows
        // runs the item.
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        item->click();
        return true;
    }
    if (type == QEvent::KeyPress) {
        if (auto *form = qobject_cast<Form *>(receiver->window()))
            return form->previewKeyPress(key);
    }
    return false;
}

void bindKeyPress(QWidget *control, KeyPressEvent handler) {
    new KeyPressBinding(control, std::move(handler));
}

} // namespace plat
