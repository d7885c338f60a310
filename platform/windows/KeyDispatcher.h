#pragma once

#include "Form.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;

namespace plat {

class MenuItem;

// Routes the keyboard the way the screens expect, before any control sees a
// key: first the shortcuts of the popup menus attached to the focused control
// or to one of its parents (the nearest menu wins, so a grid's Ins and its
// window's Ins do not clash), then the window's own key handler when the
// window previews keys. One application-wide event filter does both.
class KeyDispatcher : public QObject {
    Q_OBJECT
public:
    // Installs the filter once per application object.
    static void install();

    // The enabled menu item whose shortcut is key, searching the popup
    // menus attached to widget and its parents up to its window.
    static MenuItem *shortCutFor(QWidget *widget, const QKeyEvent *key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyDispatcher(QObject *parent);
    bool isPropagation(QWidget *receiver, const QKeyEvent *key);

    // The event last seen and where it was: a key the receiver ignored is
    // offered to its parent as the same event, which must not run twice.
    const QKeyEvent *m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
    int m_lastKey = 0;
    int m_lastType = 0;
};

// Binds a key handler to one control: it sees the control's key presses
// before the control does and consumes those it returns true for.
void bindKeyPress(QWidget *control, KeyPressEvent handler);

} // namespace plat
