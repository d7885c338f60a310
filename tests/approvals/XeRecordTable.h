#pragma once

// A table of the test database and a list query over it on the library's
// connection, as the library's list windows hand it to their editors:
// cached updates written through the update table its fields' marks make.

#include "AlcaplugFixture.h"
#include "C_Global_FormXE.h"
#include "data/Query.h"
#include "dbcontrols/DataSource.h"

inline void createXeRecordTable(AlcaplugFixture &lib) {
    lib.exec("CREATE TABLE dorva_ger.teste_registro ("
             " id numeric(6) PRIMARY KEY,"
             " nome varchar(30) NOT NULL CHECK (nome <> 'RECUSADO'),"
             " obs varchar(30))");
    lib.exec("GRANT SELECT, INSERT, UPDATE, DELETE ON dorva_ger.teste_registro TO dorva_user");
    lib.exec("INSERT INTO dorva_ger.teste_registro VALUES "
             "(1, 'ANA', 'a'), (2, 'BRUNO', 'b'), (3, 'CARLA', 'c')");
}

inline QString xeRecordRows(AlcaplugFixture &lib) {
    return lib.scalar("SELECT string_agg(id || ':' || nome || ':' || coalesce(obs, '-'), ' ' "
                      "ORDER BY id) FROM dorva_ger.teste_registro");
}

inline void setXeRights(AlcaplugFixture &lib, const QString &user, bool noInsert, bool noUpdate,
                        bool noDelete) {
    lib.exec("UPDATE dorva.direito_usuario SET no_insert = $1, no_update = $2, no_delete = $3 "
             "WHERE usuario = $4",
             {noInsert ? "1" : "0", noUpdate ? "1" : "0", noDelete ? "1" : "0", user});
}

// The list's query: the table's columns and a computed one, written by key.
struct XeRecordList {
    plat::Query query;
    TUpdateTableXE *update;
    plat::DataSource source{&query};

    explicit XeRecordList(TCF_Global_FormXE &form) {
        query.setObjectName("MainTable");
        query.setDatabase(Global_Library->DBXConnection);
        query.setCachedUpdates(true);
        update = new TUpdateTableXE(&query, "DORVA_GER.TESTE_REGISTRO");
        query.sql() = {"SELECT t.id, t.nome, t.obs, upper(t.obs) AS obs_maiuscula",
                       "  FROM dorva_ger.teste_registro t", " ORDER BY t.id"};
        query.beforePost = [](plat::Query &q) {
            if (q.fieldByName("id").isNull())
                q.fieldByName("id").setValue(q.recordCount() + 100);
        };
        query.open();
        form.SetFlagKey(query, {"ID"});
        form.SetFlagField(query, {"OBS_MAIUSCULA"}, {});
    }
};
