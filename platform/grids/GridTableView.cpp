#include "GridTableView.h"

#include "CheckBoxDelegate.h"
#include "GridColumn.h"
#include "GridFooter.h"
#include "GridFormat.h"
#include "GridItemDelegate.h"
#include "GridModel.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/ValueText.h"
#include "lang/ComponentTexts.h"
#include "windows/EnterRule.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QtMath>
#include <algorithm>
#include <array>
#include <functional>

namespace plat {

namespace {

// Esc, with no cell's editor open, cancels the row's edit: the dataset's
// record goes back to what it held, as in every data grid (a cell's editor
// takes the first Esc itself and gives the cell's value back).
// The view has the key, so no cell's editor is being typed into.
bool escCancelsRowEdit(const GridTableView *view, const QKeyEvent *key) {
    const Query *data = view->dataSet();
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && data &&
           data->isActive() && data->isEditing();
}

// Claims that Esc before a window's own Esc (its close button), so that it
// reaches the view's key handler.
class RowEscapeFilter : public QObject {
public:
    explicit RowEscapeFilter(GridTableView *view) : QObject(view), m_view(view) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_view && event->type() == QEvent::ShortcutOverride &&
            escCancelsRowEdit(m_view, static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    GridTableView *m_view;
};

QFont emboldened(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

// What fitting the columns keeps between measures, so that a sheet of many
// grids over thousands of rows fits them without laying out every cell's
// text: each character's advance in the view's font and in bold, each
// caption's width, and each column's margins around its text as its
// delegate sizes them (taken again when the rows are read anew).
struct GridTableView::Fitting {
    explicit Fitting(const QFont &font)
        : boldFont(emboldened(font)), plain(font), bold(boldFont),
          widest(QFontMetrics(font).averageCharWidth() * FittedMaxChars) {}

    // A text's width in a font: its characters' advances added up, to the
    // pixel above. Text drawn with kerning is never wider than that. A text
    // beyond the Latin letters (marks that combine, scripts that shape) is
    // measured whole.
    int width(const QString &text, bool inBold) {
        const QFontMetricsF &metrics = inBold ? bold : plain;
        Advances &advances = inBold ? boldAdvances : plainAdvances;
        qreal sum = 0;
        for (const QChar c : text) {
            if (c.unicode() >= Latin)
                return qCeil(metrics.horizontalAdvance(text));
            qreal &advance = advances[c.unicode()];
            if (advance < 0)
                advance = metrics.horizontalAdvance(c);
            sum += advance;
        }
        return qCeil(sum);
    }

    QFont boldFont;
    QFontMetricsF plain;
    QFontMetricsF bold;
    // The Latin letters and signs (no mark that combines below U+0300),
    // by code; negative until measured.
    static constexpr char16_t Latin = 0x300;
    struct Advances : std::array<qreal, Latin> {
        Advances() { fill(-1); }
    };
    Advances plainAdvances;
    Advances boldAdvances;
    // The widest a column grows for its values.
    int widest;
    // By caption, with the sort mark's room or without, in the header's
    // font they were measured in.
    QHash<QString, int> captions[2];
    QFont captionFont;
    struct Margin {
        const QAbstractItemDelegate *delegate;
        int width;
    };
    // By model column.
    QHash<int, Margin> margins;
};

GridTableView::Fitting &GridTableView::fitting() const {
    if (!m_fitting)
        m_fitting = std::make_unique<Fitting>(font());
    return *m_fitting;
}

GridTableView::GridTableView(QWidget *parent, const QString &name) : QTableView(parent) {
    setObjectName(name);
    // Cells show Latin text: drawn and measured without the shaping that
    // only other scripts need (which still get it), as a grid draws and
    // fits many cells. The rest of the font is the parent's.
    QFont cells;
    cells.setStyleStrategy(QFont::StyleStrategy(font().styleStrategy() | QFont::PreferNoShaping));
    setFont(cells);
    m_model = new GridModel(this);
    setModel(m_model);
    m_footer = new GridFooter(this, this);
    m_footer->hide();
    verticalHeader()->hide();
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    applyRowHeight();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new GridItemDelegate(this));
    installEventFilter(new RowEscapeFilter(this));
    installHeader(horizontalHeader());
    connect(m_model, &GridModel::currentRowChanged, this, &GridTableView::followDataSet);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_sizingSections = true;
        if (m_fitting)
            m_fitting->margins.clear();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_sizingSections = false;
        applyAllColumns();
        fitColumns();
    });
    // Rows added or filled one by one widen their columns as they come;
    // a row only drawn again in another style is not measured again.
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { widenForRows(first, last); });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    widenForRows(from.row(), to.row());
            });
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
    // Captions are few: shaped as any label (the cells' font is not).
    QFont captions;
    captions.setStyleStrategy(
        QFont::StyleStrategy(font().styleStrategy() & ~QFont::PreferNoShaping));
    header->setFont(captions);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    // The last column takes the room the others leave.
    header->setStretchLastSection(true);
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

GridTableView::ColumnBatch::ColumnBatch(GridTableView *view) : m_view(view) {
    view->m_model->beginColumnChanges();
}

GridTableView::ColumnBatch::~ColumnBatch() {
    if (!m_view)
        return;
    if (m_view->m_model->endColumnChanges())
        emit m_view->columnsChanged();
}

GridColumn *GridTableView::addColumn(GridColumn *column, int position) {
    m_columns.insert(position < 0 ? columnCount() : position, column);
    m_columnsAsAsked.clear();
    connect(column, &QObject::objectNameChanged, this, [this] { m_columnsAsAsked.clear(); });
    connect(column, &GridColumn::changed, this, [this, column] { applyColumn(column); });
    // A new caption or kind may ask for another width.
    connect(column, &GridColumn::contentChanged, this, [this, column] { refitColumn(column); });
    columnsTouched();
    return column;
}

void GridTableView::deleteColumn(GridColumn *column) {
    if (!m_columns.removeOne(column))
        return;
    m_columnsAsAsked.clear();
    column->disconnect(this);
    columnsTouched();
    column->deleteLater();
}

void GridTableView::moveColumn(GridColumn *column, int toIndex) {
    const int from = indexOf(column);
    if (from < 0)
        return;
    m_columns.move(from, qBound(0, toIndex, columnCount() - 1));
    // A name two columns answer to finds the first in the new order.
    m_columnsAsAsked.clear();
    columnsTouched();
}

void GridTableView::columnsTouched() {
    m_model->resetColumns();
    // Within a batch the batch's end tells once.
    if (!m_model->isChangingColumns())
        emit columnsChanged();
}

int GridTableView::indexOf(const GridColumn *column) const {
    return int(m_columns.indexOf(const_cast<GridColumn *>(column)));
}

GridColumn *GridTableView::columnByName(const QString &name) const {
    // Style callbacks ask by the same spellings for every cell drawn or
    // measured: each spelling is looked for once while the columns stay.
    const auto known = m_columnsAsAsked.constFind(name);
    if (known != m_columnsAsAsked.cend())
        return known.value();
    GridColumn *found = nullptr;
    for (GridColumn *column : m_columns)
        if (column->name().compare(name, Qt::CaseInsensitive) == 0) {
            found = column;
            break;
        }
    m_columnsAsAsked.insert(name, found);
    return found;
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
    // Within a batch of column changes its end applies every column.
    if (i < 0 || m_model->isChangingColumns())
        return;
    const bool sizing = m_sizingSections;
    // (Asking the header lays its sections out: the view's own sizing.)
    m_sizingSections = true;
    // Hidden columns are not fitted: one is when it is shown.
    const bool shown = isColumnHidden(i) && column->isVisible();
    setColumnHidden(i, !column->isVisible());
    if (horizontalHeader()->sectionSize(i) != column->width() && column->width() > 0)
        horizontalHeader()->resizeSection(i, column->width());
    m_sizingSections = sizing;
    if (shown && !column->hasOwnWidth())
        column->setFittedWidth(fittedWidth(column));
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
    // Only the user's drag gives a column a width of its own: not the
    // view's own sizing, nor the last column stretched over the free room.
    GridColumn *column = columnAt(section);
    const QHeaderView *header = horizontalHeader();
    const bool stretched =
        header->stretchLastSection() && header->visualIndex(section) == lastVisibleColumn();
    if (!m_sizingSections && !stretched && column && !isColumnHidden(section) && newSize > 0 &&
        header->sectionResizeMode(section) == QHeaderView::Interactive &&
        newSize != column->width())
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

int GridTableView::lastVisibleColumn() const {
    const QHeaderView *header = horizontalHeader();
    for (int visual = header->count() - 1; visual >= 0; --visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            return visual;
    return -1;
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
    if (state() != EditingState && escCancelsRowEdit(this, event)) {
        guarded(this, [this] { dataSet()->cancel(); });
        event->accept();
        return;
    }
    if (m_kind == Kind::Site && isEnterKey(event) && state() != EditingState) {
        moveToNextCell();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridTableView::applyRowHeight() {
    // One line of text with the cell's margins, or a check box.
    QStyleOptionButton box;
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &box, this);
    const int height = qMax(fontMetrics().height() + 8, indicator + 6);
    verticalHeader()->setMinimumSectionSize(qMin(height, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(height);
}

int GridTableView::rowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

int GridTableView::valuesWidth(int column, int first, int last) const {
    int width = 0;
    const GridColumn *shown = m_columns.value(column);
    if (shown && shown->kind() == GridColumn::Kind::Text) {
        // A text cell needs its text in the cell's font and the item's
        // margins, as the style sizes it: the margins are taken from the
        // delegate's size of the first cell with text, the texts measured
        // by their characters (a sheet fits thousands of cells at once).
        Fitting &fit = fitting();
        const bool styled = bool(OnCellStyle);
        int margin = -1;
        if (const auto known = fit.margins.constFind(column);
            known != fit.margins.cend() &&
            known->delegate == itemDelegateForIndex(m_model->index(first, column)))
            margin = known->width;
        // The rows whose value in bold would be wider than every plain one.
        QList<std::pair<int, int>> boldWidths;
        if (styled)
            boldWidths.reserve(last - first + 1);
        int plainWidth = 0;
        const QStringList texts = m_model->displayTexts(column, first, last);
        for (int row = first; row <= last; ++row) {
            const QString &text = texts[row - first];
            if (text.isEmpty())
                continue;
            if (margin < 0) {
                const QModelIndex at = m_model->index(row, column);
                const QVariant font = at.data(Qt::FontRole);
                const int advance =
                    font.isValid()
                        ? qCeil(QFontMetricsF(font.value<QFont>()).horizontalAdvance(text))
                        : fit.width(text, false);
                QStyleOptionViewItem cell;
                initViewItemOption(&cell);
                QAbstractItemDelegate *delegate = itemDelegateForIndex(at);
                margin = delegate ? qMax(0, delegate->sizeHint(cell, at).width() - advance) : 0;
                fit.margins.insert(column, {delegate, margin});
                width = advance;
            }
            const int plain = fit.width(text, false);
            plainWidth = qMax(plainWidth, plain);
            if (styled)
                boldWidths.append({fit.width(text, true), row});
        }
        width = qMax(width, plainWidth);
        // The cell's own font is asked for, the widest in bold first, while
        // bold could still widen the column.
        std::sort(boldWidths.begin(), boldWidths.end(), std::greater<>());
        for (const auto &[boldWidth, row] : std::as_const(boldWidths)) {
            if (boldWidth <= width)
                break;
            const QModelIndex at = m_model->index(row, column);
            const QVariant font = at.data(Qt::FontRole);
            if (!font.isValid())
                continue;
            const QFont cellFont = font.value<QFont>();
            width = qMax(
                width, cellFont == fit.boldFont
                           ? boldWidth
                           : qCeil(QFontMetricsF(cellFont).horizontalAdvance(texts[row - first])));
        }
        if (margin >= 0)
            width += margin;
    } else if (first <= last) {
        // A check box or a button shows no text: every cell of the column
        // is as wide as its first.
        QStyleOptionViewItem cell;
        initViewItemOption(&cell);
        const QModelIndex at = m_model->index(first, column);
        if (QAbstractItemDelegate *delegate = itemDelegateForIndex(at))
            width = delegate->sizeHint(cell, at).width();
    }
    if (showGrid())
        width += 1;
    return qMin(width, fitting().widest);
}

void GridTableView::widenForRows(int first, int last) {
    if (first >= FittedRows)
        return;
    last = qMin(last, FittedRows - 1);
    for (int i = 0; i < columnCount(); ++i) {
        GridColumn *column = m_columns[i];
        if (!column->hasOwnWidth() && column->isVisible())
            column->setFittedWidth(qMax(column->width(), valuesWidth(i, first, last)));
    }
    updateGeometry();
}

int GridTableView::captionWidth(const GridColumn *column) const {
    const QHeaderView *header = horizontalHeader();
    Fitting &fit = fitting();
    // A header given a font of its own (a search dialog's bold titles)
    // measures its captions anew.
    if (fit.captionFont != header->font()) {
        fit.captions[0].clear();
        fit.captions[1].clear();
        fit.captionFont = header->font();
    }
    int &known = fit.captions[m_titleClickSorts][column->caption()];
    if (known > 0)
        return known;
    // The caption, with room for the sort mark a title click shows (when
    // a title click sorts).
    QStyleOptionHeader title;
    title.initFrom(header);
    title.text = column->caption();
    title.fontMetrics = header->fontMetrics();
    title.sortIndicator =
        m_titleClickSorts ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
    known = header->style()
                ->sizeFromContents(QStyle::CT_HeaderSection, &title, QSize(), header)
                .width();
    return known;
}

int GridTableView::fittedWidth(const GridColumn *column) const {
    const int index = indexOf(column);
    if (index < 0)
        return column->width();
    // The values of the first rows, as the cells draw them.
    return qMax(captionWidth(column),
                valuesWidth(index, 0, qMin(m_model->rowCount(), FittedRows) - 1));
}

void GridTableView::fitColumns() {
    for (int i = 0; i < columnCount(); ++i) {
        GridColumn *column = m_columns[i];
        if (!column->hasOwnWidth() && column->isVisible())
            column->setFittedWidth(fittedWidth(column));
    }
    updateGeometry();
}

void GridTableView::refitColumn(GridColumn *column) {
    if (m_model->isChangingColumns())
        return;
    if (!column->hasOwnWidth() && column->isVisible())
        column->setFittedWidth(fittedWidth(column));
    updateGeometry();
}

QSize GridTableView::sizeHint() const {
    // Every shown column, and some rows: at least 10, up to 20.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < columnCount(); ++i)
        if (!isColumnHidden(i))
            width += horizontalHeader()->sectionSize(i);
    const int rows = qBound(10, m_model->rowCount(), 20);
    const int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                       rows * rowHeight() + horizontalScrollBar()->sizeHint().height();
    return {width, height};
}

void GridTableView::paintEvent(QPaintEvent *event) {
    QTableView::paintEvent(event);
    if (m_model->rowCount() > 0 || columnCount() == 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const QRect line(0, 0, viewport()->width(), rowHeight() * 2);
    painter.drawText(line, Qt::AlignCenter, emptyText());
}

QString GridTableView::emptyText() const {
    return ComponentTexts::instance().text(QStringLiteral("scxGridNoDataInfoText"),
                                           QStringLiteral("<No data to display>"));
}

void GridTableView::changeEvent(QEvent *event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_fitting.reset();
        applyRowHeight();
        fitColumns();
    }
}

bool GridTableView::editorKeyDown(QKeyEvent *key) {
    bool taken = false;
    if (OnEditKeyDown)
        guarded(this, [&] { taken = OnEditKeyDown(key); });
    return taken;
}

void GridTableView::editorKeyPress(QKeyEvent *key) {
    if (OnEditKeyPress)
        guarded(this, [&] { OnEditKeyPress(key); });
}

void GridTableView::clickButton(GridColumn *column, int row) {
    if (!column || indexOf(column) < 0)
        return;
    guarded(this, [&] {
        if (Query *query = dataSet(); query && query->isActive() && query->currentIndex() != row)
            query->setRecNo(row + 1);
        emit buttonClicked(column, row);
    });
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
