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
    // The rows listed: from firstRow (0-based) on, rowCount of them, or all
    // the rest when rowCount is negative. With none in range the list
    // counts as empty. One dataset can so hold the rows of several lists.
    int firstRow = 0;
    int rowCount = -1;
    // Header and footer print also when the dataset has no rows.
    bool printIfEmpty = false;
    ReportBand header{BandKind::SubDetailHeader};
    ReportBand detail{BandKind::SubDetail};
    ReportBand footer{BandKind::SubDetailFooter};
};

} // namespace plat
