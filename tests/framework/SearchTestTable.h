#pragma once

// The small tables the search and filter dialogs are tried on: made in the
// test schema and readable by the application's user.

#include "LibraryFixture.h"
#include "TestDb.h"
#include "data/Query.h"

#include <QList>

inline void createSearchTable(LibraryFixture &lib, const QString &table, const QString &columns,
                              const QString &rows) {
    testdb::exec(lib.admin(), "create table dorva." + table + " (" + columns + ")");
    testdb::exec(lib.admin(), "insert into dorva." + table + " values " + rows);
    testdb::exec(lib.admin(), "grant select on dorva." + table + " to dorva_user");
}

// The table both filter dialogs work on: a null date and a quote in a name.
inline void createFilterTable(LibraryFixture &lib) {
    createSearchTable(
        lib, "tst_filtro", "codigo numeric(5), nome varchar(40), data timestamp(0)",
        "(1, 'Alfa', '2024-12-31'), (2, 'D''Ávila', '2024-01-10'), (3, 'Beta', null)");
}

// The codigo column of every row, in the query's order; none while closed.
inline QList<int> codes(plat::Query &query) {
    QList<int> result;
    if (!query.isActive())
        return result;
    const int field = query.fieldByName("codigo").index();
    for (int row = 0; row < query.recordCount(); ++row)
        result << query.valueAt(row, field).toInt();
    return result;
}

inline QList<int> codes(plat::Query *query) {
    return codes(*query);
}
