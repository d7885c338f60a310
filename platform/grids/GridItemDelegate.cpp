/*
 * Chooses and fills each cell's editor, writes its text back to the model, and draws button
 * columns itself. An editor is chosen by the column first (button, pick list) and by the field's
 * type next. editText gives the text an editor opens with; setModelData writes only a text that
 * differs from it, converted by typedValue. Mouse releases on button columns become the view's
 * clickButton, and keys typed in an editor reach the view before the editor sees them.
 */
#include "GridItemDelegate.h"

#include "GridColumn.h"
#include "GridModel.h"
#include "GridTableView.h"
#include "data/ColumnCatalog.h"
#include "data/Field.h"
#include "data/ValueText.h"
#include "format/DisplayFormat.h"
#include "windows/TypedText.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace plat {

namespace {

// Cells edited as typed text: texts and numbers, and cells with no field.
bool typedAsText(const Field *field) {
    // Fields of any other type are left to QStyledItemDelegate's own editor.
    return !field || field->dataType() == FieldType::String ||
           field->dataType() == FieldType::Unknown || isNumberType(field->dataType());
}

} // namespace

GridItemDelegate::GridItemDelegate(GridTableView *view) : QStyledItemDelegate(view), m_view(view) {}

QWidget *GridItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const {
    const GridColumn *column = m_view->columnAt(index.column());
    // A button column opens no editor; its clicks come through editorEvent.
    if (column && column->kind() == GridColumn::Kind::Button)
        return nullptr;
    const Field *field = m_view->gridModel()->fieldAt(index.column());
    // A pick list wins over the field's type, so a number column with one also gets the list.
    if (column && !column->pickList().isEmpty()) {
        auto *list = new QComboBox(parent);
        list->setEditable(true);
        list->setFrame(false);
        list->addItems(column->pickList());
        return list;
    }
    if (typedAsText(field)) {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        // What the cell's field can hold: no letters in a number, no NUL,
        // no more characters than the column's length, no more digits than
        // its column keeps and no minus where it takes none.
        auto *typing = new TypedTextValidator(edit);
        typing->setNumeric(field && isNumberType(field->dataType()));
        if (field && isNumberType(field->dataType()))
            typing->setLimits(numberLimits(*field));
        // A string field of size 0 keeps the line edit's own maximum length.
        if (field && field->dataType() == FieldType::String && field->size() > 0)
            edit->setMaxLength(field->size());
        if (column)
            edit->setAlignment(column->alignment());
        return edit;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

QString GridItemDelegate::editText(const QModelIndex &index) const {
    const QVariant value = index.data(Qt::EditRole);
    // A null value opens an empty editor, so a blank cell left blank stays null.
    if (valuetext::isNull(value))
        return {};
    const Field *field = m_view->gridModel()->fieldAt(index.column());
    // A number opens as DisplayFormat::numberText writes it (1234.56 as "1234,56" by the product's
    // rule), the form that parseNumber reads back in typedValue.
    if (field && isNumberType(field->dataType()))
        return DisplayFormat::numberText(value.toDouble());
    return value.toString();
}

QVariant GridItemDelegate::typedValue(const QModelIndex &index, const QString &text) const {
    // Blank or spaces-only text writes a null value.
    if (text.trimmed().isEmpty())
        return {};
    const Field *field = m_view->gridModel()->fieldAt(index.column());
    double number = 0;
    // A number text that does not parse falls through and is written as text.
    if (field && isNumberType(field->dataType()) &&
        DisplayFormat::parseNumber(text.trimmed(), number))
        return number;
    // Anything else goes as typed: the field refuses what it cannot hold.
    return text;
}

void GridItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    if (auto *list = qobject_cast<QComboBox *>(editor)) {
        list->setCurrentText(editText(index));
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(editText(index));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const {
    QString text;
    if (auto *list = qobject_cast<QComboBox *>(editor))
        text = list->currentText();
    else if (auto *edit = qobject_cast<QLineEdit *>(editor))
        text = edit->text();
    else {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // An editor left as it opened writes nothing (the record is not put in
    // edit by looking at a cell).
    if (text == editText(index))
        return;
    model->setData(index, typedValue(index, text), Qt::EditRole);
}

QRect GridItemDelegate::buttonRect(const QRect &cell) {
    // A square the cell's height, at least 18 pixels but no wider than the cell, at its right
    // edge. A 100x20 cell gives a button 20 wide starting at right - 19; a 100x12 cell gives 18; a
    // cell 10 wide gives 10.
    const int width = qMin(cell.width(), qMax(cell.height(), 18));
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

void GridItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    const GridColumn *column = m_view->columnAt(index.column());
    if (!column || column->kind() != GridColumn::Kind::Button) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The cell's own background, text and selection are drawn first, then the button over its
    // right part, 1 pixel inside.
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect).adjusted(1, 1, -1, -1);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Raised;
    if (option.state & QStyle::State_Enabled)
        button.state |= QStyle::State_Enabled;
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool GridItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index) {
    GridColumn *column = m_view->columnAt(index.column());
    if (!column || column->kind() != GridColumn::Kind::Button)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // Only a left-button release inside the button counts. Every other event on a button column
    // returns false without asking the base delegate.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            buttonRect(option.rect).contains(mouse->position().toPoint())) {
            m_view->clickButton(column, index.row());
            return true;
        }
    }
    return false;
}

bool GridItemDelegate::eventFilter(QObject *object, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A key taken by the view's editorKeyDown is filtered out and reaches neither the editor
        // nor the checks below.
        if (m_view->editorKeyDown(key))
            return true;
        // Printable characters typed without Ctrl or Alt also go to editorKeyPress. They still
        // pass on through the base filter to the editor.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            m_view->editorKeyPress(key);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace plat
