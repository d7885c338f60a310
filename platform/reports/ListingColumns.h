#pragma once

#include <QString>
#include <functional>

namespace plat {

class Report;
class ReportBand;

// One column of a one-line-per-row listing, in report units.
struct ListingColumn {
    QString name;
    QString caption;
    QString fieldName;
    double width = 0;
    Qt::Alignment headerAlignment = Qt::AlignLeft;
    Qt::Alignment dataAlignment = Qt::AlignLeft;
    QString displayFormat;
};

// Lays columns side by side into a listing: a bold title in the column
// header band and the field's text under it in the detail band, each 10
// units right of the rightmost title so far (the first at 1). A column
// that passes the band's width turns a portrait page to landscape once
// (onLandscape runs then); one that still does not fit is left out, and
// later, narrower columns may still fit.
class ListingColumns {
public:
    // unitMm: millimetres per unit.
    ListingColumns(Report &report, ReportBand &header, ReportBand &detail, double unitMm);

    std::function<void()> onLandscape;

    // False when the column did not fit and was left out.
    bool add(const ListingColumn &column);
    bool turnedLandscape() const { return m_turned; }

private:
    double bandWidth() const;
    double nextLeft() const;

    Report &m_report;
    ReportBand &m_header;
    ReportBand &m_detail;
    double m_unit;
    bool m_turned = false;
};

} // namespace plat
