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
    ReportBand header{BandKind::GroupHeader};
    ReportBand footer{BandKind::GroupFooter};
};

} // namespace plat
