/*
 * Decides what Enter does in a form. A focused button is clicked, spared grids and memos keep the
 * key, and any other control passes the focus on to the next control.
 */
#include "EnterRule.h"

#include "Form.h"
#include "GridNavigation.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace plat {

bool isEnterKey(const QKeyEvent *key) {
    // Shift may be held; holding Ctrl, Alt or Meta means it is not an Enter key.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool isMemo(const QWidget *widget) {
    // Walks up to the window, so a viewport or child inside a text edit counts as the memo.
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w))
            return true;
    }
    return false;
}

bool applyEnterRule(Form &form, QKeyEvent *key, EnterSpares spared) {
    if (!isEnterKey(key))
        return false;
    QWidget *focus = form.activeControl();
    // A focused push button takes Enter as its click, before any rule.
    if (auto *button = qobject_cast<QPushButton *>(focus)) {
        button->click();
        return true;
    }
    if (QWidget *grid = gridOf(focus)) {
        const GridNavigation::Kind kind = gridKindOf(grid);
        if (kind == GridNavigation::Kind::Plain && (spared & EnterSpare::Grid)) {
            moveGridToNextColumn(grid);
            // Returning false leaves Enter to the grid after its column has moved on.
            return false;
        }
        if (kind == GridNavigation::Kind::Site && (spared & EnterSpare::GridSite))
            return false;
    } else if ((spared & EnterSpare::Memo) && isMemo(focus)) {
        return false;
    }
    form.selectNext(true);
    return true;
}

} // namespace plat
