#pragma once

#include <QStyledItemDelegate>

namespace plat {

// Draws a check-box cell as a centred box and toggles it on a click
// anywhere in the cell or on Space, as a grid's check column does.
class CheckBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

} // namespace plat
