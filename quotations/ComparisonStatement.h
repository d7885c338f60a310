#pragma once

// The quotation detail's comparison statement (Q_Material) and the names
// of its fields: one row per material of a purchase process, with the
// quote of every participant side by side in fields suffixed "_" and the
// participant's number (its ORDEM, 1 to N, written without leading
// zeros: VALOR_TOTAL_3, VALOR_TOTAL_12).

#include <QString>
#include <QStringList>

namespace plat {
class Query;
} // namespace plat

namespace comparison {

// A participant's field: the stem, "_" and n ("VALOR_UNITARIO", 3 gives
// "VALOR_UNITARIO_3").
QString field(const QString &stem, int n);

// The participant's number of a field of the statement; 0 for a field of
// the material itself ("VALOR_TOTAL_12" gives 12, "MENOR_VALOR" 0).
int participantOf(const QString &fieldName);

// The stems of each participant's fields, in the order the statement
// selects them.
const QStringList &participantStems();

// The stems a participant's closed quote makes read-only (when its
// ENCERRADA is not 0) and the open one editable.
const QStringList &closedReadOnlyStems();

// The stems written back to the participant's quote row, with the column
// each one is written to; the row's CODIGO_UNIDADE_MEDIDA goes along.
struct WrittenField {
    QString stem;
    QString column;
};
const QList<WrittenField> &writtenFields();

// The quote rows' table, where writtenFields() go.
QString quoteRowTable();
// Each participant's field of writtenFields() in the open comparison names
// its column of the quote rows as the one it is written to
// (Field::setSourceColumn), so that its cell takes only what that column
// holds.
void declareWrittenColumns(plat::Query &q);

// The statement for N participants, as lines. Parameters: :ano_processo
// and :numero_processo (the process), and only when N > 0 :data_base (its
// opening date, for the currencies' values) and :converter ('N' when every
// participant quotes in one currency, so totals are compared as they
// stand; 'S' to compare them converted into the national currency).
QStringList statement(int participants);

// Writes one participant's quote of one material: the columns of
// writtenFields() and CODIGO_UNIDADE_MEDIDA from ":NAME" parameters
// (":VALOR_UNITARIO" ...), for :ID_COTACAO_COMPRA_FORNECEDOR and
// :CODIGO_MATERIAL, only where the row still holds what the sheet loaded:
// each ":OLD_NAME", compared as the statement reads the column (a null
// number as 0, the tax type as its sign). A row
// changed meanwhile (a price the supplier typed on the web) changes nothing.
QStringList itemUpdate();

} // namespace comparison
