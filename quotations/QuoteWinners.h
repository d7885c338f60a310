#pragma once

// The winners of a quotation: obtaining them through the database package
// (DORVA_MAT.PKG_COTACAO_COMPRA.APURAR_VENCEDOR) once every participant's
// quote is closed, with the client's checks before it and the BRC rule
// after it, cancelling them, changing the winner of one material and, where
// the company allows it, several winners per material.
//
// The database's side reads and writes on a database and the comparison
// rows and returns the refusals the sheet shows, so it works without the
// window. Obtaining and cancelling run in one transaction that first locks
// the quotation and re-reads what another buyer may have changed meanwhile
// (a quote reopened, the winners obtained), so two buyers on one process
// act one after the other.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QuotationSheetView;

namespace plat {
class Database;
class Query;
} // namespace plat

namespace winners {

// ---- Texts and decisions without the database.

// "Os participantes (...) ainda não encerraram a cotação !" with the names
// joined by "; " and their letters a to z in upper case (accented letters
// as they stand); empty without names.
QString openQuotesRefusal(const QStringList &names);
// The winners were obtained, or cancelled, by another user since the sheet
// showed the other state.
QString obtainedByAnother();
QString cancelledByAnother();
// The refusal when the stored state (a winner or not) and the winner
// button's caption disagree; empty when they agree.
QString staleCaptionRefusal(bool storedWinner, const QString &caption);

// The names (razao_social_fornecedor) of the headers whose quote is open
// (ENCERRADA 0 or null), in the order given; headers without a row count
// as no participant.
QStringList openQuotes(const QList<plat::Query *> &headers);

// Participant n may become the winner of the comparison's current material
// only with a total (VALOR_TOTAL_n) above 0: the refusal, or empty.
QString changeRefusal(plat::Query &comparison, int n);
// The company allows several winners per material
// (PERMITE_VARIOS_VENCEDORES = 1 in the materials parameters' row).
bool allowsSeveral(const plat::Query *parameters);
// The company follows the BRC rule (UTILIZA_NORMATIVA_BRC = 1).
bool followsBrc(const plat::Query *parameters);

// The BRC rule over the rebuilt comparison: where the rule applies and the
// process has tracked items, the first tracked material without a winner
// (VENCEDOR <= 0) is refused, named by code and name; empty otherwise. The
// comparison is left on its first row when walked.
QString brcRefusal(plat::Query &comparison, bool brcRule, int trackedItems);

// ---- The database's side.

// Whether the quotation (:id_cotacao_compra) has a winning item: the text of
// the sheet's Q_ExisteVencedor.
QStringList existsSql();
// The company's bands of the minimum number of participants
// (:ID_PARAMETRO_MATERIAIS): the text of the sheet's
// Q_Parametro_Cotacao_Participante.
QStringList bandsSql();
// Reopens such a query for the quotation; true when it found a winner.
bool reopenExists(plat::Query &exists, const QVariant &quotation);

// What obtaining refuses before it asks anything of the database's
// package, read in one round trip.
struct ObtainChecks {
    // A material none of the participants priced (its totals sum to 0; a
    // null sum is no refusal).
    QString unpriced;
    // The band of the highest participant total asks more participants
    // with a total than the quotation has.
    QString tooFewParticipants;
};
// bands is the sheet's Q_Parametro_Cotacao_Participante, reopened for the
// company's parameters (materialsParameter) in the same round trip; the
// participant count applies only when the company has bands.
ObtainChecks checkBeforeObtaining(plat::Database &db, const QVariant &quotation,
                                  const QVariant &materialsParameter, plat::Query &bands);

// What obtaining hands to the package and the rule after it.
struct Obtaining {
    QVariant quotation; // ID_COTACAO_COMPRA
    QDate base;         // the process's opening date
    QString converter;  // "S" when the participants quote in several currencies
    bool brcRule = false;
    int trackedItems = -1;
};
// Obtains the winners in one transaction (its own when none is active):
// locks the quotation, refuses (by throwing the sheet's text) open quotes
// and winners another session obtained meanwhile, runs APURAR_VENCEDOR,
// then rebuild() so that comparison shows the new winners, then the BRC
// rule over it, and commits. On any failure nothing is kept, rebuild() runs
// again outside the transaction (its own errors reported, not thrown) and
// the failure is rethrown.
void obtain(plat::Database &db, const Obtaining &obtaining, plat::Query &comparison,
            const std::function<void()> &rebuild);
// Removes every winner of the quotation (CANCELAR_APURACAO_VENCEDOR) and
// rebuilds the comparison, in one transaction, as obtain() does.
void cancel(plat::Database &db, const QVariant &quotation, const std::function<void()> &rebuild);

// ---- The sheet's side: the handlers of the quotation detail.

// The open quotes as the sheet's columns show them, in column order.
QStringList openQuotes(const QuotationSheetView &sheet);
// The buttons of the states winners obtained (true) and no winner.
void showState(QuotationSheetView &sheet, bool obtained);
// "Obter Vencedor" / "Limpar Vencedor": the caption compared with the
// database, then obtaining or cancelling after asking; the supplier grids
// refreshed unless a refusal ended it.
void obtainOrCancel(QuotationSheetView &sheet);
// "Alterar Vencedor" of column n: the justification dialog in winner mode
// for participant n and the current material.
void changeWinner(QuotationSheetView &sheet, int n);
// "Adicionar Vencedor": the winners dialog of the current material, where
// the company allows several winners.
void addOrRemoveWinners(QuotationSheetView &sheet);
// The justification of an offered quantity that differs from the requested
// one, for the participant's header (quantity mode).
void askQuantityJustification(QuotationSheetView &sheet, plat::Query &header);

} // namespace winners
