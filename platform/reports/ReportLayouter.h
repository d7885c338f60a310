#pragma once

#include "ReportDocument.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <utility>

namespace plat {

class Query;
class Report;
class ReportBand;
class ReportElement;

// Lays a report out into pages of primitives: walks the dataset once,
// prints the bands in order, breaks pages (splitting a band taller than a
// page between its text lines) and fills in the page numbers at the end.
class ReportLayouter {
public:
    explicit ReportLayouter(Report &report);
    ReportDocument run();

private:
    struct PlacedBand {
        QList<ReportPrimitive> items;
        double height = 0;
    };

    void startPage();
    void finishPage(bool last);
    void newPage();
    void printBand(ReportBand &band, Query *dataSet, bool startsPageRun = false);
    void printSubDetails(ReportBand &band);
    void printRows(Query &dataSet);
    PlacedBand render(ReportBand &band, Query *dataSet);
    // startsPageRun: the band begins a group whose pages are numbered on
    // their own; the page it lands on starts the run.
    void place(PlacedBand band, bool startsPageRun = false);
    void put(const PlacedBand &band, double top);
    std::pair<PlacedBand, PlacedBand> split(const PlacedBand &band, double cut) const;
    QString elementText(const ReportElement &element, Query *dataSet, QVariant &value) const;
    void accumulate(Query &dataSet);
    void resetAggregates(const ReportBand &band);
    void resolvePageNumbers();

    Report &m_report;
    ReportDocument m_doc;
    QRectF m_body;
    QDateTime m_printTime;
    double m_y = 0;
    double m_bottom = 0;
    double m_contentTop = 0;
    bool m_pageHasRows = false;
    QHash<const ReportElement *, double> m_aggregates;
    // The pages (0-based) that start a run of group pages numbered on
    // their own, in order.
    QList<int> m_runStarts;
};

} // namespace plat
