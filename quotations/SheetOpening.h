#pragma once

// What the quotation sheet reads of its process when it opens or refreshes,
// before it builds anything: the buyer's right to extend terms after the
// winners, whether the participants' currencies convert, the company's
// purchasing parameters and data, the participant count, the process's
// orders and winners; and the comparison statement those give. Free of
// windows: it reads on a database into the sheet's own queries (which
// other screens then read) and returns the counts the sheet builds on.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace plat {
class Database;
class Query;
} // namespace plat

namespace sheetopening {

// The process the sheet shows, as its record holds it.
struct Process {
    QVariant year;      // ANO_PROCESSO
    QVariant number;    // NUMERO_PROCESSO
    QVariant quotation; // ID_COTACAO_COMPRA
    QVariant company;   // CODIGO_EMPRESA
    QDate opening;      // DATA_ABERTURA
};

// The statements of the sheet's queries.
// Q_TotalFornecedores: TOTAL_FORNECEDOR of (:ano_processo, :numero_processo).
QStringList participantCountSql();
// Q_VerificaConversao: CONVERTER 'S' when the quotation's
// (:id_cotacao_compra) participants quote in more than one currency.
QStringList conversionSql();
// Q_Parametros: the company's (:CODIGO_EMPRESA) purchasing parameters.
QStringList parametersSql();
// Q_Dados_Empresa: the company's (:CODIGO_EMPRESA) mail settings and
// texts, with the connected user as the buyer.
QStringList companyDataSql();

// The sheet's queries the opening reads into, left open on what they read
// (the count closed again).
struct Queries {
    plat::Query &count;      // participantCountSql()
    plat::Query &conversion; // conversionSql()
    plat::Query &parameters; // parametersSql()
    plat::Query &orders;     // purchaseclosing::ordersSql()
    plat::Query &winners;    // winners::existsSql()
    plat::Query &company;    // companyDataSql()
};

struct State {
    // PERMITE_PRORROGAR_ENTR_VENC of the user; 0 when the user has none.
    int extendTerms = 0;
    int participants = 0;
};
// Everything in one round trip, for the user (a database user name).
State readState(plat::Database &db, const Queries &queries, const Process &process,
                const QString &user);

// What a refresh reads again, as the database holds it now (a currency
// changed since the opening counts), in one round trip.
struct Shape {
    int participants = 0;
    QVariant converter; // CONVERTER as read
};
Shape readShape(plat::Database &db, plat::Query &count, plat::Query &conversion,
                const Process &process);

// The participant count alone.
int participantCount(plat::Query &count, const Process &process);

// The comparison (Q_Material, rows) closed and set for participants
// columns on the process; with participants, their totals convert at the
// opening date when converter is 'S' ('N' when null).
void prepareComparison(plat::Query &rows, int participants, const Process &process,
                       const QVariant &converter);

} // namespace sheetopening
