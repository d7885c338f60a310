#include "TitleSort.h"

#include "data/Query.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/WaitCursor.h"

namespace TitleSort {

QString quotedField(const QString &name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString cutAtFirstMarker(const QString &text, const QString &orderBy) {
    const qsizetype marker = text.indexOf(OrderByMarker);
    // A subquery in FROM needs an alias.
    const QString base = marker >= 0 ? text.left(marker)
                                     : QStringLiteral("SELECT * FROM (") + text +
                                           QStringLiteral(") X") + QLatin1Char('\n');
    QString result = base;
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('\n')))
        result += QLatin1Char('\n');
    return result + OrderByMarker + QLatin1Char('\n') + orderBy;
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
    qsizetype marker = -1;
    for (qsizetype i = result.size() - 1; i >= 0 && marker < 0; --i)
        if (result.at(i).contains(OrderByMarker))
            marker = i;
    if (marker >= 0)
        result.erase(result.begin() + marker, result.end());
    const bool addWhere = where == WhereLine::WhenNoOrderByMarker
                              ? marker < 0
                              : !lines.join(QLatin1Char('\n')).contains(WhereMarker);
    if (addWhere)
        result << WhereMarker;
    result << OrderByMarker << orderBy;
    return result;
}

void reopen(plat::Query &dataSet, const QStringList &lines) {
    plat::WaitCursor hourglass;
    dataSet.close();
    dataSet.setSql(lines);
    dataSet.open();
}

plat::Query *dataSetOf(const plat::GridColumn *column) {
    auto *view = column ? qobject_cast<plat::GridTableView *>(column->parent()) : nullptr;
    return view ? view->dataSet() : nullptr;
}

void sortByColumn(const plat::GridColumn *column, WhereLine where) {
    plat::Query *dataSet = dataSetOf(column);
    if (!dataSet)
        return;
    reopen(*dataSet,
           cutAtLastMarker(dataSet->sql(),
                           QStringLiteral("ORDER BY ") + quotedField(column->fieldName()), where));
}

} // namespace TitleSort
