/*
 * Reads a process record field through the virtual processRecord, or gives null when there are no
 * rows.
 */
#include "QuotationSheetView.h"

#include "data/Query.h"
#include "data/RowValues.h"

QVariant QuotationSheetView::processValue(const char *field) const {
    const plat::Query *record = processRecord();
    return plat::rows::hasRows(record) ? plat::rows::valueOrNull(*record, QLatin1String(field))
                                       : QVariant();
}
