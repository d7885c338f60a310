/*
 * Builds context menus from MenuItem actions and binds each menu to one widget. attachTo records
 * the menu in a dynamic property on the widget and opens it on the widget's custom context-menu
 * request. detach undoes both, and the destructor calls it. findShortCut searches the items and
 * any nested PopupMenu submenus for an enabled match.
 */
#include "PopupMenu.h"

#include "KeyDispatcher.h"
#include "MenuItem.h"

#include <QAbstractScrollArea>

namespace plat {

namespace {
const char *const AttachedMenu = "plat_popupMenu";
}

PopupMenu::PopupMenu(QWidget *parent, const QString &name) : QMenu(parent) {
    setObjectName(name);
    KeyDispatcher::install();
}

PopupMenu::~PopupMenu() {
    detach();
}

MenuItem *PopupMenu::addItem(const QString &name, const QString &caption,
                             const QKeySequence &shortCut, NotifyEvent onClick) {
    auto *item = new MenuItem(this, name, caption, shortCut);
    item->OnClick = std::move(onClick);
    addAction(item);
    return item;
}

QList<MenuItem *> PopupMenu::items() const {
    QList<MenuItem *> result;
    for (QAction *action : actions())
        if (auto *item = qobject_cast<MenuItem *>(action))
            result << item;
    return result;
}

void PopupMenu::attachTo(QWidget *widget) {
    // Detaching first means a menu serves only its latest widget; the previous widget gets its
    // default context-menu policy back.
    detach();
    m_widget = widget;
    if (!widget)
        return;
    // Stored as a QObject pointer; attachedTo reads it back with qobject_cast, which yields null
    // when the object there is no PopupMenu.
    widget->setProperty(AttachedMenu, QVariant::fromValue(static_cast<QObject *>(this)));
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    m_contextConnection =
        connect(widget, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
            if (m_widget)
                popup(m_widget->mapToGlobal(at));
        });
}

void PopupMenu::detach() {
    disconnect(m_contextConnection);
    // Another menu may have claimed the widget since; its property and policy are then left alone.
    if (m_widget && attachedTo(m_widget) == this) {
        m_widget->setProperty(AttachedMenu, QVariant());
        m_widget->setContextMenuPolicy(Qt::DefaultContextMenu);
    }
    m_widget = nullptr;
}

PopupMenu *PopupMenu::attachedTo(const QWidget *widget) {
    const QVariant value = widget->property(AttachedMenu);
    if (!value.isValid())
        return nullptr;
    return qobject_cast<PopupMenu *>(value.value<QObject *>());
}

MenuItem *PopupMenu::findShortCut(QKeyCombination combination) const {
    // A disabled menu yields no shortcut, not even from its submenus. Actions are scanned in menu
    // order, an item before its submenu, so the first match wins.
    if (!isEnabled())
        return nullptr;
    for (QAction *action : actions()) {
        if (auto *item = qobject_cast<MenuItem *>(action)) {
            if (item->isEnabled() && item->matches(combination))
                return item;
        }
        if (auto *sub = qobject_cast<PopupMenu *>(action->menu())) {
            if (MenuItem *item = sub->findShortCut(combination))
                return item;
        }
    }
    return nullptr;
}

} // namespace plat
