#pragma once

#include "ReportBand.h"

namespace plat {

class Query;

// A list of another dataset's rows under a band: a header, one detail
// band per row and a footer. The dataset is read as it stands when the
// owning band has printed (its afterPrint may reopen it).
class ReportSubDetail {
public:
    explicit ReportSubDetail(Query *dataSet) : dataSet(dataSet) {}

    Query *dataSet;
    // Header and footer print also when the dataset has no rows.
    bool printIfEmpty = false;
    ReportBand header{BandKind::SubDetailHeader};
    ReportBand detail{BandKind::SubDetail};
    ReportBand footer{BandKind::SubDetailFooter};
};

} // namespace plat
