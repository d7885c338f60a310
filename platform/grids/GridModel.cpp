/*
 * Presents a grid view's columns over the records of a Query as a Qt table model. Each model
 * column is the view's column at that position, and its field is looked up by name in the active
 * dataset on every call. The row count is cached in m_rows and changes only inside the begin/end
 * pairs driven by the dataset's signals, or by a reset. Column changes nest: between
 * beginColumnChanges and the matching endColumnChanges the model stays in one reset and ignores
 * the dataset's signals. Cell colours and font come from the view's OnCellStyle callback, and
 * writes go through writeField.
 */
#include "GridModel.h"

#include "GridColumn.h"
#include "GridFormat.h"
#include "GridTableView.h"
#include "app/Application.h"
#include "data/Field.h"
#include "data/InvalidValueError.h"
#include "data/Query.h"
#include "lang/SessionLanguage.h"

#include <QBrush>
#include <QFont>
#include <optional>

namespace plat {

namespace {

// The column's own display format, else its field's.
QString shownFormat(const GridColumn &shown, const Field *field) {
    // A blank column format falls back to the field's; with no field, the column's blank format
    // stays.
    return shown.displayFormat().isEmpty() && field ? field->displayFormat()
                                                    : shown.displayFormat();
}

} // namespace

GridModel::GridModel(GridTableView *view) : QAbstractTableModel(view), m_view(view) {}

GridModel::~GridModel() {
    // setDataSet registered the model with the dataset for field captions; that registration is
    // taken off before the model goes.
    if (m_dataSet)
        m_dataSet->removeFieldCaptions(this);
}

QString GridModel::captionOf(const Field &field) const {
    // The caption of the first visible column bound to this field with a non-blank caption. It is
    // empty when there is none, e.g. for a field shown only in hidden columns.
    for (int column = 0; column < columnCount(); ++column) {
        const GridColumn *shown = columnAt(column);
        if (shown && shown->isVisible() && fieldAt(column) == &field &&
            !shown->caption().trimmed().isEmpty())
            return shown->caption();
    }
    return {};
}

Query *GridModel::dataSet() const {
    return m_dataSet;
}

void GridModel::setDataSet(Query *dataSet) {
    // The old connections go first, so the previous dataset's signals no longer reach this model.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_dataSet)
        m_dataSet->removeFieldCaptions(this);
    m_dataSet = dataSet;
    // A reset happens even for a null dataset, leaving zero rows and current row -1.
    reset();
    if (!dataSet)
        return;
    dataSet->addFieldCaptions(this);
    m_connections << connect(dataSet, &Query::dataChanged, this, &GridModel::reset)
                  << connect(dataSet, &Query::currentChanged, this,
                             [this] {
                                 if (isChangingColumns())
                                     return;
                                 const int row = m_dataSet->currentIndex();
                                 // Repeats of the same current row are dropped. finishReset also
                                 // sets m_lastCurrent, so the row a reset announced is not
                                 // announced again here.
                                 if (row == m_lastCurrent)
                                     return;
                                 m_lastCurrent = row;
                                 emit currentRowChanged(row);
                             })
                  << connect(dataSet, &Query::recordChanged, this, &GridModel::fieldChanged)
                  << connect(dataSet, &Query::stateChanged, this,
                             [this] { rowChanged(m_dataSet->currentIndex()); })
                  << connect(dataSet, &Query::rowUpdated, this, &GridModel::rowChanged)
                  << connect(dataSet, &Query::rowAboutToBeInserted, this,
                             [this](int row) {
                                 if (isChangingColumns())
                                     return;
                                 // Each begin here is matched by the end in the rowInserted
                                 // handler; m_changingRows is true between the two.
                                 m_changingRows = true;
                                 beginInsertRows({}, row, row);
                             })
                  << connect(dataSet, &Query::rowInserted, this,
                             [this] {
                                 if (isChangingColumns())
                                     return;
                                 // m_rows changes only after beginInsertRows, because Qt must see
                                 // the old count until the insert ends.
                                 m_rows = m_dataSet->recordCount();
                                 endInsertRows();
                                 m_changingRows = false;
                                 emit contentChanged();
                             })
                  << connect(dataSet, &Query::rowAboutToBeRemoved, this,
                             [this](int row) {
                                 if (isChangingColumns())
                                     return;
                                 m_changingRows = true;
                                 beginRemoveRows({}, row, row);
                             })
                  << connect(dataSet, &Query::rowRemoved, this, [this] {
                         if (isChangingColumns())
                             return;
                         m_rows = m_dataSet->recordCount();
                         endRemoveRows();
                         m_changingRows = false;
                         emit contentChanged();
                     });
}

void GridModel::resetColumns() {
    reset();
}

void GridModel::beginColumnChanges() {
    // Only the outermost begin starts the reset: begin, begin, end, end resets once, on the second
    // end.
    if (m_columnChanges++ == 0)
        beginResetModel();
}

bool GridModel::endColumnChanges() {
    // An end without a begin does nothing and returns false; only the end that finishes the reset
    // returns true.
    if (m_columnChanges == 0 || --m_columnChanges > 0)
        return false;
    finishReset();
    return true;
}

void GridModel::reset() {
    // Within column changes the model is being reset already.
    if (isChangingColumns())
        return;
    beginResetModel();
    finishReset();
}

void GridModel::finishReset() {
    // The count is taken before endResetModel so the attached views read the new one.
    m_rows = m_dataSet ? m_dataSet->recordCount() : 0;
    endResetModel();
    m_lastCurrent = m_dataSet ? m_dataSet->currentIndex() : -1;
    emit contentChanged();
    emit currentRowChanged(m_lastCurrent);
}

void GridModel::rowChanged(int row) {
    // Rows out of range, such as -1 with no current record, are ignored, and so is a model with no
    // columns.
    if (isChangingColumns() || row < 0 || row >= m_rows || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit contentChanged();
}

void GridModel::fieldChanged(const Field *field) {
    if (isChangingColumns())
        return;
    const int row = m_dataSet->currentIndex();
    // A null field is handled like a shown one: the whole row is redrawn and contentChanged is
    // emitted.
    if (!field || shows(field)) {
        rowChanged(row);
        return;
    }
    // No text of the view changed: its cells are drawn again, as their
    // style may read the field, and not measured again.
    if (row >= 0 && row < m_rows && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole});
}

bool GridModel::shows(const Field *field) const {
    for (int column = 0; column < columnCount(); ++column)
        if (fieldAt(column) == field)
            return true;
    return false;
}

GridColumn *GridModel::columnAt(int column) const {
    return m_view->columnAt(column);
}

Field *GridModel::fieldAt(int column) const {
    const GridColumn *c = columnAt(column);
    // Null for a column without a field name and for a missing or inactive dataset.
    if (!c || !m_dataSet || !m_dataSet->isActive() || c->fieldName().isEmpty())
        return nullptr;
    return m_dataSet->findField(c->fieldName());
}

Qt::Alignment GridModel::alignmentOf(int column) const {
    const GridColumn *c = columnAt(column);
    if (!c)
        return Qt::AlignLeft | Qt::AlignVCenter;
    // An alignment set on the column wins. Otherwise integer and decimal fields align right, and
    // any other field, or no field, takes the column's default.
    if (c->hasOwnAlignment())
        return c->alignment();
    const Field *field = fieldAt(column);
    switch (field ? field->dataType() : FieldType::Unknown) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Numeric:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return c->alignment();
    }
}

QVariant GridModel::value(int row, int column) const {
    const Field *field = fieldAt(column);
    return field ? m_dataSet->valueAt(row, field->index()) : QVariant();
}

QVariant GridModel::valueOf(int row, const QString &fieldName) const {
    if (!m_dataSet || !m_dataSet->isActive())
        return {};
    const Field *field = m_dataSet->findField(fieldName);
    return field ? m_dataSet->valueAt(row, field->index()) : QVariant();
}

int GridModel::rowCount(const QModelIndex &parent) const {
    // The cached count, not the dataset's, so that the number Qt sees moves only with the
    // begin/end notifications.
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_view->columns().size());
}

CellStyle GridModel::styleOf(const QModelIndex &index) const {
    CellStyle style;
    // With no callback, every style role is empty and the cell keeps the grid's colours.
    if (!m_view->OnCellStyle)
        return style;
    // Drawing goes on whatever the callback does; a failing callback
    // leaves the cell in the grid's own style instead of a box per repaint.
    try {
        m_view->OnCellStyle(GridCell{m_view, index.row(), columnAt(index.column())}, style);
    } catch (...) {
        // A half-filled style is dropped too, not kept in part.
        style = CellStyle();
    }
    return style;
}

QVariant GridModel::data(const QModelIndex &index, int role) const {
    const GridColumn *column = columnAt(index.column());
    if (!index.isValid() || !column || index.row() >= m_rows)
        return {};
    const bool check = column->kind() == GridColumn::Kind::CheckBox;
    switch (role) {
    case Qt::DisplayRole:
        // Check-box and button columns show no text; the check state and the button stand in its
        // place.
        if (check || column->kind() == GridColumn::Kind::Button)
            return {};
        if (const Field *field = fieldAt(index.column()))
            return gridformat::formatValue(shownFormat(*column, field),
                                           m_dataSet->valueAt(index.row(), field->index()));
        // A column with no field shows its own format applied to a null value.
        return gridformat::formatValue(column->displayFormat(), QVariant());
    case Qt::EditRole:
        // Editors get the raw field value, not its formatted text.
        return value(index.row(), index.column());
    case Qt::CheckStateRole:
        if (!check)
            return {};
        return column->isChecked(value(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(index.column()));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
        return styleData(styleOf(index), role);
    default:
        return {};
    }
}

QStringList GridModel::displayTexts(int column, int first, int last) const {
    QStringList texts;
    const GridColumn *shown = columnAt(column);
    if (!shown || first > last)
        return texts;
    const Field *field = fieldAt(column);
    const QString format = shownFormat(*shown, field);
    texts.reserve(last - first + 1);
    for (int row = first; row <= last; ++row)
        texts.append(gridformat::formatValue(format, field ? m_dataSet->valueAt(row, field->index())
                                                           : QVariant()));
    return texts;
}

void GridModel::multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const {
    // A cell drawn asks for its colours and font together: the style
    // callback runs once for the three.
    std::optional<CellStyle> style;
    for (QModelRoleData &roleData : roleDataSpan) {
        const int role = roleData.role();
        if (role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != Qt::FontRole) {
            roleData.setData(data(index, role));
            continue;
        }
        if (!index.isValid() || !columnAt(index.column()) || index.row() >= m_rows) {
            roleData.clearData();
            continue;
        }
        // The style is asked for on the first style role, so a request with no style role never
        // runs the callback.
        if (!style)
            style = styleOf(index);
        roleData.setData(styleData(*style, role));
    }
}

QVariant GridModel::styleData(const CellStyle &style, int role) const {
    switch (role) {
    case Qt::BackgroundRole:
        // Invalid colours give null, so the view's own colours are used.
        return style.background.isValid() ? QVariant(style.background) : QVariant();
    case Qt::ForegroundRole:
        return style.textColor.isValid() ? QVariant(style.textColor) : QVariant();
    case Qt::FontRole: {
        if (!style.bold)
            return {};
        // Bold only: the view's font with bold set; otherwise null, for the view's own font.
        QFont font = m_view->font();
        font.setBold(true);
        return font;
    }
    default:
        return {};
    }
}

bool GridModel::writeField(int row, int column, const QVariant &value) {
    Field *field = fieldAt(column);
    if (!field)
        return false;
    // Qt must not see an exception: a refused move or a bad value goes to
    // the error window and leaves the cell as it was.
    return guarded(m_view, [&] {
        // setRecNo is one-based, so model row 3 is record 4. If the dataset refuses the move, the
        // cell is not written.
        if (m_dataSet->currentIndex() != row)
            m_dataSet->setRecNo(row + 1);
        if (m_dataSet->currentIndex() != row)
            return;
        // The record goes into edit only once it is the current one, right before the write.
        m_dataSet->edit();
        try {
            field->setValue(value);
        } catch (const InvalidValueError &e) {
            // The user is told in the session's language, by the column's
            // title, not by the field's name.
            const GridColumn *shown = columnAt(column);
            // Rethrown as a plain Error built from the refusal, naming the column's caption, or no
            // caption when the position has no column.
            throw Error(e.refusal(sessionLanguage(), shown ? shown->caption() : QString()));
        }
    });
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // A disabled cell takes no write in any role.
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEnabled))
        return false;
    const GridColumn *column = columnAt(index.column());
    if (!column)
        return false;
    if (role == Qt::CheckStateRole && column->kind() == GridColumn::Kind::CheckBox) {
        if (!(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        // Any value but Qt::Checked, Qt::PartiallyChecked included, writes the unchecked value.
        const bool tick = value.toInt() == Qt::Checked;
        return writeField(index.row(), index.column(),
                          tick ? column->checkedValue() : column->uncheckedValue());
    }
    // Any other role, or a cell that is not editable, writes nothing; check-box cells are never
    // flagged editable.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    return writeField(index.row(), index.column(), value);
}

bool GridModel::toggle(const QModelIndex &index) {
    // A ticked cell becomes unchecked and anything else becomes checked; setData's flag checks
    // decide whether the write happens.
    const bool ticked = data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
    return setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    const GridColumn *column = columnAt(section);
    if (!column)
        return {};
    if (role == Qt::DisplayRole)
        return column->caption();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column->headerAlignment());
    if (role == Qt::BackgroundRole && column->headerColor().isValid())
        return QBrush(column->headerColor());
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const GridColumn *column = columnAt(index.column());
    if (!index.isValid() || !column)
        return flags;
    const Field *field = fieldAt(index.column());
    // A write needs a field, and none of the view, the column, the field or the dataset may be
    // read-only.
    const bool writable = field && !m_view->isReadOnly() && !column->isReadOnly() &&
                          !field->isReadOnly() && !m_dataSet->isReadOnly();
    if (!writable)
        return flags;
    // Check-box cells are ticked by the user, not edited as text.
    if (column->kind() == GridColumn::Kind::CheckBox)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

} // namespace plat
