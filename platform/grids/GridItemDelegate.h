#pragma once

#include <QStyledItemDelegate>

namespace plat {

class GridTableView;

// How a grid view edits and draws its cells (but for check-box columns):
// text and number cells open a line edit (numbers shown and read by the
// product's rule, "1234,56"; a blank cell is null), a column with a pick
// list an editable list of its values, and a button column draws an
// ellipsis button in every cell, whose click the view signals. Keys typed
// in an editor reach the view's OnEditKeyDown first (which may take them)
// and then, for characters, its OnEditKeyPress.
class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridItemDelegate(GridTableView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // The text an editor starts from; and what its text writes.
    QString editText(const QModelIndex &index) const;
    QVariant typedValue(const QModelIndex &index, const QString &text) const;
    static QRect buttonRect(const QRect &cell);

    GridTableView *m_view;
};

} // namespace plat
