#pragma once

#include <QString>
#include <QStringList>

namespace plat {
class GridColumn;
class Query;
} // namespace plat

// The rewrites behind a click on a column title: the statement's sort is
// cut at the ORDER BY marker line (plat::sqltext::orderByMarker) and a new
// ORDER BY on the clicked field follows the marker. Field names are written
// as quoted identifiers.
namespace TitleSort {

// The dataset's own spelling of a field (the server's result columns come
// back lower case where a grid spells them upper case); the name as given
// when the dataset has no such field.
QString resultName(const plat::Query *dataSet, const QString &fieldName);
// That name as a quoted identifier, the field a title sorts by.
QString sortField(const plat::Query *dataSet, const QString &fieldName);

// The first generation: the text from the statement's first ORDER BY
// marker on (one outside its subqueries: a filter that wrapped the
// statement keeps the inner statement's markers) is replaced by the marker
// and orderBy; a text without the marker is wrapped once as a subquery
// first.
QString cutAtFirstMarker(const QString &text, const QString &orderBy);

// The ORDER BY of a first-generation title click on field: ascending,
// descending when the text is already sorted ascending by it.
QString toggledOrderBy(const QString &text, const QString &field);

// When the WHERE marker line is added in front of a fifth-generation sort.
enum class WhereLine { WhenTextHasNone, WhenNoOrderByMarker };

// The fifth generation: the last line holding the ORDER BY marker and
// every line after it are replaced by the marker and orderBy. Only markers
// of the statement itself count, not those inside its subqueries.
QStringList cutAtLastMarker(const QStringList &lines, const QString &orderBy, WhereLine where);

// Sets the new text and reopens the dataset with its parameters as they
// were, under the hourglass.
void reopen(plat::Query &dataSet, const QStringList &lines);

// The dataset of the grid view that holds column; null when none.
plat::Query *dataSetOf(const plat::GridColumn *column);

// A fifth-generation title click: the column's dataset sorted by its field.
void sortByColumn(const plat::GridColumn *column, WhereLine where);

// A grid that sorts itself on a title click, as the table views do: the
// column's dataset sorted by its field in the direction the view marks on
// the column, cut and wrapped as in the first generation.
void sortAsMarked(const plat::GridColumn *column);

} // namespace TitleSort
