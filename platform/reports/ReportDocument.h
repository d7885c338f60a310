#pragma once

#include "PageSetup.h"
#include "ReportPrimitive.h"

#include <QList>
#include <QString>
#include <vector>

namespace plat {

struct ReportPage {
    QList<ReportPrimitive> items;
};

// A report laid out into pages, ready for any device. Empty (no pages)
// when the report had no data and was not to print without it.
struct ReportDocument {
    QString title;
    QString creator;
    PageSetup setup;
    std::vector<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.empty(); }
    QSizeF pageSize() const { return setup.pageSize(); }
};

} // namespace plat
