#include "ReportXlsWriter.h"

#include "XlsWorkbook.h"

#include <QFile>
#include <algorithm>

namespace plat {

namespace {

// Items this close (mm) share a row or a column.
constexpr double tolerance = 1.5;

struct Cell {
    double top;
    double left;
    const ReportPrimitive *item;
};

bool kept(const ReportPrimitive &item, int page) {
    if (item.kind != ReportPrimitive::Kind::Text || item.text.trimmed().isEmpty())
        return false;
    if (item.band == BandKind::PageFooter)
        return false;
    return page == 0 || (item.band != BandKind::PageHeader && item.band != BandKind::ColumnHeader);
}

} // namespace

void ReportXlsWriter::fill(const ReportDocument &document, XlsWorkbook &workbook) {
    const double pageHeight = document.pageSize().height();
    std::vector<Cell> cells;
    for (int p = 0; p < document.pageCount(); ++p)
        for (const ReportPrimitive &item : document.pages[p].items)
            if (kept(item, p))
                cells.push_back({p * pageHeight + item.rect.top(), item.rect.left(), &item});

    std::vector<double> columns;
    for (const Cell &c : cells)
        columns.push_back(c.left);
    std::sort(columns.begin(), columns.end());
    std::vector<double> edges;
    for (double x : columns)
        if (edges.empty() || x - edges.back() > tolerance)
            edges.push_back(x);
    auto columnOf = [&](double x) {
        const auto it = std::upper_bound(edges.begin(), edges.end(), x + tolerance);
        return int(it - edges.begin()) - 1;
    };

    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell &a, const Cell &b) { return a.top < b.top; });
    int row = -1;
    double rowTop = 0;
    QMap<std::pair<int, int>, QString> texts;
    for (const Cell &c : cells) {
        if (row < 0 || c.top - rowTop > tolerance) {
            ++row;
            rowTop = c.top;
        }
        const int column = std::max(columnOf(c.left), 0);
        const QString text = QString(c.item->wholeText()).replace(u'\n', u' ');
        const auto key = std::make_pair(row, column);
        if (texts.contains(key)) {
            texts[key] += u' ' + text;
            workbook.setText(row, column, texts[key]);
        } else if (c.item->value.isValid() && c.item->value.canConvert<double>()) {
            texts[key] = text;
            workbook.setNumber(row, column, c.item->value.toDouble());
        } else {
            texts[key] = text;
            workbook.setText(row, column, text);
        }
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
