#pragma once

// The statements of the participant search and their rewrites, free of
// windows: the two lists ("Sugeridos", the suppliers registered for the
// process's materials or their family and group, and "Todos", every other
// one), each searched by a field and an operator chosen from fixed lists
// and sorted by a clicked title. Only the fixed lists' texts are ever
// spliced into a statement; the searched text is always the bound
// parameter pParametro.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace suppliersearch {

// The field list ("Fornecedor", "Razão Social", "Nome Fantasia", "CNPJ")
// and the operator list ("Contendo", "Iniciado", "Finalizado", "=", "<",
// "<=", ">", ">=", "<>").
const QStringList &fields();
const QStringList &operators();
// The field each list starts at ("Razão Social") and its operator
// ("Contendo").
inline constexpr int DefaultField = 1;
inline constexpr int DefaultOperator = 0;
// The field whose search compares digits.
inline constexpr int CnpjField = 3;

// The two lists' statements, with their marker lines; parameters
// :id_cotacao_compra, :ano_processo and :numero_processo.
QStringList suggestedSql();
QStringList othersSql();

// The comparison of an operator with the value text: "Contendo" LIKE
// ('%'|| v ||'%'), "Iniciado" LIKE ( v ||'%'), "Finalizado" LIKE ('%'|| v ),
// any other "op v".
QString predicate(const QString &op, const QString &value);
// The characters '0' to '9' of the text alone.
QString digitsOnly(const QString &text);

// The value bound for a typed text: upper case, digits alone for the CNPJ
// field. An empty text is bound empty for the LIKE operators (every row
// with a value matches) and as null for the comparisons (none matches), as
// the product's database reads an empty text.
QVariant searchValue(int field, int op, const QString &text);

// The statement with its search section (from the last line holding the
// WHERE marker up to, not including, the last line holding the ORDER BY
// marker) replaced by the WHERE marker and the condition of field and
// operator (positions in the fixed lists): in "Sugeridos" on the derived
// table's column, in "Todos" on the supplier's column inside the derived
// table (the line then closes it, with its name). Both compare in upper case, and the CNPJ
// by its digits. Out-of-range positions throw.
QStringList withSuggestedSearch(const QStringList &statement, int field, int op);
QStringList withOthersSearch(const QStringList &statement, int field, int op);

// The statement from its last ORDER BY marker line on replaced by the
// marker and the order by the field (its name quoted).
QStringList orderedBy(const QStringList &statement, const QString &fieldName);

} // namespace suppliersearch
