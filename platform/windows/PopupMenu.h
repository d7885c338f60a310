#pragma once

#include "NotifyEvent.h"

#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace plat {

class MenuItem;

// A popup menu attached to a window or a control: it opens on a right
// click there, and its items' shortcuts act while the focus is in that
// widget or inside it.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    PopupMenu(QWidget *parent, const QString &name);
    ~PopupMenu() override;

    MenuItem *addItem(const QString &name, const QString &caption,
                      const QKeySequence &shortCut = {}, NotifyEvent onClick = {});
    QList<MenuItem *> items() const;

    void attachTo(QWidget *widget);
    QWidget *attachedWidget() const { return m_widget; }
    static PopupMenu *attachedTo(const QWidget *widget);

    // The enabled item (in submenus too) whose shortcut is combination.
    MenuItem *findShortCut(QKeyCombination combination) const;

private:
    void detach();
    QPointer<QWidget> m_widget;
    QMetaObject::Connection m_contextConnection;
};

} // namespace plat
