/*
 * Turns a supplier's homologations, newest first, into its column's tag: read reopens the given
 * query for the supplier's code and passes it to tag, which judges only the row the query stands
 * on, the latest just after open.
 */
#include "SupplierHomologation.h"

#include "data/Field.h"
#include "data/Query.h"
#include "data/RowValues.h"

namespace homologation {

namespace {

const char *const SupplierHomologationSql = R"SQL(SELECT *
  FROM DORVA_MAT.V_BRC_HOMOLOG_FORNCEDOR
 WHERE CODIGO_FORNECEDOR = :codigo_fornecedor
 ORDER BY DATA_FINAL DESC)SQL";

} // namespace

QStringList supplierSql() {
    return QString::fromUtf8(SupplierHomologationSql).split(u'\n');
}

int tag(double supplier, const plat::Query &latest) {
    if (supplier <= 0)
        return -1;
    if (!plat::rows::hasRows(&latest))
        return 0;
    const plat::Field *state = latest.findField(QStringLiteral("DESCRICAO_SITUACAO"));
    // A missing state column or any state other than VIGENTE, compared after upper-casing, gives 0
    // even when an id exists.
    if (!state || state->asString().toUpper() != QStringLiteral("VIGENTE"))
        return 0;
    const plat::Field *id = latest.findField(QStringLiteral("ID_HOMOLOG_FORNECEDOR"));
    return id ? id->asInteger() : 0;
}

int read(plat::Query &query, double supplier) {
    if (supplier <= 0)
        return -1;
    query.close();
    query.paramByName(QStringLiteral("codigo_fornecedor")).setValue(supplier);
    query.open();
    return tag(supplier, query);
}

} // namespace homologation
