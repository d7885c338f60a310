/*
 * Places listing columns into a report's header and detail bands. Each column gives a title and a
 * data text that share one left edge, with units turned into millimetres through m_unit. The next
 * left edge comes from the elements already in the header band. Fit is judged against the page
 * body's width, which changes when add turns the page.
 */
#include "ListingColumns.h"

#include "Report.h"

#include <algorithm>

namespace plat {

ListingColumns::ListingColumns(Report &report, ReportBand &header, ReportBand &detail,
                               double unitMm)
    : m_report(report), m_header(header), m_detail(detail), m_unit(unitMm) {}

double ListingColumns::bandWidth() const {
    return m_report.page.bodyRect().width() / m_unit;
}

double ListingColumns::nextLeft() const {
    double right = -1;
    bool any = false;
    for (const auto &e : m_header.elements()) {
        right = std::max(right, e->geometry.right() / m_unit);
        any = true;
    }
    return any ? right + 10 : 1;
}

bool ListingColumns::add(const ListingColumn &column) {
    const double left = nextLeft();
    // One unit is kept above and below, so a header 6 units tall gives titles 4 units tall at 1.
    const double titleHeight = m_header.height / m_unit - 2;
    const double textHeight = m_detail.height / m_unit - 2;
    ReportElement &title = m_header.addLabel(
        column.name + QStringLiteral("_Titulo"),
        QRectF(left * m_unit, 1 * m_unit, column.width * m_unit, titleHeight * m_unit),
        column.caption);
    title.font.setBold(true);
    title.alignment = column.headerAlignment | Qt::AlignVCenter;
    ReportElement &text = m_detail.addDataText(
        column.name + QStringLiteral("_Dado"),
        QRectF(left * m_unit, 1 * m_unit, column.width * m_unit, textHeight * m_unit),
        column.fieldName);
    text.alignment = column.dataAlignment | Qt::AlignVCenter;
    text.displayFormat = column.displayFormat;

    const double right = left + column.width;
    // bandWidth is read again after the turn, because bodyRect then uses the transposed page: A4
    // with 10 mm margins and unitMm 1 grows from 190 to 277.
    if (right > bandWidth() && m_report.page.orientation == PageOrientation::Portrait &&
        !m_turned) {
        m_report.page.orientation = PageOrientation::Landscape;
        m_turned = true;
        if (onLandscape)
            onLandscape();
    }
    if (right <= bandWidth())
        return true;
    m_header.remove(&title);
    m_detail.remove(&text);
    return false;
}

} // namespace plat
