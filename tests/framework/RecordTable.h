/*
 * Builds the product table and a table whose rows refer to it in the test schema, refills both
 * before each test and reads the product rows back as one string. setRights writes the insert,
 * update and delete rights of the COMPRADOR user. RecordList pairs a cached-update query over the
 * product table with its insert, modify and delete statements and a data source. The suites create
 * the tables once, reset them in each init, and only then build a RecordList, so that its open
 * reads the three fresh rows.
 */
#pragma once

// A product table of the test database and the list query over it, set up
// as the list windows hand it to their record editors: cached updates
// through an update object, shown through a data source.

#include "LibraryFixture.h"
#include "TestDb.h"
#include "U_DORVA.h"
#include "data/Query.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DataSource.h"

#include <memory>

inline void createRecordTable(LibraryFixture &lib) {
    // The CHECK lets a test make the server refuse a save by typing RECUSADO into nome.
    testdb::exec(lib.admin(), "CREATE TABLE dorva.teste_registro ("
                              " id numeric(6) PRIMARY KEY,"
                              " nome varchar(30) NOT NULL CHECK (nome <> 'RECUSADO'),"
                              " obs varchar(30))");
    // A row that refers to another cannot be deleted.
    testdb::exec(lib.admin(), "CREATE TABLE dorva.teste_referencia ("
                              " id numeric(6) REFERENCES dorva.teste_registro)");
    testdb::exec(lib.admin(), "GRANT SELECT, INSERT, UPDATE, DELETE ON dorva.teste_registro, "
                              "dorva.teste_referencia TO dorva_user");
}

inline void resetRecordTable(LibraryFixture &lib) {
    // The referring rows go first: emptying the product table while a reference to row 3 remains
    // would fail on the foreign key.
    testdb::exec(lib.admin(), "DELETE FROM dorva.teste_referencia");
    testdb::exec(lib.admin(), "DELETE FROM dorva.teste_registro");
    testdb::exec(lib.admin(), "INSERT INTO dorva.teste_registro VALUES "
                              "(1, 'ANA', 'a'), (2, 'BRUNO', 'b'), (3, 'CARLA', 'c')");
    // Row 3 is referenced, so the server refuses to delete it, while rows 1 and 2 can go.
    testdb::exec(lib.admin(), "INSERT INTO dorva.teste_referencia VALUES (3)");
}

// Gives rows ordered by id, for example "1:ANA:a 2:BRUNO:b 3:CARLA:c"; a null obs shows as "-", so
// a new row saved without obs reads "104:DORA:-".
inline QString recordRows(LibraryFixture &lib) {
    return testdb::scalar(lib.admin(), "SELECT string_agg(id || ':' || nome || ':' || "
                                       "coalesce(obs, '-'), ' ' ORDER BY id) "
                                       "FROM dorva.teste_registro");
}

inline void setRights(LibraryFixture &lib, bool noInsert, bool noUpdate, bool noDelete) {
    // Each flag is passed as "1" or "0"; setRights(lib, false, true, false), for instance, stores
    // no_update = 1 and leaves insert and delete allowed.
    testdb::exec(lib.admin(),
                 "UPDATE dorva.direito_usuario SET no_insert = $1, no_update = $2, "
                 "no_delete = $3 WHERE usuario = 'COMPRADOR'",
                 {noInsert ? "1" : "0", noUpdate ? "1" : "0", noDelete ? "1" : "0"});
}

struct RecordList {
    plat::Query query;
    plat::UpdateSQL update;
    // source is built from &query, which works because members are built in declaration order and
    // query is declared first.
    plat::DataSource source{&query};

    RecordList() {
        query.setObjectName("Q_Maintable");
        query.setDatabaseName(DATA_BASE);
        query.setCachedUpdates(true);
        query.setUpdateObject(&update);
        // The two comment lines are the WHERE and ORDER BY markers that title sorting and the
        // filters look for, so the list windows' tests see a marked statement.
        query.sql() = {"SELECT id, nome, obs FROM dorva.teste_registro", "/* Clausula WHERE */",
                       "/* Clausula ORDER BY */", "ORDER BY id"};
        update.insertSQL() = {"INSERT INTO dorva.teste_registro (id, nome, obs)",
                              "VALUES (:id, :nome, :obs)"};
        // :OLD_id binds the key as it was read, so the UPDATE finds the row even if the edited
        // record's id changed.
        update.modifySQL() = {"UPDATE dorva.teste_registro SET nome = :nome, obs = :obs",
                              "WHERE id = :OLD_id"};
        update.deleteSQL() = {"DELETE FROM dorva.teste_registro WHERE id = :OLD_id"};
        // The key comes at saving, as a sequence would give it.
        query.beforePost = [](plat::Query &q) {
            // With the three reset rows plus the one being inserted, recordCount is 4 and the key
            // becomes 104; a second entry in the same editor gets 105.
            if (q.fieldByName("id").isNull())
                q.fieldByName("id").setValue(q.recordCount() + 100);
        };
    }
};
