/*
 * Obtains and cancels a quotation's winners and runs the checks behind the sheet's winner buttons.
 * The sheet handlers (obtainOrCancel, changeWinner, addOrRemoveWinners) compare the sheet with the
 * database and ask the user before calling obtain() or cancel(). Both of those run their work
 * through inTransaction(), so on a failure the comparison is rebuilt from what the database kept
 * and the error is rethrown. Obtaining first reads unpriced materials and the participant bands in
 * one pipelined round trip. It then locks the quotation, re-reads open quotes and stored winners,
 * calls the package function and applies the BRC check. showState() keeps the buttons in step with
 * whether winners are stored.
 */
#include "QuoteWinners.h"

#include "ComparisonStatement.h"
#include "QuotationSheetView.h"
#include "SheetCaptions.h"
#include "SupplierColumn.h"
#include "U_DORVA.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "data/Transaction.h"
#include "windows/Form.h"
#include "windows/MessageBox.h"
#include "windows/ToolButton.h"

namespace winners {
namespace {

// Gives one row per winning item of the quotation; callers only test whether any row came, so
// several winners count the same as one.
const char *const ExistsSql = R"SQL(SELECT 1 EXISTE
  FROM DORVA_MAT.COTACAO_COMPRA_MATERIAL CM
  JOIN DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
    ON CF.ID_COTACAO_COMPRA_FORNECEDOR = CM.ID_COTACAO_COMPRA_FORNECEDOR
 WHERE CM.VENCEDOR = 1
   AND CF.ID_COTACAO_COMPRA = :id_cotacao_compra)SQL";
// The parameter is named in upper case, and checkBeforeObtaining() sets it under exactly that
// name.
const char *const BandsSql =
    R"SQL(SELECT ID_PARAMETRO_MATERIAIS, VALOR_INICIAL, VALOR_FINAL, QUANTIDADE_PARTICIPANTE,
       ID_PARAM_COTACAO_PARTICIPANTE
  FROM DORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE
 WHERE ID_PARAMETRO_MATERIAIS = :ID_PARAMETRO_MATERIAIS)SQL";
// A material is listed when its totals over every participant sum to 0. NVL also turns a sum of
// nulls only into 0, so a material with no value typed anywhere is listed as well. The ordering by
// code makes the first row, the one the refusal names, the lowest code.
const char *const UnpricedMaterialSql =
    R"SQL(SELECT /*PRG#7131*/ M.CODIGO_MATERIAL, A.NOME NOME_MATERIAL, SUM(M.VALOR_TOTAL) VALOR_TOTAL
  FROM DORVA_MAT.MATERIAL A, DORVA_MAT.COTACAO_COMPRA_MATERIAL M, DORVA_MAT.COTACAO_COMPRA_FORNECEDOR F
 WHERE A.CODIGO_MATERIAL = M.CODIGO_MATERIAL
   AND M.ID_COTACAO_COMPRA_FORNECEDOR = F.ID_COTACAO_COMPRA_FORNECEDOR
   AND F.ID_COTACAO_COMPRA = :id_cotacao_compra
 GROUP BY M.CODIGO_MATERIAL, A.NOME
HAVING NVL(SUM(M.VALOR_TOTAL), 0) = 0
 ORDER BY M.CODIGO_MATERIAL)SQL";
// The band that covers the highest quote total: the one starting lowest
// where bands overlap.
const char *const ParticipantBandSql = R"SQL(SELECT P.*,
       (SELECT COUNT(CF.VALOR_TOTAL)
          FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
         WHERE CF.ID_COTACAO_COMPRA = :id_cotacao_compra) PARTICIPANTES_COM_VALOR
  FROM DORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE P
 WHERE P.ID_PARAMETRO_MATERIAIS = :id_parametro_materiais
   AND (SELECT NVL(MAX(CF.VALOR_TOTAL), 0)
          FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
         WHERE CF.ID_COTACAO_COMPRA = :id_cotacao_compra) BETWEEN P.VALOR_INICIAL AND P.VALOR_FINAL
 ORDER BY P.VALOR_INICIAL, P.ID_PARAM_COTACAO_PARTICIPANTE
 FETCH FIRST 1 ROWS ONLY)SQL";
// Holds the quotation's row until the transaction ends, so a second obtain() on the same quotation
// blocks on this statement; the selected id is not used.
const char *const LockQuotationSql = R"SQL(SELECT ID_COTACAO_COMPRA
  FROM DORVA_MAT.COTACAO_COMPRA
 WHERE ID_COTACAO_COMPRA = :id_cotacao_compra
   FOR UPDATE)SQL";
// The open quotes as the database holds them, in column order.
const char *const StoredOpenQuotesSql =
    R"SQL(SELECT NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR
  FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
  LEFT JOIN DORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR
 WHERE CF.ID_COTACAO_COMPRA = :id_cotacao_compra
   AND NVL(CF.ENCERRADA, 0) = 0
 ORDER BY CF.ORDEM, CF.ID_COTACAO_COMPRA_FORNECEDOR)SQL";
// A SELECT of the package function, run for its effect; obtainOnSheet() passes 'N' when the
// comparison's converter is null.
const char *const ObtainSql =
    "SELECT pkg_cotacao_compra.apurar_vencedor(:id_cotacao_compra, :data_base, :converter)";
const char *const CancelSql =
    "SELECT pkg_cotacao_compra.cancelar_apuracao_vencedor(:id_cotacao_compra)";

// Splits a statement into the list of lines that newQuery() and the sheet's queries take.
QStringList winnerLines(const char *text) {
    return QString::fromUtf8(text).split(u'\n');
}

// Builds the statement with :id_cotacao_compra bound but leaves it closed, so several such queries
// can be opened in one pipeline.
std::unique_ptr<plat::Query> quotationQuery(plat::Database &db, const char *text,
                                            const QVariant &quotation) {
    auto q = newQuery(winnerLines(text), &db);
    q->paramByName(QStringLiteral("id_cotacao_compra")).setValue(quotation);
    return q;
}

// Letters a to z in upper case; every other character, accented letters
// included, as it stands.
QString upperAToZ(const QString &text) {
    // Shifts by the distance between 'a' and 'A': 'b' (98) becomes 'B' (66), while 'é' lies
    // outside the range and is kept as it is.
    QString out = text;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return out;
}

// The value of a field of the query's current row; null without a row or
// field.
QVariant currentOf(const plat::Query *q, const char *name) {
    return plat::rows::hasRows(q) ? plat::rows::valueOrNull(*q, QLatin1String(name)) : QVariant();
}

// A null from currentOf() converts to 0, so without a parameters row both allowsSeveral() and
// followsBrc() read false.
int parameterOf(const plat::Query *parameters, const char *name) {
    return currentOf(parameters, name).toInt();
}

// Runs work in a transaction of its own (or the one active) and commits;
// on failure the comparison shows again what the database kept.
void inTransaction(plat::Database &db, const std::function<void()> &rebuild,
                   const std::function<void()> &work) {
    // TransactionPolicy::Own joins an active transaction or opens one. The commit is reached only
    // when work() returned without throwing.
    try {
        plat::TransactionScope transaction(db, plat::TransactionPolicy::Own);
        work();
        transaction.commit();
    } catch (...) {
        // The rebuild runs only when no transaction is left, so the comparison reads what the
        // database kept. Inside a caller's transaction no rebuild happens here. guarded() keeps a
        // rebuild error from replacing the exception rethrown below.
        if (!db.inTransaction())
            plat::guarded(nullptr, rebuild);
        throw;
    }
}

// Reopens the sheet's stored-winner query for the process. After obtaining and cancelling it is
// called only to refresh that query, and its result is ignored.
bool sheetHasWinner(QuotationSheetView &sheet) {
    return reopenExists(sheet.storedWinner(), sheet.processValue("ID_COTACAO_COMPRA"));
}

// Obtains after the checks and the question; false when a refusal or the
// answer ended it.
bool obtainOnSheet(QuotationSheetView &sheet) {
    // Shows the open-quotes refusal, if there is one, and reports whether it did. It runs twice,
    // because posting the edited headers below can close a quote in the dataset.
    const auto refuseOpen = [&sheet] {
        const QString refusal = openQuotesRefusal(openQuotes(sheet));
        if (!refusal.isEmpty())
            plat::showError(refusal);
        return !refusal.isEmpty();
    };
    if (refuseOpen())
        return false;
    if (!plat::confirm(QStringLiteral("Deseja apurar o vencedor deste processo de compra ?")))
        return false;
    // Posts every header still in edit so that a quote just closed on the sheet counts in the
    // second open-quotes check.
    for (int n = 1; n <= sheet.participants(); ++n)
        if (sheet::SupplierColumn *c = sheet.column(n))
            if (c->Q_Fornecedor->isActive() && c->Q_Fornecedor->isEditing())
                c->Q_Fornecedor->post();
    if (refuseOpen())
        return false;

    plat::Database &db = sheet.database();
    Obtaining obtaining;
    obtaining.quotation = sheet.processValue("ID_COTACAO_COMPRA");
    const ObtainChecks checks = checkBeforeObtaining(
        db, obtaining.quotation, currentOf(sheet.parameters(), "ID_PARAMETRO_MATERIAIS"),
        sheet.participantBands());
    // An unpriced material is shown and ends the action quietly, while too few participants is
    // thrown and reaches the caller as an error.
    if (!checks.unpriced.isEmpty()) {
        plat::showError(checks.unpriced);
        return false;
    }
    if (!checks.tooFewParticipants.isEmpty())
        throw plat::Error(checks.tooFewParticipants);

    obtaining.base = sheet.processValue("DATA_ABERTURA").toDate();
    // Takes the converter the comparison query was opened with, so the package compares in the
    // same way the sheet shows.
    const QVariant converter = sheet.comparison().paramByName(QStringLiteral("converter")).value();
    obtaining.converter = converter.isNull() ? QStringLiteral("N") : converter.toString();
    obtaining.brcRule = followsBrc(sheet.parameters());
    obtaining.trackedItems = sheet.trackedItems();
    // The lambda lets obtain() rebuild the comparison both after APURAR_VENCEDOR and after a
    // failure. If obtain() throws, showState() below is never reached.
    obtain(db, obtaining, sheet.comparison(), [&sheet] { sheet.rebuildComparison(); });
    sheetHasWinner(sheet);
    showState(sheet, true);
    return true;
}

void cancelOnSheet(QuotationSheetView &sheet) {
    if (!plat::confirm(QStringLiteral(
            "Deseja cancelar o processo de apuração do vencedor deste processo de compra ?")))
        return;
    cancel(sheet.database(), sheet.processValue("ID_COTACAO_COMPRA"),
           [&sheet] { sheet.rebuildComparison(); });
    sheetHasWinner(sheet);
    showState(sheet, false);
}

} // namespace

// Example: names ["Alfa", "beta"] give "Os participantes (ALFA; BETA) ainda não encerraram a
// cotação !".
QString openQuotesRefusal(const QStringList &names) {
    if (names.isEmpty())
        return {};
    return QStringLiteral("Os participantes (") + upperAToZ(names.join(QStringLiteral("; "))) +
           QStringLiteral(") ainda não encerraram a cotação !");
}

QString obtainedByAnother() {
    return QStringLiteral("O Vencedor já foi apurado por outro usuário! Por favor, saia e entre "
                          "novamente neste Processo de Compra para Atualizar sua tela! ");
}

QString cancelledByAnother() {
    return QStringLiteral(
        "O processo de cancelamento da Apuração do Vencedor já foi feito por outro usuário! "
        "Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua "
        "tela! ");
}

// The caption GetWinner means the sheet shows no winner. No winner is stored but the caption says
// otherwise: cancelled by another. A winner is stored but the caption is GetWinner: obtained by
// another. The two matching cases give an empty text.
QString staleCaptionRefusal(bool storedWinner, const QString &caption) {
    const bool showsNone = caption == sheet::caption::GetWinner;
    if (!storedWinner && !showsNone)
        return cancelledByAnother();
    if (storedWinner && showsNone)
        return obtainedByAnother();
    return {};
}

// A null ENCERRADA counts as open, just as 0 does; any other value counts as closed.
QStringList openQuotes(const QList<plat::Query *> &headers) {
    QStringList names;
    for (plat::Query *q : headers) {
        if (!plat::rows::hasRows(q))
            continue;
        const plat::Field &closed = q->fieldByName(QStringLiteral("ENCERRADA"));
        if (closed.isNull() || closed.asInteger() == 0)
            names << q->fieldByName(QStringLiteral("razao_social_fornecedor")).asString();
    }
    return names;
}

// Reads column n's VALOR_TOTAL on the comparison's current row; a total of exactly 0 is refused as
// well as a negative one.
QString changeRefusal(plat::Query &comparison, int n) {
    if (comparison.fieldByName(comparison::field(QStringLiteral("VALOR_TOTAL"), n)).asFloat() > 0)
        return {};
    return QStringLiteral("Este fornecedor não poderá ser o vencedor, pois não foram digitados os "
                          "valores para o mesmo !");
}

bool allowsSeveral(const plat::Query *parameters) {
    return parameterOf(parameters, "PERMITE_VARIOS_VENCEDORES") == 1;
}

bool followsBrc(const plat::Query *parameters) {
    return parameterOf(parameters, "UTILIZA_NORMATIVA_BRC") == 1;
}

// Walks the comparison from its first row and skips rows with a null ID_TIPO_MATERIAL_BRC. On a
// refusal it returns at once and leaves the comparison on the refused row; only a full pass moves
// it back to the first row.
QString brcRefusal(plat::Query &comparison, bool brcRule, int trackedItems) {
    if (!brcRule || trackedItems <= 0)
        return {};
    // Only tracked materials need a homologated winner.
    for (comparison.first(); !comparison.eof(); comparison.next()) {
        if (comparison.fieldByName(QStringLiteral("ID_TIPO_MATERIAL_BRC")).isNull())
            continue;
        if (comparison.fieldByName(QStringLiteral("VENCEDOR")).asFloat() <= 0)
            return QStringLiteral("ATENÇÃO. Não foi possível obter o Vendedor para o Material (") +
                   comparison.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString() +
                   QStringLiteral("-") +
                   comparison.fieldByName(QStringLiteral("NOME_MATERIAL")).asString() +
                   QStringLiteral(", não há fornecedor(es) informado(s) com homologação BRC "
                                  "Vigente.");
    }
    comparison.first();
    return {};
}

QStringList existsSql() {
    return winnerLines(ExistsSql);
}

QStringList bandsSql() {
    return winnerLines(BandsSql);
}

// Closes the query before setting the parameter, so that open() runs with the new quotation.
bool reopenExists(plat::Query &exists, const QVariant &quotation) {
    exists.close();
    exists.paramByName(QStringLiteral("id_cotacao_compra")).setValue(quotation);
    exists.open();
    return plat::rows::hasRows(&exists);
}

ObtainChecks checkBeforeObtaining(plat::Database &db, const QVariant &quotation,
                                  const QVariant &materialsParameter, plat::Query &bands) {
    auto unpriced = quotationQuery(db, UnpricedMaterialSql, quotation);
    // The bands query is closed and rebound here, then opened in the same pipeline as the two
    // other checks.
    bands.close();
    bands.paramByName(QStringLiteral("ID_PARAMETRO_MATERIAIS")).setValue(materialsParameter);
    auto band = quotationQuery(db, ParticipantBandSql, quotation);
    band->paramByName(QStringLiteral("id_parametro_materiais")).setValue(materialsParameter);
    {
        // All three statements go out in one send; the block ends the pipeline before any result
        // is read below.
        plat::Pipeline pipeline(db);
        unpriced->open(pipeline);
        bands.open(pipeline);
        band->open(pipeline);
        pipeline.send();
    }
    ObtainChecks checks;
    // Only the first unpriced material, the lowest code, is named, even when several are unpriced.
    if (plat::rows::hasRows(unpriced.get()))
        checks.unpriced =
            QStringLiteral("ATENÇÃO: Não foi digitado valor em nenhuma cotação para o material ") +
            unpriced->fieldByName(QStringLiteral("nome_material")).asString() + QStringLiteral(".");
    // Needs both the company's bands and a band covering the highest total. With no bands, or a
    // highest total outside every band, no count is asked. COUNT(VALOR_TOTAL) counts only
    // participants with a non-null total. Example: a band asking 3 with 2 counted gives
    // "necessário haver 3 fornecedores".
    if (plat::rows::hasRows(&bands) && plat::rows::hasRows(band.get())) {
        const int required =
            band->fieldByName(QStringLiteral("QUANTIDADE_PARTICIPANTE")).asInteger();
        if (band->fieldByName(QStringLiteral("PARTICIPANTES_COM_VALOR")).asInteger() < required)
            checks.tooFewParticipants =
                QStringLiteral("ATENÇÃO. De acordo com o valor das cotações deste processo será "
                               "necessário haver %1 fornecedores participantes. Por favor, "
                               "adicione mais participantes ao processo para prosseguir")
                    .arg(required);
    }
    return checks;
}

void obtain(plat::Database &db, const Obtaining &obtaining, plat::Query &comparison,
            const std::function<void()> &rebuild) {
    inTransaction(db, rebuild, [&] {
        // The quotation is ours until the commit: a second session waits
        // here and then finds the winners.
        {
            // The lock is opened first in the pipeline, ahead of the re-reads of open quotes and
            // stored winners, which all run in the same round trip.
            auto lock = quotationQuery(db, LockQuotationSql, obtaining.quotation);
            auto open = quotationQuery(db, StoredOpenQuotesSql, obtaining.quotation);
            auto stored = quotationQuery(db, ExistsSql, obtaining.quotation);
            plat::Pipeline pipeline(db);
            lock->open(pipeline);
            open->open(pipeline);
            stored->open(pipeline);
            pipeline.send();
            QStringList names;
            for (open->first(); !open->eof(); open->next())
                names << open->fieldByName(QStringLiteral("razao_social_fornecedor")).asString();
            // Open quotes are refused before winners stored by another session, so a reopened
            // quote reports first.
            if (!names.isEmpty())
                throw plat::Error(openQuotesRefusal(names));
            if (plat::rows::hasRows(stored.get()))
                throw plat::Error(obtainedByAnother());
        }
        db.execute(QString::fromLatin1(ObtainSql),
                   {{QStringLiteral("id_cotacao_compra"), obtaining.quotation},
                    {QStringLiteral("data_base"), obtaining.base},
                    {QStringLiteral("converter"), obtaining.converter}});
        // The rebuild runs inside the transaction so that brcRefusal() sees the new winners. A
        // refusal then rolls back the package's writes as well.
        rebuild();
        if (const QString refusal =
                brcRefusal(comparison, obtaining.brcRule, obtaining.trackedItems);
            !refusal.isEmpty())
            throw plat::Error(refusal);
    });
}

// No lock or re-read here: a stale state is caught only by the caption comparison in
// obtainOrCancel().
void cancel(plat::Database &db, const QVariant &quotation, const std::function<void()> &rebuild) {
    inTransaction(db, rebuild, [&] {
        db.execute(QString::fromLatin1(CancelSql),
                   {{QStringLiteral("id_cotacao_compra"), quotation}});
        rebuild();
    });
}

// Takes each column from 1 to participants() and skips missing ones, so the names follow column
// order.
QStringList openQuotes(const QuotationSheetView &sheet) {
    QList<plat::Query *> headers;
    for (int n = 1; n <= sheet.participants(); ++n)
        if (const sheet::SupplierColumn *c = sheet.column(n))
            headers << c->Q_Fornecedor;
    return openQuotes(headers);
}

// Obtained: the caption becomes ClearWinner, invite and add-supplier are disabled, closing is
// enabled, each column's close-quote button is disabled and its winner buttons are enabled. Not
// obtained reverses each of these.
void showState(QuotationSheetView &sheet, bool obtained) {
    using Button = QuotationSheetView::Button;
    sheet.setCaption(Button::Winner,
                     obtained ? sheet::caption::ClearWinner : sheet::caption::GetWinner);
    sheet.setEnabled(Button::Invite, !obtained);
    sheet.setEnabled(Button::AddSupplier, !obtained);
    sheet.setEnabled(Button::Closing, obtained);
    for (int n = 1; n <= sheet.participants(); ++n)
        if (sheet::SupplierColumn *c = sheet.column(n)) {
            c->btnEncerrarCotacao->setEnabled(!obtained);
            c->btnVencedor->setEnabled(obtained);
            c->btnAlteraVencedor->setEnabled(obtained);
        }
}

// Reads the stored state before comparing the caption. After cancelling, the grids refresh even
// when the user declined the question, because cancelOnSheet() reports nothing back.
void obtainOrCancel(QuotationSheetView &sheet) {
    const bool stored = sheetHasWinner(sheet);
    if (const QString refusal =
            staleCaptionRefusal(stored, sheet.caption(QuotationSheetView::Button::Winner));
        !refusal.isEmpty()) {
        plat::showError(refusal);
        return;
    }
    if (stored)
        cancelOnSheet(sheet);
    else if (!obtainOnSheet(sheet))
        return;
    sheet.refreshSupplierGrids();
}

// Posts pending material edits first so the comparison's current row holds what was typed. A
// missing column or an empty comparison ends the call silently.
void changeWinner(QuotationSheetView &sheet, int n) {
    sheet.postMaterials();
    sheet::SupplierColumn *c = sheet.column(n);
    if (!c || !plat::rows::hasRows(&sheet.comparison()))
        return;
    if (const QString refusal = changeRefusal(sheet.comparison(), n); !refusal.isEmpty()) {
        plat::showError(refusal);
        return;
    }
    sheet.justify(*c->Q_Fornecedor, true);
}

// Material edits are posted even when several winners are not allowed; in that case the call then
// returns without a message.
void addOrRemoveWinners(QuotationSheetView &sheet) {
    sheet.postMaterials();
    if (!allowsSeveral(sheet.parameters()))
        return;
    sheet.chooseWinners();
}

// false selects the dialog's quantity mode, where changeWinner() passes true for winner mode.
void askQuantityJustification(QuotationSheetView &sheet, plat::Query &header) {
    sheet.justify(header, false);
}

} // namespace winners
