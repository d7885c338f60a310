#pragma once

// A supplier's BRC homologation as the quotation sheet tags its column
// (the panel's "Tag", which the requisition picker and the participant
// search check): the id of the homologation in force, 0 when the latest is
// not in force ("VIGENTE") or none exists, -1 without a supplier. Free of
// windows.

#include <QStringList>

namespace plat {
class Database;
class Query;
} // namespace plat

namespace homologation {

// The supplier's (:codigo_fornecedor) homologations, the latest first: the
// text of the sheet's Q_FornecedorHomologBRC.
QStringList supplierSql();

// The tag of supplier from latest, a supplierSql() query opened for it
// (not read without a supplier).
int tag(double supplier, const plat::Query &latest);

// The supplier's tag, read now into query (a supplierSql() query).
int read(plat::Query &query, double supplier);

} // namespace homologation
