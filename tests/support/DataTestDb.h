#pragma once

#include "TestDb.h"
#include "data/Database.h"
#include "data/PgConnection.h"
#include "data/Query.h"
#include "data/Trace.h"

#include <memory>

// A fresh product database holding the test's own tables (created by the
// admin and granted to the product role), with a Database named
// "Data_Base" attached to a product session on it, as the host hands it over
// (another name where a loaded library holds its own "Data_Base").
class DataTestDb {
public:
    explicit DataTestDb(const QString &prefix, const QStringList &setupSql = {},
                        const QString &databaseName = QStringLiteral("Data_Base"))
        : name(testdb::createDatabase(prefix)) {
        admin.reset(testdb::connectAdmin(name));
        for (const QString &sql : setupSql)
            testdb::exec(admin.get(), sql);
        session.reset(testdb::connect(name));
        database = std::make_unique<plat::Database>(databaseName);
        database->attach(plat::PgConnection::adopt(session.get()));
    }

    ~DataTestDb() {
        database.reset();
        session.reset();
        admin.reset();
        try {
            testdb::dropDatabase(name);
        } catch (...) {
            // A database left behind goes with the test cluster.
        }
    }

    // The text of one value as another session sees it.
    QString adminScalar(const QString &sql) { return testdb::scalar(admin.get(), sql); }

    QString name;
    testdb::Connection admin;
    testdb::Connection session;
    std::unique_ptr<plat::Database> database;
};

// Creates a table for the test and lets the product role use it.
inline QStringList testTable(const QString &name, const QString &columns,
                             const QStringList &rows = {}) {
    QStringList sql{QStringLiteral("CREATE TABLE public.%1 (%2)").arg(name, columns),
                    QStringLiteral("GRANT ALL ON public.%1 TO dorva_user").arg(name)};
    for (const QString &row : rows)
        sql << QStringLiteral("INSERT INTO public.%1 VALUES (%2)").arg(name, row);
    return sql;
}
