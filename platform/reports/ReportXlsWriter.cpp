/*
 * Turns a laid-out report into spreadsheet rows and columns. fill gathers the kept text items of
 * all pages into one vertical coordinate and derives column edges from their left sides. It then
 * groups the items into rows by their top and merges items that fall into the same cell. Finally
 * it writes the rows to the workbook, opening a new sheet when one is full. writeCell decides for
 * each cell whether it is stored as a typed number or date, or as joined text.
 */
#include "ReportXlsWriter.h"

#include "XlsWorkbook.h"
#include "format/DisplayFormat.h"

#include <QFile>
#include <algorithm>

namespace plat {

namespace {

// Items this close (mm) share a row or a column.
constexpr double tolerance = 1.5;

// One kept item, with its top measured down the stacked pages and its left edge, both in mm.
struct Cell {
    double top;
    double left;
    const ReportPrimitive *item;
};

// Keeps only non-blank texts. Page footers are always dropped, and page and column headers are
// kept from the first page only.
bool kept(const ReportPrimitive &item, int page) {
    if (item.kind != ReportPrimitive::Kind::Text || item.wholeText().trimmed().isEmpty())
        return false;
    if (item.band == BandKind::PageFooter)
        return false;
    return page == 0 || (item.band != BandKind::PageHeader && item.band != BandKind::ColumnHeader);
}

// Bands whose items line up as the table's columns.
bool tabular(BandKind band) {
    return band == BandKind::ColumnHeader || band == BandKind::Detail ||
           band == BandKind::SubDetailHeader || band == BandKind::SubDetail;
}

// The column edges: the distinct left edges of the tabular items, or of
// every item when the report has no table.
std::vector<double> columnEdges(const std::vector<Cell> &cells) {
    const bool anyTable = std::any_of(cells.begin(), cells.end(),
                                      [](const Cell &c) { return tabular(c.item->band); });
    std::vector<double> lefts;
    for (const Cell &c : cells)
        if (!anyTable || tabular(c.item->band))
            lefts.push_back(c.left);
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> edges;
    // A left within tolerance of the last edge kept merges into it: lefts 10, 11 and 40 give edges
    // 10 and 40.
    for (double x : lefts)
        if (edges.empty() || x - edges.back() > tolerance)
            edges.push_back(x);
    return edges;
}

// One cell of a row with the items that fall into it, left to right.
struct RowCell {
    int column;
    QList<const ReportPrimitive *> items;
};
using Row = QList<RowCell>;

void writeCell(XlsSheet &sheet, int row, const RowCell &cell) {
    const ReportPrimitive &item = *cell.items.front();
    // A typed value needs a cell with a single item that carries data; merged items always become
    // text.
    if (cell.items.size() == 1 && item.value.isValid()) {
        switch (item.value.typeId()) {
        case QMetaType::QDate:
            sheet.setDateTime(row, cell.column, QDateTime(item.value.toDate(), QTime(0, 0)),
                              DisplayFormat::spreadsheetDateFormat(item.format, false));
            return;
        case QMetaType::QDateTime: {
            const QDateTime when = item.value.toDateTime();
            sheet.setDateTime(
                row, cell.column, when,
                DisplayFormat::spreadsheetDateFormat(item.format, when.time() != QTime(0, 0)));
            return;
        }
        case QMetaType::QTime:
            // A time alone is placed on the serial's day zero, so only the fraction of a day
            // remains: 06:00 gives 0.25.
            sheet.setDateTime(row, cell.column, QDateTime(QDate(1899, 12, 30), item.value.toTime()),
                              item.format.isEmpty()
                                  ? QStringLiteral("hh:mm:ss")
                                  : DisplayFormat::spreadsheetDateFormat(item.format, true));
            return;
        default:
            if (item.value.canConvert<double>()) {
                sheet.setNumber(row, cell.column, item.value.toDouble(),
                                DisplayFormat::spreadsheetNumberFormat(item.format));
                return;
            }
        }
    }
    // Otherwise the whole texts of the items are joined left to right, with their line breaks
    // turned into spaces.
    QStringList texts;
    for (const ReportPrimitive *i : cell.items)
        texts << QString(i->wholeText()).replace(u'\n', u' ');
    sheet.setText(row, cell.column, texts.join(u' '));
}

} // namespace

void ReportXlsWriter::fill(const ReportDocument &document, XlsWorkbook &workbook) {
    const double pageHeight = document.pageSize().height();
    std::vector<Cell> cells;
    for (int p = 0; p < document.pageCount(); ++p)
        for (const ReportPrimitive &item : document.pages[p].items)
            if (kept(item, p))
                cells.push_back({p * pageHeight + item.rect.top(), item.rect.left(), &item});

    const std::vector<double> edges = columnEdges(cells);
    auto columnOf = [&](double x) {
        // An item takes the last edge at or before its left plus tolerance, and items left of
        // every edge fall into column 0. With edges 10 and 40, left 39 gives column 1 and left 25
        // gives column 0.
        const auto it = std::upper_bound(edges.begin(), edges.end(), x + tolerance);
        return std::max(int(it - edges.begin()) - 1, 0);
    };

    // Rows from top to bottom, cells from left to right.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell &a, const Cell &b) { return a.top < b.top; });
    QList<Row> rows;
    QList<int> titleRows;
    double rowTop = 0;
    for (const Cell &c : cells) {
        // A row is anchored at its first item's top. An item more than tolerance below that anchor
        // opens the next row, so a small drift from item to item cannot chain rows together.
        if (rows.isEmpty() || c.top - rowTop > tolerance) {
            rows.append(Row());
            rowTop = c.top;
        }
        // Each row holding a column title is recorded once, to be repeated at the top of later
        // sheets.
        if (c.item->band == BandKind::ColumnHeader &&
            (titleRows.isEmpty() || titleRows.back() != rows.size() - 1))
            titleRows << int(rows.size() - 1);
        Row &row = rows.back();
        const int column = columnOf(c.left);
        auto at = std::find_if(row.begin(), row.end(),
                               [column](const RowCell &rc) { return rc.column == column; });
        if (at == row.end())
            row.append({column, {c.item}});
        else
            at->items << c.item;
    }
    for (Row &row : rows) {
        // Cells were appended in order of top, so they are sorted by column here. The items of
        // each cell are sorted by left edge, which sets the order of writeCell's join.
        std::sort(row.begin(), row.end(),
                  [](const RowCell &a, const RowCell &b) { return a.column < b.column; });
        for (RowCell &cell : row)
            std::stable_sort(
                cell.items.begin(), cell.items.end(),
                [](const auto *a, const auto *b) { return a->rect.left() < b->rect.left(); });
    }

    // A full sheet goes on in the next, which repeats the column titles
    // (unless they alone would fill it).
    if (titleRows.size() >= XlsWorkbook::maxRows / 2)
        titleRows.clear();
    XlsSheet *sheet = &workbook.sheet(0);
    int sheetRow = 0;
    for (const Row &row : std::as_const(rows)) {
        // When a sheet is full, the next one is named by its position, such as Plan2 for the
        // second. It starts with the saved title rows, written again before the current row.
        if (sheetRow == XlsWorkbook::maxRows) {
            sheet = &workbook.addSheet(QStringLiteral("Plan%1").arg(workbook.sheetCount() + 1));
            sheetRow = 0;
            for (int title : std::as_const(titleRows)) {
                for (const RowCell &cell : rows[title])
                    writeCell(*sheet, sheetRow, cell);
                ++sheetRow;
            }
        }
        for (const RowCell &cell : row)
            writeCell(*sheet, sheetRow, cell);
        ++sheetRow;
    }
}

bool ReportXlsWriter::write(const ReportDocument &document, const QString &fileName) {
    if (document.isEmpty()) {
        QFile::remove(fileName);
        return false;
    }
    XlsWorkbook workbook;
    fill(document, workbook);
    workbook.save(fileName);
    return true;
}

} // namespace plat
