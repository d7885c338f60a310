/*
 * Paints a checkable cell as the item background with a style check box centred in it, and turns a
 * left click released inside the cell or a Space press into GridModel::toggle. Only cells flagged
 * user-checkable react; models other than GridModel get the base delegate's handling.
 */
#include "CheckBoxDelegate.h"

#include "GridModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace plat {

void CheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The cell without its own check indicator, then the box centred.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    QStyleOptionButton box;
    box.state = QStyle::State_Enabled;
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                       : QStyle::State_Off;
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    box.rect = QRect(option.rect.center() - indicator.center(), indicator.size());
    // Only the indicator's size is taken from the style; moveCenter sets the final position on the
    // cell's centre.
    box.rect.moveCenter(option.rect.center());
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

bool CheckBoxDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index) {
    // Cells that are not user-checkable take no events here.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    auto *grid = qobject_cast<GridModel *>(model);
    if (!grid)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A release of another button, or outside the cell, is left to the view.
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        grid->toggle(index);
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick)
        return true; // the first click already toggled
    // Only Space toggles; any other key falls through unhandled.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        grid->toggle(index);
        return true;
    }
    return false;
}

} // namespace plat
