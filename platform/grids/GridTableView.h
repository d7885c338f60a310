#pragma once

#include "GridCell.h"
#include "windows/GridNavigation.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>

namespace plat {

class GridColumn;
class GridFooter;
class GridModel;
class Query;

// A table view over a dataset with columns bound to fields by name. Its
// objectName is the view's name ("DTVMaintable"). The current row follows
// the dataset's cursor and moves it; footers sum or count a column; a
// callback colours cells by their record; a title click is signalled to
// the form with its column.
//
// Columns without a width of their own are as wide as their caption (with
// room for the sort mark) and the widest value of the first rows, within a
// maximum beyond which a value ends in "..."; they are fitted again when
// the rows are read anew, a caption changes or a hidden column is shown,
// until the user drags them. A value's width is its characters' advances
// added up (kerning only narrows the text drawn), and a cell's own font
// (the style callback's bold) is asked for only where the value in bold
// would widen its column. A change of a field that no column of the view
// shows draws the row's cells again (their style may read it) without
// fitting them again.
// Rows are single lines of the font's height. The view asks for the room of
// its columns and of some rows; an empty view shows the component text
// "scxGridNoDataInfoText" ("<No data to display>").
//
// Enter: as a grid view (the default) it moves to the next visible column
// and from the last one to the first column of the next row; as a plain
// data grid the window's Enter rule moves the column on, wrapping within
// the row.
class GridTableView : public QTableView, public GridNavigation {
    Q_OBJECT
public:
    explicit GridTableView(QWidget *parent = nullptr, const QString &name = {});
    ~GridTableView() override;

    Query *dataSet() const;
    void setDataSet(Query *dataSet);

    // Columns, in the order shown. A view owns its columns.
    GridColumn *createColumn(const QString &name, const QString &fieldName = {},
                             const QString &caption = {});
    // A new column with the template's properties (the template may be of
    // another view; a hidden template gives a hidden clone), its own name
    // and field; added after its band's columns, or at the end.
    GridColumn *cloneColumn(const GridColumn &templateColumn, const QString &name,
                            const QString &fieldName);
    void deleteColumn(GridColumn *column);
    void moveColumn(GridColumn *column, int toIndex);
    // Columns added, removed and set up while one lives are taken by the
    // view when the last one ends: laid out and fitted once, rather than
    // once per column and property (a sheet builds hundreds).
    class ColumnBatch {
    public:
        explicit ColumnBatch(GridTableView *view);
        ~ColumnBatch();
        ColumnBatch(const ColumnBatch &) = delete;
        ColumnBatch &operator=(const ColumnBatch &) = delete;

    private:
        QPointer<GridTableView> m_view;
    };
    const QList<GridColumn *> &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    GridColumn *columnAt(int index) const { return m_columns.value(index); }
    int indexOf(const GridColumn *column) const;
    // Case-insensitive; null when none.
    GridColumn *columnByName(const QString &name) const;
    GridColumn *columnByField(const QString &fieldName) const;

    GridColumn *focusedColumn() const;
    void setFocusedColumn(GridColumn *column);
    // The dataset's current row (0-based); -1 when none.
    int focusedRow() const;
    QVariant valueAt(int row, const QString &fieldName) const;

    // No editing in the grid at all (check boxes included).
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // Colours and fonts by the record; runs for every cell drawn, so it
    // only decides the style and changes nothing else.
    CellStyleEvent OnCellStyle;

    // A key pressed in a cell's editor, seen before the editor: true when
    // the handler took it. Then, for a character typed, OnEditKeyPress.
    // Both run guarded (an exception goes to the error window).
    std::function<bool(QKeyEvent *key)> OnEditKeyDown;
    std::function<void(QKeyEvent *key)> OnEditKeyPress;
    bool editorKeyDown(QKeyEvent *key);
    void editorKeyPress(QKeyEvent *key);

    // The button of a button column was clicked on a row.
    void clickButton(GridColumn *column, int row);

    // A title click marks the column sorted (ascending first, then
    // alternating; the others unsorted) before titleClicked is emitted.
    bool titleClickSorts() const { return m_titleClickSorts; }
    void setTitleClickSorts(bool on) { m_titleClickSorts = on; }

    // Grid views take Enter for themselves and move to the next cell;
    // a plain grid leaves Enter to the window's rule.
    Kind gridKind() const override { return m_kind; }
    void setGridKind(Kind kind) { m_kind = kind; }
    void moveToNextColumn() override;
    // Moves to the next visible column, or to the first of the next row.
    void moveToNextCell();

    // The footer line: shown by the plat::Grid holding the view when a
    // column has a summary.
    GridFooter *footer() const;
    bool hasSummaries() const;
    QVariant footerValue(const GridColumn *column) const;
    QString footerText(const GridColumn *column) const;

    GridModel *gridModel() const { return m_model; }

    // Repaints every cell (after a change the style callback depends on).
    void refreshCells();

    // Rows whose values a column without its own width is fitted to.
    static constexpr int FittedRows = 200;
    // The widest a fitted column grows for its values, in average
    // characters of the font (its caption may make it wider).
    static constexpr int FittedMaxChars = 40;
    // Fits every column without a width of its own.
    virtual void fitColumns();
    // Fits one column again (its caption changed).
    virtual void refitColumn(GridColumn *column);
    // What the column's caption and values ask for, within the maximum.
    int fittedWidth(const GridColumn *column) const;
    int rowHeight() const;
    using QTableView::rowHeight;
    // What an empty view shows where its rows would be.
    QString emptyText() const;

    QSize sizeHint() const override;

signals:
    void titleClicked(plat::GridColumn *column);
    void buttonClicked(plat::GridColumn *column, int row);
    void columnsChanged();
    void footerChanged();

protected:
    // Puts a header in place, connected as the view's title row.
    void installHeader(QHeaderView *header);
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    GridColumn *addColumn(GridColumn *column, int position = -1);
    // The model takes the columns as they now are; columnsChanged is told.
    void columnsTouched();
    void applyColumn(GridColumn *column);
    void applyAllColumns();
    void followDataSet(int row);
    void onTitleClicked(int section);
    void onSectionResized(int section, int newSize);
    int firstVisibleColumn() const;
    // The widest of the column's values in rows first to last, as the
    // cells draw them, within the maximum.
    int valuesWidth(int column, int first, int last) const;
    int captionWidth(const GridColumn *column) const;
    // What fitting keeps between measures (see the .cpp).
    struct Fitting;
    Fitting &fitting() const;
    void widenForRows(int first, int last);
    // In visual order; -1 when none is shown.
    int lastVisibleColumn() const;
    void applyRowHeight();

    GridModel *m_model;
    QPointer<GridFooter> m_footer;
    QList<GridColumn *> m_columns;
    bool m_readOnly = false;
    bool m_titleClickSorts = true;
    bool m_syncing = false;
    // Set while the view itself sizes sections, so that only the user's
    // drags give a column a width of its own.
    bool m_sizingSections = false;
    Kind m_kind = Kind::Site;
    mutable std::unique_ptr<Fitting> m_fitting;
    // Columns by name as asked (a style callback asks for every cell).
    mutable QHash<QString, GridColumn *> m_columnsAsAsked;
};

} // namespace plat
