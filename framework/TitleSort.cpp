/*
 * Re-sorts the query behind a grid column by rewriting its SQL at the ORDER BY marker and
 * reopening it. The query is found through the column's parent grid, and the field is quoted under
 * the name the result itself uses. sortByColumn works on the statement's lines and cuts at the
 * last marker, adding a WHERE marker as the chosen WhereLine asks. sortAsMarked works on the whole
 * text, cuts at the first top-level marker or wraps the statement as a subquery when there is
 * none, and takes the direction the column shows.
 */
#include "TitleSort.h"

#include "data/Query.h"
#include "data/SqlText.h"
#include "dialect/Dialect.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/WaitCursor.h"

namespace TitleSort {

using plat::sqltext::orderByMarker;
using plat::sqltext::whereMarker;

// With no data set, or no field found under that name, the given name is used as it is.
QString resultName(const plat::Query *dataSet, const QString &fieldName) {
    const plat::Field *field = dataSet ? dataSet->findField(fieldName) : nullptr;
    return field ? field->fieldName() : fieldName;
}

QString sortField(const plat::Query *dataSet, const QString &fieldName) {
    return plat::sqltext::quoteIdentifier(resultName(dataSet, fieldName));
}

QString cutAtFirstMarker(const QString &text, const QString &orderBy) {
    const qsizetype marker = plat::sqltext::findMarker(
        text, orderByMarker, plat::sqltext::Occurrence::First, plat::sqltext::Scope::TopLevel);
    // Without a marker, the statement is wrapped by the dialect as a subquery, so the new ORDER BY
    // sorts its whole result.
    QString base = marker >= 0 ? text.left(marker) : plat::dialect::subquery(text);
    // The marker must start its own line; a base that already ends in a line break gets no second
    // one.
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('\n')))
        base += QLatin1Char('\n');
    return base + orderByMarker + QLatin1Char('\n') + orderBy;
}

QString toggledOrderBy(const QString &text, const QString &field) {
    const QString ascending =
        QStringLiteral("ORDER BY ") + field + QStringLiteral(" ASC /* ORDER ASC */");
    if (text.contains(ascending))
        return QStringLiteral("ORDER BY ") + field + QStringLiteral(" DESC /* ORDER DESC */");
    return ascending;
}

QStringList cutAtLastMarker(const QStringList &lines, const QString &orderBy, WhereLine where) {
    QStringList result = lines;
    const int marker = plat::sqltext::lastMarkerLine(result, orderByMarker);
    if (marker >= 0)
        result.remove(marker, result.size() - marker);
    // WhenNoOrderByMarker adds the WHERE marker only when no ORDER BY marker was cut; the other
    // choice adds it only when the original lines have no WHERE marker.
    const bool addWhere = where == WhereLine::WhenNoOrderByMarker
                              ? marker < 0
                              : plat::sqltext::lastMarkerLine(lines, whereMarker) < 0;
    if (addWhere)
        result << whereMarker;
    result << orderByMarker << orderBy;
    return result;
}

void reopen(plat::Query &dataSet, const QStringList &lines) {
    // The wait cursor lasts until the function returns, across the close, the new SQL and the
    // open.
    plat::WaitCursor hourglass;
    dataSet.close();
    // The query is closed first, so its SQL is changed while it is inactive.
    dataSet.setSql(lines);
    dataSet.open();
}

plat::Query *dataSetOf(const plat::GridColumn *column) {
    // A column whose parent is not a GridTableView has no query, and both sorts then do nothing.
    auto *view = column ? qobject_cast<plat::GridTableView *>(column->parent()) : nullptr;
    return view ? view->dataSet() : nullptr;
}

void sortByColumn(const plat::GridColumn *column, WhereLine where) {
    plat::Query *dataSet = dataSetOf(column);
    if (!dataSet)
        return;
    reopen(*dataSet,
           cutAtLastMarker(dataSet->sql(),
                           QStringLiteral("ORDER BY ") + sortField(dataSet, column->fieldName()),
                           where));
}

void sortAsMarked(const plat::GridColumn *column) {
    plat::Query *dataSet = dataSetOf(column);
    if (!dataSet)
        return;
    const QString direction = column->sortOrder() == plat::GridColumn::Sort::Descending
                                  ? QStringLiteral(" DESC")
                                  : QStringLiteral(" ASC");
    // The rebuilt text is split back into lines at each line break for the query.
    reopen(*dataSet, cutAtFirstMarker(dataSet->sqlText(),
                                      QStringLiteral("ORDER BY ") +
                                          sortField(dataSet, column->fieldName()) + direction)
                         .split(u'\n'));
}

} // namespace TitleSort
