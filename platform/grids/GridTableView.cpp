#include "GridTableView.h"

#include "CheckBoxDelegate.h"
#include "GridColumn.h"
#include "GridFooter.h"
#include "GridFormat.h"
#include "GridModel.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/ValueText.h"
#include "windows/EnterRule.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace plat {

GridTableView::GridTableView(QWidget *parent, const QString &name) : QTableView(parent) {
    setObjectName(name);
    m_model = new GridModel(this);
    setModel(m_model);
    m_footer = new GridFooter(this, this);
    m_footer->hide();
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new QStyledItemDelegate(this));
    installHeader(horizontalHeader());
    connect(m_model, &GridModel::currentRowChanged, this, &GridTableView::followDataSet);
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridTableView::applyAllColumns);
    connect(m_model, &GridModel::contentChanged, this, [this] {
        if (m_footer)
            m_footer->update();
        emit footerChanged();
    });
}

GridTableView::~GridTableView() {
    // The footer may live in the grid holding the view.
    if (m_footer && m_footer->parent() != this)
        delete m_footer;
}

void GridTableView::installHeader(QHeaderView *header) {
    if (header != horizontalHeader())
        setHorizontalHeader(header);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    connect(header, &QHeaderView::sectionClicked, this, &GridTableView::onTitleClicked,
            Qt::UniqueConnection);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { onSectionResized(section, size); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer.data(),
            qOverload<>(&QWidget::update), Qt::UniqueConnection);
    applyAllColumns();
}

GridFooter *GridTableView::footer() const {
    return m_footer.data();
}

Query *GridTableView::dataSet() const {
    return m_model->dataSet();
}

void GridTableView::setDataSet(Query *dataSet) {
    m_model->setDataSet(dataSet);
}

GridColumn *GridTableView::createColumn(const QString &name, const QString &fieldName,
                                        const QString &caption) {
    auto *column = new GridColumn(name, this);
    column->setFieldName(fieldName);
    column->setCaption(caption.isEmpty() ? fieldName : caption);
    return addColumn(column);
}

GridColumn *GridTableView::cloneColumn(const GridColumn &templateColumn, const QString &name,
                                       const QString &fieldName) {
    auto *column = new GridColumn(name, this);
    column->copyPropertiesFrom(templateColumn);
    column->setFieldName(fieldName);
    // A clone joins its band's other columns, so a band stays one block.
    int position = -1;
    if (column->bandIndex() >= 0)
        for (int i = 0; i < columnCount(); ++i)
            if (m_columns[i]->bandIndex() == column->bandIndex())
                position = i + 1;
    return addColumn(column, position);
}

GridColumn *GridTableView::addColumn(GridColumn *column, int position) {
    m_columns.insert(position < 0 ? columnCount() : position, column);
    connect(column, &GridColumn::changed, this, [this, column] { applyColumn(column); });
    m_model->resetColumns();
    emit columnsChanged();
    return column;
}

void GridTableView::deleteColumn(GridColumn *column) {
    if (!m_columns.removeOne(column))
        return;
    column->disconnect(this);
    m_model->resetColumns();
    column->deleteLater();
    emit columnsChanged();
}

void GridTableView::moveColumn(GridColumn *column, int toIndex) {
    const int from = indexOf(column);
    if (from < 0)
        return;
    m_columns.move(from, qBound(0, toIndex, columnCount() - 1));
    m_model->resetColumns();
    emit columnsChanged();
}

int GridTableView::indexOf(const GridColumn *column) const {
    return int(m_columns.indexOf(const_cast<GridColumn *>(column)));
}

GridColumn *GridTableView::columnByName(const QString &name) const {
    for (GridColumn *column : m_columns)
        if (column->name().compare(name, Qt::CaseInsensitive) == 0)
            return column;
    return nullptr;
}

GridColumn *GridTableView::columnByField(const QString &fieldName) const {
    for (GridColumn *column : m_columns)
        if (column->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    return nullptr;
}

GridColumn *GridTableView::focusedColumn() const {
    return columnAt(currentIndex().column());
}

void GridTableView::setFocusedColumn(GridColumn *column) {
    const int index = indexOf(column);
    const int row = currentIndex().isValid() ? currentIndex().row() : focusedRow();
    if (index >= 0 && row >= 0)
        setCurrentIndex(m_model->index(row, index));
}

int GridTableView::focusedRow() const {
    return dataSet() && dataSet()->isActive() ? dataSet()->currentIndex() : -1;
}

QVariant GridTableView::valueAt(int row, const QString &fieldName) const {
    return m_model->valueOf(row, fieldName);
}

void GridTableView::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    refreshCells();
}

void GridTableView::refreshCells() {
    viewport()->update();
}

void GridTableView::applyColumn(GridColumn *column) {
    const int i = indexOf(column);
    if (i < 0)
        return;
    setColumnHidden(i, !column->isVisible());
    if (horizontalHeader()->sectionSize(i) != column->width() && column->width() > 0)
        horizontalHeader()->resizeSection(i, column->width());
    auto *checkDelegate = findChild<CheckBoxDelegate *>(QString(), Qt::FindDirectChildrenOnly);
    if (column->kind() == GridColumn::Kind::CheckBox) {
        if (!checkDelegate)
            checkDelegate = new CheckBoxDelegate(this);
        setItemDelegateForColumn(i, checkDelegate);
    } else {
        setItemDelegateForColumn(i, nullptr);
    }
    emit m_model->headerDataChanged(Qt::Horizontal, i, i);
    if (m_footer) {
        m_footer->setVisible(hasSummaries() && m_footer->parent() != this);
        m_footer->update();
    }
    viewport()->update();
}

void GridTableView::applyAllColumns() {
    for (GridColumn *column : std::as_const(m_columns))
        applyColumn(column);
}

void GridTableView::onSectionResized(int section, int newSize) {
    if (GridColumn *column = columnAt(section); column && !isColumnHidden(section) && newSize > 0)
        column->setWidth(newSize);
    if (m_footer)
        m_footer->update();
}

void GridTableView::followDataSet(int row) {
    if (m_syncing)
        return;
    m_syncing = true;
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else {
        const int column =
            currentIndex().isValid() ? currentIndex().column() : qMax(0, firstVisibleColumn());
        setCurrentIndex(m_model->index(row, column));
    }
    m_syncing = false;
}

void GridTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    Query *query = dataSet();
    if (m_syncing || m_model->isChangingRows() || !current.isValid() || !query ||
        !query->isActive() || current.row() == query->currentIndex())
        return;
    const int target = current.row();
    guarded(this, [&] { query->setRecNo(target + 1); });
    // The dataset refused the move (a failed post, an event): back to its row.
    if (query->currentIndex() != target)
        QMetaObject::invokeMethod(
            this, [this] { followDataSet(focusedRow()); }, Qt::QueuedConnection);
}

void GridTableView::onTitleClicked(int section) {
    GridColumn *column = columnAt(section);
    if (!column)
        return;
    guarded(this, [&] {
        if (m_titleClickSorts) {
            const GridColumn::Sort sort = column->sortOrder() == GridColumn::Sort::Ascending
                                              ? GridColumn::Sort::Descending
                                              : GridColumn::Sort::Ascending;
            for (GridColumn *other : std::as_const(m_columns))
                if (other != column)
                    other->setSortOrder(GridColumn::Sort::None);
            column->setSortOrder(sort);
            horizontalHeader()->setSortIndicatorShown(true);
            horizontalHeader()->setSortIndicator(section, sort == GridColumn::Sort::Ascending
                                                              ? Qt::AscendingOrder
                                                              : Qt::DescendingOrder);
        }
        setFocusedColumn(column);
        emit titleClicked(column);
    });
}

int GridTableView::firstVisibleColumn() const {
    const QHeaderView *header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

void GridTableView::moveToNextColumn() {
    plat::moveToNextColumn(static_cast<QAbstractItemView *>(this));
}

void GridTableView::moveToNextCell() {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const QHeaderView *header = horizontalHeader();
    for (int visual = header->visualIndex(current.column()) + 1; visual < header->count();
         ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            setCurrentIndex(m_model->index(current.row(), logical));
            return;
        }
    }
    const int first = firstVisibleColumn();
    if (first >= 0 && current.row() + 1 < m_model->rowCount())
        setCurrentIndex(m_model->index(current.row() + 1, first));
}

void GridTableView::keyPressEvent(QKeyEvent *event) {
    if (m_kind == Kind::Site && isEnterKey(event) && state() != EditingState) {
        moveToNextCell();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool GridTableView::hasSummaries() const {
    for (const GridColumn *column : m_columns)
        if (column->summary() != GridColumn::Summary::None)
            return true;
    return false;
}

QVariant GridTableView::footerValue(const GridColumn *column) const {
    Query *query = dataSet();
    if (!column || column->summary() == GridColumn::Summary::None || !query || !query->isActive())
        return {};
    const Field *field = query->findField(column->fieldName());
    if (!field)
        return {};
    int count = 0;
    double sum = 0;
    for (int row = 0; row < query->recordCount(); ++row) {
        const QVariant value = query->valueAt(row, field->index());
        if (valuetext::isNull(value))
            continue;
        ++count;
        sum += value.toDouble();
    }
    return column->summary() == GridColumn::Summary::Count ? QVariant(count) : QVariant(sum);
}

QString GridTableView::footerText(const GridColumn *column) const {
    const QVariant value = footerValue(column);
    if (!value.isValid())
        return {};
    return gridformat::formatValue(column->summaryFormat(), value);
}

} // namespace plat
