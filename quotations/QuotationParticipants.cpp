/*
 * Keeps the suppliers and requisitions that take part in a purchase quotation. The functions that
 * work on the database each open their own transaction scope and lock the quotation with
 * TRAVA_COTACAO before doing anything else, so two buyers changing the same quotation take turns.
 * Once the lock is held they read the state, return a refusal message when another buyer has
 * already chosen winners or closed quotes, and otherwise insert, delete or unlink rows; an empty
 * string means the change went ahead. The sheet-side functions wrap those calls with saving,
 * confirmation and an overlay, then rebuild the sheet from the database through showAgain and
 * return the comparison to the material it showed.
 */
#include "QuotationParticipants.h"

#include "C_PesquisaGlobal2.h"
#include "ComparisonStatement.h"
#include "ItemPricing.h"
#include "QuotationSheetView.h"
#include "QuoteWinners.h"
#include "SupplierColumn.h"
#include "U_DORVA.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "data/ValueText.h"
#include "windows/MessageBox.h"
#include "windows/Panel.h"

namespace participants {

namespace {

// The sequence a new participant's id is drawn from.
const QString ParticipantSequence = QStringLiteral("DORVA_MAT.SQ_COTACAO_COMPRA_FORNECEDOR");

// Builds the quotation's quote rows for one key. The tipo "F" with a participant id is used by
// insertSupplier, and the tipo "M" with a material code by unlinkRequisition. generationSql hands
// the same text to other code.
const char *const GenerationSql = R"SQL(SELECT PKG_COTACAO_COMPRA_MATERIAL.GERA_COTACAO_MATERIAL(
         :id_cotacao_compra, :tipo, :chave))SQL";

// Gives the supplier's code and name for one homologation. The subselect adds the
// homologation-material id for one material type and is null when the supplier has no homologation
// for that type. The join yields no row at all when the homologation's supplier is missing from
// FORNECEDOR.
const char *const HomologatedTypeSql = R"SQL(SELECT F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL,
       (SELECT HM.ID_HOMOLOG_FORNEC_MATERIAL
          FROM DORVA_MAT.BRC_HOMOLOG_FORNEC_MATERIAL HM
         WHERE HM.ID_HOMOLOG_FORNECEDOR = H.ID_HOMOLOG_FORNECEDOR
           AND HM.ID_TIPO_MATERIAL_BRC = :id_tipo_material_brc) ID_HOMOLOG_FORNEC_MATERIAL
  FROM DORVA_MAT.V_BRC_HOMOLOG_FORNCEDOR H
  JOIN DORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = H.CODIGO_FORNECEDOR
 WHERE H.ID_HOMOLOG_FORNECEDOR = :id_homolog_fornecedor)SQL";

// The quotation's lock, its refusal of a process with orders, and the
// state another buyer may have changed: winners, and the quotes closed of
// all participants (or of one).
const char *const LockSql = R"SQL(SELECT PKG_COTACAO_COMPRA.TRAVA_COTACAO(:id_cotacao_compra))SQL";
// Returns one row from DUAL with four counts. PARTICIPANT_CLOSED is the MAX over at most the one
// participant row, so it is null when no participant id is bound or none matches. lockAndRead
// compares it with 1, so only a participant with ENCERRADA = 1 counts as closed.
const char *const StateSql = R"SQL(SELECT
       (SELECT COUNT(*) FROM DORVA_MAT.COTACAO_COMPRA_MATERIAL CM
          JOIN DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
            ON CF.ID_COTACAO_COMPRA_FORNECEDOR = CM.ID_COTACAO_COMPRA_FORNECEDOR
         WHERE CF.ID_COTACAO_COMPRA = :id_cotacao_compra AND CM.VENCEDOR = 1) WINNERS,
       (SELECT COUNT(*) FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
         WHERE CF.ID_COTACAO_COMPRA = :id_cotacao_compra) PARTICIPANTS,
       (SELECT COUNT(*) FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
         WHERE CF.ID_COTACAO_COMPRA = :id_cotacao_compra AND CF.ENCERRADA = 1) CLOSED,
       (SELECT MAX(CF.ENCERRADA) FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
         WHERE CF.ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor) PARTICIPANT_CLOSED
  FROM DUAL)SQL";

// Gives one past the highest ORDEM, or 1 for a quotation with no participants, because NVL turns
// the null MAX into 0. For example, orders 1, 2 and 4 give 5: gaps are not filled.
const char *const NextOrdemSql = R"SQL(SELECT NVL(MAX(ORDEM), 0) + 1 ORDEM
  FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR
 WHERE ID_COTACAO_COMPRA = :id_cotacao_compra)SQL";

// The supplier block: default terms, the participant row and its payment
// forms, on the server (DORVA_MAT.PKG_COTACAO_COMPRA_FORNECEDOR).
const char *const SupplierBlockSql =
    R"SQL(SELECT /*PRG #7128*/ INSERTED, ID_CONTRATO_FORNECEDOR_ITEM,
       VALOR_UNITARIO, VALOR_IMPOSTO, PRAZO_ENTREGA
  FROM PKG_COTACAO_COMPRA_FORNECEDOR.INSERT_PARTICIPANT(:codigo_fornecedor, :codigo_empresa,
       :codigo_material, :id_cotacao_compra_fornecedor, :id_cotacao_compra, :ordem))SQL";

// Reads the participant's quote row for the material: the quantity and the tax, discount and
// surcharge figures that insertSupplier prices the stored total from.
const char *const ContractRowSql = R"SQL(SELECT /*PRG #7128*/ QUANTIDADE_COMPRA, PERCENTUAL_ICMS,
       VALOR_ICMS_ST, VALOR_DESCONTO, VALOR_ACRESCIMO, TIPO_IMPOSTO
  FROM DORVA_MAT.COTACAO_COMPRA_MATERIAL
 WHERE ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor
   AND CODIGO_MATERIAL = :codigo_material)SQL";

// Writes the contract price onto that same row. insertSupplier reports contractPriced only when
// exactly one row was changed.
const char *const ContractPricingSql = R"SQL(UPDATE /*PRG #7128*/ DORVA_MAT.COTACAO_COMPRA_MATERIAL
   SET VALOR_UNITARIO = :valor_unitario,
       VALOR_TOTAL = :valor_total,
       VALOR_IMPOSTO = :valor_imposto,
       PRAZO_ENTREGA = :prazo_entrega,
       ID_CONTRATO_FORNECEDOR_ITEM = :id_contrato_fornecedor_item
 WHERE ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor
   AND CODIGO_MATERIAL = :codigo_material)SQL";

// Matching both ids means a participant id that belongs to another quotation deletes nothing.
const char *const DeleteParticipantSql = R"SQL(DELETE FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR
 WHERE ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor
   AND ID_COTACAO_COMPRA = :id_cotacao_compra)SQL";

// Runs through a SELECT because it is a function call. removeParticipant runs it right after the
// delete, inside the same transaction.
const char *const RenumberSql = R"SQL(SELECT PKG_COTACAO_COMPRA_FORNECEDOR.REORGANIZA_ORDEM(
         :id_cotacao_compra))SQL";

// processOf throws when this finds no row.
const char *const ProcessOfQuotationSql = R"SQL(SELECT ANO_PROCESSO, NUMERO_PROCESSO
  FROM DORVA_MAT.COTACAO_COMPRA
 WHERE ID_COTACAO_COMPRA = :id_cotacao_compra)SQL";

// Frees one requisition from the process by nulling its process columns. Matching the process as
// well leaves alone a requisition that now belongs to another process.
const char *const UnlinkOneSql =
    R"SQL(UPDATE  /*PRG#7131*/ dorva_mat.solicitacao_compra set ano_processo = null, numero_processo = null 
 WHERE ANO_SOLICITACAO = :ano_solicitacao
   AND NUMERO_SOLICITACAO = :numero_solicitacao
   AND ANO_PROCESSO = :ano_processo
   AND NUMERO_PROCESSO = :numero_processo)SQL";

// Frees every requisition of the material in the process at once. removeMaterial uses it when at
// most one requisition was linked.
const char *const UnlinkMaterialSql =
    R"SQL(UPDATE /*PRG#7131*/ dorva_mat.solicitacao_compra set ano_processo = null, numero_processo = null 
 WHERE ANO_PROCESSO = :ano_processo
   AND NUMERO_PROCESSO = :numero_processo
   AND CODIGO_MATERIAL = :codigo_material)SQL";

// Removes the material's quote rows from every participant of this quotation, and only of this
// quotation.
const char *const DeleteMaterialRowsSql =
    R"SQL(DELETE /*PRG#7131*/ from dorva_mat.cotacao_compra_material 
 WHERE CODIGO_MATERIAL = :codigo_material
   AND ID_COTACAO_COMPRA_FORNECEDOR IN (SELECT CF.ID_COTACAO_COMPRA_FORNECEDOR
                                          FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
                                         WHERE CF.ID_COTACAO_COMPRA = :id_cotacao_compra))SQL";

// HAVING returns a row only when more than one requisition of the material is in the process. For
// example, two requisitions give one row with QUANTIDADE 2, and the user then picks which one to
// unlink. No row sends removeRequisition down the path that removes the whole material.
const char *const SeveralRequisitionsSql = R"SQL(SELECT /*PRG# 7131*/ COUNT(1) QUANTIDADE
  FROM DORVA_MAT.SOLICITACAO_COMPRA
 WHERE ANO_PROCESSO = :ano_processo
   AND NUMERO_PROCESSO = :numero_processo
   AND CODIGO_MATERIAL = :codigo_material
HAVING COUNT(1) > 1)SQL";

// Splits the text on newlines because newQuery takes the statement as a list of lines.
QStringList splitSql(const char *text) {
    return QString::fromUtf8(text).split(u'\n');
}

QVariantMap quotationKey(const QVariant &quotation) {
    return {{QStringLiteral("id_cotacao_compra"), quotation}};
}

plat::Database &participantsDatabase() {
    plat::Database *db = plat::Database::find(DATA_BASE);
    if (!db)
        throw plat::Error(QStringLiteral("Database 'Data_Base' not found"));
    return *db;
}

// Binds each map entry to the parameter of the same name. Statements that are queued on a pipeline
// are built with that pipeline's database.
std::unique_ptr<plat::Query> participantsQuery(const char *sql, const QVariantMap &params,
                                               plat::Database *db = nullptr) {
    auto q = newQuery(splitSql(sql), db);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q->paramByName(it.key()).setValue(it.value());
    return q;
}

// Returns a null QVariant both for a field that is missing and for a null value, so a caller only
// needs to test isNull.
QVariant participantsValue(plat::Query &q, const QString &name) {
    plat::Field *f = q.findField(name);
    return f && !f->isNull() ? f->value() : QVariant();
}

// Accepts a null pointer. It is true only for an open query with at least one row.
bool participantsHasRow(const plat::Query *q) {
    return q && q->isActive() && !q->isEmpty();
}

// The quotation locked and its state read, in one round trip (the state
// read after the lock was had). The refusal of the change, empty when it
// may go on.
struct QuotationState {
    // Items marked VENCEDOR, counted across every participant of the quotation.
    int winners = 0;
    int participants = 0;
    // Participants with ENCERRADA = 1. requisitionRefusal compares this with participants.
    int closed = 0;
    // True only when the participant that was asked about has ENCERRADA = 1.
    bool participantClosed = false;
};
// Queues the lock and the state read on one pipeline and sends them together, so they take a
// single round trip. Each caller in this file opens a TransactionScope before it calls this, so
// the lock is held until that caller commits.
QuotationState lockAndRead(plat::Database &db, const QVariant &quotation,
                           const QVariant &participant = {}) {
    auto lock = participantsQuery(LockSql, quotationKey(quotation), &db);
    auto state = participantsQuery(StateSql,
                                   {{QStringLiteral("id_cotacao_compra"), quotation},
                                    {QStringLiteral("id_cotacao_compra_fornecedor"), participant}},
                                   &db);
    {
        // The block closes the pipeline before the fields below are read.
        plat::Pipeline pipeline(db);
        lock->open(pipeline);
        state->open(pipeline);
        pipeline.send();
    }
    QuotationState s;
    s.winners = state->fieldByName(QStringLiteral("WINNERS")).asInteger();
    s.participants = state->fieldByName(QStringLiteral("PARTICIPANTS")).asInteger();
    s.closed = state->fieldByName(QStringLiteral("CLOSED")).asInteger();
    s.participantClosed = state->fieldByName(QStringLiteral("PARTICIPANT_CLOSED")).asInteger() == 1;
    return s;
}

// Winners refuse first. Closed quotes refuse only when every participant is closed: three
// participants with two closed pass, and a quotation with no participants never refuses, because
// participants > 0 guards the equality 0 == 0.
QString requisitionRefusal(const QuotationState &s) {
    if (s.winners > 0)
        return winners::obtainedByAnother();
    if (s.participants > 0 && s.closed == s.participants)
        return closedByAnotherUser();
    return {};
}

// The process's year and number of a quotation.
std::pair<QVariant, QVariant> processOf(const QVariant &quotation) {
    // Throws with the quotation id in the message when the quotation row is gone, so the caller
    // never unlinks with a null process.
    auto q = participantsQuery(ProcessOfQuotationSql, quotationKey(quotation));
    q->open();
    if (!participantsHasRow(q.get()))
        throw plat::Error(QStringLiteral("Cotação %1 não encontrada.")
                              .arg(plat::valuetext::displayText(quotation)));
    return {participantsValue(*q, QStringLiteral("ANO_PROCESSO")),
            participantsValue(*q, QStringLiteral("NUMERO_PROCESSO"))};
}

} // namespace

// Builds the message naming the supplier by its code and its RAZAO_SOCIAL, looked up through
// BuscaDescricao.
QString alreadyAdded(double supplier) {
    const QString name =
        BuscaDescricao(QStringLiteral("dorva_mat.fornecedor"), QStringLiteral("razao_social"),
                       QStringLiteral("codigo_fornecedor"), QString(), supplier)
            .toString();
    return QStringLiteral("O fornecedor %1 - %2 já foi incluído nesta cotação por outro usuário!")
        .arg(plat::valuetext::displayText(supplier), name);
}

QStringList generationSql() {
    return splitSql(GenerationSql);
}

QStringList homologatedTypeSql() {
    return splitSql(HomologatedTypeSql);
}

QString closedByAnotherUser() {
    return QStringLiteral("Cotação já encerrada por Outro Usuário! Por favor, saia e entre "
                          "novamente neste Processo de Compra para Atualizar a sua tela! ");
}

// Public so other code can lock and check the quotation on its own db and transaction before it
// changes requisitions.
QString lockForRequisitions(plat::Database &db, const QVariant &quotation) {
    return requisitionRefusal(lockAndRead(db, quotation));
}

Added insertSupplier(const QVariant &quotation, const QVariant &company, double material,
                     double supplier) {
    plat::Database &db = participantsDatabase();
    // Three round trips: the lock with what is read under it; the
    // participant, its quote rows and its contract row; the contract
    // price with the commit.
    plat::Pipeline pipeline(db);
    plat::TransactionScope scope(db, plat::TransactionPolicy::Own);
    // The number is read only once the quotation is locked: a second buyer
    // adding at the same time waits here and numbers after the first.
    auto lock = participantsQuery(LockSql, quotationKey(quotation), &db);
    auto next = participantsQuery(NextOrdemSql, quotationKey(quotation), &db);
    auto sequence = newQuery({nextSequenceSql()}, &db);
    sequence->paramByName(QStringLiteral("sequencia")).setAsString(ParticipantSequence);
    lock->open(pipeline);
    next->open(pipeline);
    sequence->open(pipeline);
    // When next is not active, the failure happened at the lock or the number and is rethrown
    // unchanged. Otherwise a lost connection is rethrown as such, and any other error is reported
    // as the sequence being missing.
    try {
        pipeline.send();
    } catch (const std::exception &e) {
        // Past the lock and the number, only the sequence can have failed.
        if (!next->isActive())
            throw;
        plat::rethrowIfConnectionLost(e);
        throwSequenceMissing(ParticipantSequence);
    }
    Added added;
    // The ORDEM and the id are both taken under the lock, before the participant is inserted with
    // them.
    added.ordem = next->fieldByName(QStringLiteral("ORDEM")).asInteger();
    added.id = sequence->fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();

    // Without a participant inserted (the supplier takes part already),
    // there is no row of that id: the generation and the contract row find
    // nothing.
    auto block = participantsQuery(SupplierBlockSql,
                                   {{QStringLiteral("codigo_fornecedor"), supplier},
                                    {QStringLiteral("codigo_empresa"), company},
                                    {QStringLiteral("codigo_material"), material},
                                    {QStringLiteral("id_cotacao_compra_fornecedor"), added.id},
                                    {QStringLiteral("id_cotacao_compra"), quotation},
                                    {QStringLiteral("ordem"), added.ordem}},
                                   &db);
    auto generation = participantsQuery(GenerationSql,
                                        {{QStringLiteral("id_cotacao_compra"), quotation},
                                         {QStringLiteral("tipo"), QStringLiteral("F")},
                                         {QStringLiteral("chave"), added.id}},
                                        &db);
    const QVariantMap row{{QStringLiteral("id_cotacao_compra_fornecedor"), added.id},
                          {QStringLiteral("codigo_material"), material}};
    auto quote = participantsQuery(ContractRowSql, row, &db);
    // Second round trip, and the order matters: the block inserts the participant, the generation
    // then builds its quote rows, and only after that does quote read the row those produced.
    block->open(pipeline);
    generation->open(pipeline);
    quote->open(pipeline);
    pipeline.send();
    added.inserted = participantsValue(*block, QStringLiteral("INSERTED")).toBool();
    // When nothing was inserted the scope is still committed. ordem is set back to 0 so the caller
    // gets no position for a participant that did not join.
    if (!added.inserted) {
        scope.commit();
        added.ordem = 0;
        return added;
    }

    const QVariant item = participantsValue(*block, QStringLiteral("ID_CONTRATO_FORNECEDOR_ITEM"));
    std::unique_ptr<plat::Query> pricing;
    // Priced only when the block returned a contract item and the quote row exists. Otherwise
    // pricing stays null and contractPriced ends false.
    if (!item.isNull() && participantsHasRow(quote.get())) {
        // The row as the sheet shows it, priced by the sheet's formula.
        pricing::Item priced;
        priced.quantity = quote->fieldByName(QStringLiteral("QUANTIDADE_COMPRA")).asFloat();
        priced.unitPrice = block->fieldByName(QStringLiteral("VALOR_UNITARIO")).asFloat();
        priced.icms = quote->fieldByName(QStringLiteral("PERCENTUAL_ICMS")).asFloat();
        priced.ipi = block->fieldByName(QStringLiteral("VALOR_IMPOSTO")).asFloat();
        priced.icmsSt = quote->fieldByName(QStringLiteral("VALOR_ICMS_ST")).asFloat();
        priced.discount = quote->fieldByName(QStringLiteral("VALOR_DESCONTO")).asFloat();
        priced.surcharge = quote->fieldByName(QStringLiteral("VALOR_ACRESCIMO")).asFloat();
        priced.taxType =
            pricing::shownTaxType(participantsValue(*quote, QStringLiteral("TIPO_IMPOSTO")));
        // Starting from row keeps the WHERE keys of the update bound.
        QVariantMap pricingParams = row;
        pricingParams.insert(QStringLiteral("valor_unitario"),
                             participantsValue(*block, QStringLiteral("VALOR_UNITARIO")));
        // As decimal text with its cents, as the sheet sends it.
        pricingParams.insert(
            QStringLiteral("valor_total"),
            pricing::decimalText(pricing::storedItemTotal(priced), pricing::AmountScale));
        pricingParams.insert(QStringLiteral("valor_imposto"),
                             participantsValue(*block, QStringLiteral("VALOR_IMPOSTO")));
        pricingParams.insert(QStringLiteral("prazo_entrega"),
                             participantsValue(*block, QStringLiteral("PRAZO_ENTREGA")));
        pricingParams.insert(QStringLiteral("id_contrato_fornecedor_item"), item);
        pricing = participantsQuery(ContractPricingSql, pricingParams, &db);
        // Only queued here. It travels in the third round trip with the commit of this scope.
        pricing->queueSQL();
    }
    scope.commit();
    // Inside a caller's transaction the commit is the caller's: the price
    // goes now.
    pipeline.send();
    // True only when the update changed exactly one row. It is false when no contract applied.
    added.contractPriced = pricing && pricing->rowsAffected() == 1;
    return added;
}

// Refuses when there are winners anywhere in the quotation or when this one participant is closed;
// other participants being closed does not stop the removal. A refusal returns before the delete
// and without calling commit.
QString removeParticipant(const QVariant &quotation, const QVariant &participant) {
    plat::Database &db = participantsDatabase();
    plat::TransactionScope scope(db, plat::TransactionPolicy::Own);
    const QuotationState s = lockAndRead(db, quotation, participant);
    if (s.winners > 0)
        return winners::obtainedByAnother();
    if (s.participantClosed)
        return closedByAnotherUser();
    participantsQuery(DeleteParticipantSql,
                      {{QStringLiteral("id_cotacao_compra_fornecedor"), participant},
                       {QStringLiteral("id_cotacao_compra"), quotation}})
        ->execSQL();
    // Opened rather than executed because the renumbering is a function called through SELECT.
    participantsQuery(RenumberSql, quotationKey(quotation))->open();
    scope.commit();
    return {};
}

// Refuses under the lock as requisitionRefusal decides, unlinks the one requisition, then rebuilds
// the material's rows with tipo "M".
QString unlinkRequisition(const QVariant &quotation, const QVariant &year, const QVariant &number,
                          double material) {
    plat::Database &db = participantsDatabase();
    plat::TransactionScope scope(db, plat::TransactionPolicy::Own);
    const QString refusal = lockForRequisitions(db, quotation);
    if (!refusal.isEmpty())
        return refusal;
    const auto [processYear, processNumber] = processOf(quotation);
    participantsQuery(UnlinkOneSql, {{QStringLiteral("ano_solicitacao"), year},
                                     {QStringLiteral("numero_solicitacao"), number},
                                     {QStringLiteral("ano_processo"), processYear},
                                     {QStringLiteral("numero_processo"), processNumber}})
        ->execSQL();
    // The stored requested quantity of the material follows the
    // requisitions left (the offers are the sheet's to set).
    participantsQuery(GenerationSql, {{QStringLiteral("id_cotacao_compra"), quotation},
                                      {QStringLiteral("tipo"), QStringLiteral("M")},
                                      {QStringLiteral("chave"), material}})
        ->open();
    scope.commit();
    return {};
}

// Unlinks every requisition of the material, then deletes its quote rows. No generation follows,
// because the material leaves the quotation.
QString removeMaterial(const QVariant &quotation, double material) {
    plat::Database &db = participantsDatabase();
    plat::TransactionScope scope(db, plat::TransactionPolicy::Own);
    const QString refusal = lockForRequisitions(db, quotation);
    if (!refusal.isEmpty())
        return refusal;
    const auto [processYear, processNumber] = processOf(quotation);
    participantsQuery(UnlinkMaterialSql, {{QStringLiteral("ano_processo"), processYear},
                                          {QStringLiteral("numero_processo"), processNumber},
                                          {QStringLiteral("codigo_material"), material}})
        ->execSQL();
    participantsQuery(DeleteMaterialRowsSql, {{QStringLiteral("codigo_material"), material},
                                              {QStringLiteral("id_cotacao_compra"), quotation}})
        ->execSQL();
    scope.commit();
    return {};
}

// =====================================================================
// The sheet's side
// =====================================================================

namespace {

// The process record saved when being edited (or, with insertingOnly, when
// being inserted), and put into edit again.
void saveProcess(QuotationSheetView &sheet, bool insertingOnly) {
    // Does nothing when there is no active process record. With insertingOnly only a record in
    // Insert state is saved; otherwise any editing state is. After the save the record is put back
    // into edit so the sheet can keep editing it.
    plat::Query *table = sheet.processRecord();
    if (!table || !table->isActive())
        return;
    const bool save =
        insertingOnly ? table->state() == plat::Query::State::Insert : table->isEditing();
    if (!save)
        return;
    sheet.saveProcess();
    if (!table->isEditing())
        table->edit();
}

// The headers, the freight of every column, the comparison and the winner
// button as the database now holds them; the comparison back on the
// material it showed.
void showAgain(QuotationSheetView &sheet, const QVariant &material) {
    // Everything is rebuilt from what the database now holds, so a change made by another buyer
    // shows up as well.
    sheet.rebuildWithHeaders();
    // Columns are numbered from 1 through participants().
    for (int n = 1; n <= sheet.participants(); ++n)
        sheet.applyFreight(n);
    sheet.refreshSupplierGrids();
    sheet.refreshWinnerButton();
    locateMaterial(sheet, material);
}

// Shows a refusal and stops: the sheet shows what the database holds.
[[noreturn]] void refuse(QuotationSheetView &sheet, const QString &refusal,
                         const QVariant &material) {
    // The sheet is redrawn before plat::abort, so the user sees the current state behind the
    // message.
    plat::showError(refusal);
    showAgain(sheet, material);
    plat::abort();
}

} // namespace

// Null when the comparison is closed or empty.
QVariant currentMaterial(const QuotationSheetView &sheet) {
    if (!participantsHasRow(&sheet.comparison()))
        return {};
    return participantsValue(sheet.comparison(), QStringLiteral("CODIGO_MATERIAL"));
}

// False without a material or without rows. Otherwise it returns what locate finds.
bool locateMaterial(QuotationSheetView &sheet, const QVariant &material) {
    if (material.isNull() || !participantsHasRow(&sheet.comparison()))
        return false;
    return sheet.comparison().locate(QStringLiteral("CODIGO_MATERIAL"), material);
}

// Saves any edited process record and posts the materials before the search adds suppliers.
void addParticipants(QuotationSheetView &sheet) {
    saveProcess(sheet, false);
    // A price still being typed reaches its row before the sheet is rebuilt.
    sheet.postMaterials();
    const QVariant material = currentMaterial(sheet);
    sheet.setInsertingSupplier(true);
    // The search shows the overlay itself while it adds.
    sheet.showOverlay(QString());
    // The destructor clears the inserting flag and releases the overlay on every way out,
    // including the rethrow below.
    struct Afterwards {
        QuotationSheetView &sheet;
        ~Afterwards() {
            sheet.setInsertingSupplier(false);
            sheet.releaseOverlay();
        }
    } afterwards{sheet};
    try {
        sheet.searchParticipants();
    } catch (...) {
        sheet.setInsertingSupplier(false);
        showAgain(sheet, material);
        throw;
    }
    sheet.setInsertingSupplier(false);
    showAgain(sheet, material);
}

// Takes the quotation and the company from the process record and hands them to the database-side
// insertSupplier.
void insertSupplier(QuotationSheetView &sheet, double material, double supplier) {
    const Added added = insertSupplier(sheet.processValue("ID_COTACAO_COMPRA"),
                                       sheet.processValue("CODIGO_EMPRESA"), material, supplier);
    // Inside a caller's transaction (the requisition picker's, whose
    // requisition this supplier joins with) the record saving would commit
    // that work half done. Both callers saved the process before they
    // opened: only what changed since is written again.
    const plat::Query *process = sheet.processRecord();
    // Saves only outside a transaction, and only when the process has pending updates or changed
    // fields.
    if (!participantsDatabase().inTransaction() && process &&
        (process->updatesPending() || RegistroAlterado(process)))
        saveProcess(sheet, false);
    // Both callers offer only suppliers that did not take part when they
    // read them: another buyer added this one since. Either way its column
    // comes with the sheet's next reading of the participants, which both
    // callers make once they are done.
    if (!added.inserted)
        plat::showInformation(alreadyAdded(supplier));
}

// Does nothing when the column is missing or has no supplier row.
void removeParticipant(QuotationSheetView &sheet, int n) {
    sheet::SupplierColumn *c = sheet.column(n);
    if (!c || !participantsHasRow(c->Q_Fornecedor))
        return;
    // insertingOnly: only a process record still being inserted is saved here.
    saveProcess(sheet, true);
    sheet.postMaterials();
    const QString name =
        c->Q_Fornecedor->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString();
    if (!plat::confirm(QStringLiteral("Deseja excluir o participante ") + name +
                       QStringLiteral(" ?")))
        return;
    const QVariant material = currentMaterial(sheet);
    const QVariant participant =
        participantsValue(*c->Q_Fornecedor, QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"));
    sheet.showOverlay(QStringLiteral("Excluindo participante. Por favor aguarde..."));
    struct Overlay {
        QuotationSheetView &sheet;
        ~Overlay() { sheet.releaseOverlay(); }
    } overlay{sheet};
    // The column's unsaved terms go with the participant.
    if (c->Q_Fornecedor->isEditing())
        c->Q_Fornecedor->cancel();
    c->Q_Fornecedor->cancelUpdates();
    // A refusal goes to refuse, which redraws the sheet and aborts, so the panel below stays
    // visible.
    const QString refusal = removeParticipant(sheet.processValue("ID_COTACAO_COMPRA"), participant);
    if (!refusal.isEmpty())
        refuse(sheet, refusal, material);
    // Hides the removed participant's panel before the rebuild.
    c->pnlFornecedor->hide();
    showAgain(sheet, material);
}

void removeRequisition(QuotationSheetView &sheet) {
    if (!plat::confirm(QStringLiteral("Deseja excluir a solicitação?")))
        return;
    sheet.postMaterials();
    const QVariant material = currentMaterial(sheet);
    if (material.isNull())
        return;
    const QVariant quotation = sheet.processValue("ID_COTACAO_COMPRA");
    const QVariant year = sheet.processValue("ANO_PROCESSO");
    const QVariant number = sheet.processValue("NUMERO_PROCESSO");
    auto several =
        participantsQuery(SeveralRequisitionsSql, {{QStringLiteral("ano_processo"), year},
                                                   {QStringLiteral("numero_processo"), number},
                                                   {QStringLiteral("codigo_material"), material}});
    several->open();
    // Taken when the material has more than one requisition in the process: the user picks one to
    // unlink and the material stays.
    if (participantsHasRow(several.get())) {
        // Our own numbers, never the user's text, go into the list's SELECT.
        const QString sql =
            QStringLiteral(
                "SELECT /*PRG#7131*/ SUBSTR(to_char(S.ANO_SOLICITACAO,'0000') || '/' || "
                "S.NUMERO_SOLICITACAO,1,20) AS \"Número\", S.DATA AS \"Data\", S.QUANTIDADE AS "
                "\"Quantidade\"\n  FROM DORVA_MAT.SOLICITACAO_COMPRA S\n  JOIN "
                "DORVA_RH.FUNCIONARIO F "
                "ON F.CODIGO_FUNCIONARIO = S.CODIGO_FUNCIONARIO\n WHERE S.CODIGO_MATERIAL = %1\n   "
                "AND S.ANO_PROCESSO = %2\n   AND S.NUMERO_PROCESSO = %3")
                .arg(QString::number(material.toDouble(), 'f', 0),
                     QString::number(year.toDouble(), 'f', 0),
                     QString::number(number.toDouble(), 'f', 0));
        const QVariant chosen = F_PesquisaGlobal2->Open(sql, 1, 1, 1, pgWordSearch);
        if (!chosen.isNull()) {
            const QString text = chosen.toString();
            // The chosen text is the Número column: a five-character year (Oracle's to_char with
            // '0000' puts a sign space before the four digits), the slash at index 5, then the
            // requisition number from index 6.
            const QVariant chosenYear = text.mid(0, 5).trimmed().toDouble();
            const QVariant chosenNumber = text.mid(6, 14).trimmed().toDouble();
            const QString refusal =
                unlinkRequisition(quotation, chosenYear, chosenNumber, material.toDouble());
            if (!refusal.isEmpty())
                refuse(sheet, refusal, material);
            // After the unlink the comparison is rebuilt. Every participant's QUANTIDADE_COMPRA is
            // set to the material's converted requisition quantity, and read-only fields are
            // skipped.
            sheet.rebuildComparison();
            if (locateMaterial(sheet, material)) {
                plat::Query &q = sheet.comparison();
                q.edit();
                const QVariant converted =
                    participantsValue(q, QStringLiteral("QTDE_CONVERTIDA_SOLICITACAO"));
                for (int n = 1; n <= sheet.participants(); ++n) {
                    plat::Field *f =
                        q.findField(comparison::field(QStringLiteral("QUANTIDADE_COMPRA"), n));
                    if (f && !f->isReadOnly())
                        f->setValue(converted);
                }
                q.post();
            }
        }
    } else {
        // Taken when at most one requisition was linked: the whole material is removed from the
        // quotation.
        const QString refusal = removeMaterial(quotation, material.toDouble());
        if (!refusal.isEmpty())
            refuse(sheet, refusal, material);
        sheet.rebuildComparison();
        // An empty comparison sets tracked items to -1.
        if (!participantsHasRow(&sheet.comparison()))
            sheet.setTrackedItems(-1);
    }
    // Each participant column that has a row and is writable gets its total recomputed and posted,
    // since its items changed.
    for (int n = 1; n <= sheet.participants(); ++n) {
        sheet::SupplierColumn *c = sheet.column(n);
        if (!c || !participantsHasRow(c->Q_Fornecedor) || c->Q_Fornecedor->isReadOnly())
            continue;
        if (!c->Q_Fornecedor->isEditing())
            c->Q_Fornecedor->edit();
        sheet.totalQuote(*c->Q_Fornecedor);
        c->Q_Fornecedor->post();
    }
    // Finally the headers, the winner button and the comparison's position on the material are
    // brought back.
    sheet.reopenHeaders();
    sheet.refreshWinnerButton();
    locateMaterial(sheet, material);
}

} // namespace participants
