#pragma once

// Who takes part in a quotation and what it quotes, on the database's side
// and on the sheet's: adding a supplier as a participant with its default
// terms and its quote rows, removing a participant, removing a requisition
// from the process, and the BRC homologation checks the dialogs share.
//
// Every change here is one transaction on "Data_Base" that first locks the
// quotation (DORVA_MAT.PKG_COTACAO_COMPRA.TRAVA_COTACAO, which also refuses
// a process with purchase orders) and re-reads what another buyer may have
// changed meanwhile, so two buyers acting on one quotation act one after
// the other and never on a state the first one left behind.

#include <QString>
#include <QVariant>

class QuotationSheetView;

namespace plat {
class Database;
class Query;
} // namespace plat

namespace participants {

// The quote-row generation of DORVA_MAT.PKG_COTACAO_COMPRA_MATERIAL
// (:id_cotacao_compra, :tipo 'F' with a participant's id or 'M' with a
// material code, :chave): the text of the sheet's Q_GeraCotacao.
QStringList generationSql();

// The one row of a homologation (:id_homolog_fornecedor) for a material
// type (:id_tipo_material_brc): the supplier's CODIGO_FORNECEDOR and
// RAZAO_SOCIAL and ID_HOMOLOG_FORNEC_MATERIAL, null when the homologation
// does not cover the type: the text of the sheet's Q_TipoMaterialHomologBRC.
QStringList homologatedTypeSql();

// ---- The database's side, testable without a window.

// What adding a supplier left behind.
struct Added {
    bool inserted = false;       // false: the supplier took part already
    int ordem = 0;               // its number (its column)
    double id = 0;               // ID_COTACAO_COMPRA_FORNECEDOR
    bool contractPriced = false; // the material's quote row carries a contract price
};

// Adds the supplier as the quotation's next participant, in one
// transaction: its number taken under the quotation's lock (so that two
// buyers adding at once number 1..N without a gap or a twin), its id from
// DORVA_MAT.SQ_COTACAO_COMPRA_FORNECEDOR, the supplier block (default terms
// from its latest valid proposal, overridden by its earliest-expiring valid
// contract of the company for the material; the proposal's payment forms
// copied), its quote rows for every material of the process, and, under a
// contract, the material's row priced from the contract item with the
// sheet's own item total (pricing::storedItemTotal), so the sheet and the
// stored total agree. A failure leaves nothing of it; inside a caller's
// transaction the caller's end decides for it.
Added insertSupplier(const QVariant &quotation, const QVariant &company, double material,
                     double supplier);

// The supplier was added to the quotation by another buyer meanwhile.
QString alreadyAdded(double supplier);

// The refusals of a change made on a quotation another buyer changed
// meanwhile (the sheet's own wording); empty when the change may go on.
QString closedByAnotherUser();

// Locks the quotation on db until the transaction ends (refusing, as the
// lock does, a process with purchase orders) and answers the refusal of a
// change to its requisitions: winners obtained, or every participant's
// quote closed, since the sheet read it. Empty when the change may go on.
QString lockForRequisitions(plat::Database &db, const QVariant &quotation);

// Removes participant `participant` (its ID_COTACAO_COMPRA_FORNECEDOR) of
// the quotation, with its quote rows and payment forms, and numbers the
// others 1..N-1 in their order, in one transaction. Refused, with nothing
// changed, when the quotation has winners or the participant's quote was
// closed meanwhile: the refusal's text is returned (empty on success).
QString removeParticipant(const QVariant &quotation, const QVariant &participant);

// Takes requisition (year, number) out of the process in one transaction
// and brings the material's stored requested quantity in line with the
// requisitions left. Refused as below.
QString unlinkRequisition(const QVariant &quotation, const QVariant &year, const QVariant &number,
                          double material);

// Takes the material's requisitions out of the process and deletes every
// participant's quote row of it, in one transaction. Refused, with nothing
// changed, when the quotation has winners or every participant's quote is
// closed (the state in which the sheet offers no requisition removal).
QString removeMaterial(const QVariant &quotation, double material);

// ---- The sheet's side: the handlers of the quotation detail.

// "Incluir Participante": the participant search over the sheet, then the
// headers, the freight, the comparison and the winner button as the
// database now holds them, also when the search ended with an error.
void addParticipants(QuotationSheetView &sheet);

// One supplier into the open process (the dialogs' InsereFornecedor, the
// one insert of both the participant search and the requisition picker's
// contract suppliers): the database's side above, then the process record
// saved when being edited (not inside a caller's transaction). Column n is
// built when the caller shows the sheet again (rebuildWithHeaders,
// rebuildComparison).
void insertSupplier(QuotationSheetView &sheet, double material, double supplier);

// "btnExcluiFornecedor_n": asks, removes participant n under the overlay and
// shows the sheet again.
void removeParticipant(QuotationSheetView &sheet, int n);

// "Excluir Solicitação": the requisition of the current material (chosen
// from a list when it has several in the process) or the material itself,
// then every participant's total recomputed and the headers reopened.
void removeRequisition(QuotationSheetView &sheet);

// The material's code of the comparison's current row; null without one.
QVariant currentMaterial(const QuotationSheetView &sheet);
// Puts the comparison back on the material (found by its code after a
// rebuild); false when it is no longer there.
bool locateMaterial(QuotationSheetView &sheet, const QVariant &material);

} // namespace participants
