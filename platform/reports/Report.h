#pragma once

#include "PageSetup.h"
#include "ReportBand.h"
#include "ReportDocument.h"
#include "ReportGroup.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

class Query;

// A banded report over one dataset. Build it once (page, bands,
// elements), then lay it out into a ReportDocument and hand that to any
// of the devices: preview, printer, PDF or spreadsheet file.
//
// Order on a page: page header, title (first page only), column header,
// then per row the group headers, the detail band with its sub-details
// and the group footers; the summary after the last row; the page footer
// at the bottom of every page.
class Report {
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString title;
    // The program named as the creator of PDF files made from the report
    // (none when empty): the caller's product, not the platform's.
    QString creator;
    PageSetup page;
    // Read from the first row to the last; the current row is kept.
    // Without a dataset the report prints its bands once, without details.
    Query *dataSet = nullptr;
    // With an empty dataset: print title, headers and summary, or nothing.
    bool printIfEmpty = false;
    // The emission date and time; the clock at layout when invalid.
    QDateTime printTime;

    ReportBand titleBand{BandKind::Title, QStringLiteral("Title")};
    ReportBand pageHeader{BandKind::PageHeader, QStringLiteral("PageHeader")};
    ReportBand columnHeader{BandKind::ColumnHeader, QStringLiteral("ColumnHeader")};
    ReportBand detail{BandKind::Detail, QStringLiteral("Detail")};
    ReportBand summary{BandKind::Summary, QStringLiteral("Summary")};
    ReportBand pageFooter{BandKind::PageFooter, QStringLiteral("PageFooter")};

    // Outermost first.
    ReportGroup &addGroup(const QString &fieldName);
    const std::vector<std::unique_ptr<ReportGroup>> &groups() const { return m_groups; }

    // Any element by name, in every band.
    ReportElement *findElement(const QString &name) const;

    // Runs before each layout.
    std::function<void(Report &)> beforePrint;

    // Lays the report out once; every device then draws these pages.
    ReportDocument layout();

private:
    std::vector<std::unique_ptr<ReportGroup>> m_groups;
};

} // namespace plat
