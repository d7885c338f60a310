#pragma once

#include "ReportBand.h"

#include <QString>

namespace plat {

// Rows of the report's dataset that share the value of one field, with a
// header before them and a footer after them.
class ReportGroup {
public:
    explicit ReportGroup(QString fieldName) : fieldName(std::move(fieldName)) {}

    QString fieldName;
    // Each group's pages are numbered on their own: from the page its
    // header prints on to the page before the next group's header, the
    // page numbers and counts of system values ({page}, {pages} and the
    // expression's arguments) count those pages only.
    bool resetPageNumber = false;
    ReportBand header{BandKind::GroupHeader};
    ReportBand footer{BandKind::GroupFooter};
};

} // namespace plat
