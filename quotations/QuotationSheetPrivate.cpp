// The sheet's private half as the view its units have of the sheet
// (QuotationSheetView): each member forwards to the form's components and
// steps, or to the list that opened it.

#include "SheetCaptions.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheJustificativa.h"
#include "U_CotacaoCompraDetalheParticipante.h"
#include "U_CotacaoCompraDetalheVencedores.h"
#include "U_CotacaoCompraDetalhe_p.h"
#include "U_DORVA.h"
#include "U_Loading.h"
#include "app/Error.h"
#include "dbcontrols/DBCheckBox.h"
#include "dbcontrols/DBRadioGroup.h"
#include "dbcontrols/DBText.h"
#include "windows/Form.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QLabel>
#include <utility>

namespace {

// Maps each of the view's four Button values to the form's toolbar button that caption, setCaption
// and setEnabled act on.
plat::ToolButton *sheetButton(const TF_CotacaoCompraDetalhe &form,
                              QuotationSheetView::Button button) {
    switch (button) {
    case QuotationSheetView::Button::Invite:
        return form.b_EnviarConvite;
    case QuotationSheetView::Button::Winner:
        return form.b_vencedor;
    case QuotationSheetView::Button::Closing:
        return form.b_FecharCotacao;
    case QuotationSheetView::Button::AddSupplier:
        return form.btnAdicionaFornecedor;
    }
    // Reached only for a value outside the four enumerators.
    return nullptr;
}

} // namespace

// The database comes from the form class's sheetDatabase, not from this sheet's form instance.
plat::Database &QuotationSheetPrivate::database() const {
    return TF_CotacaoCompraDetalhe::sheetDatabase();
}

QWidget *QuotationSheetPrivate::window() {
    return form;
}

plat::Query *QuotationSheetPrivate::processRecord() const {
    return form->MainTable;
}

void QuotationSheetPrivate::saveProcess() {
    form->Grava();
}

plat::Query &QuotationSheetPrivate::comparison() const {
    return *form->Q_Material;
}

void QuotationSheetPrivate::rebuildComparison() {
    form->MontarAbrirQueryMaterial();
}

// The participant count and converter of the opening process are read first, and that one count
// then feeds both awaitColumns and the columns built in the callback.
void QuotationSheetPrivate::rebuildWithHeaders() {
    const sheetopening::Shape shape =
        sheetopening::readShape(form->sheetDatabase(), *form->Q_TotalFornecedores,
                                *form->Q_VerificaConversao, openingProcess());
    // Columns of participants added since are made while the server works
    // on the comparison and the headers, theirs among them; the formats
    // they offer are read first (nothing is sent meanwhile).
    form->ListaFormatosEnvio();
    awaitColumns(shape.participants);
    // The callback captures the count by value, so it builds columns 1 to the count read above,
    // whatever the form's own count is by then.
    openWithHeaders(shape.participants, shape.converter,
                    [this, n = shape.participants] { form->buildMissingColumns(n); });
}

void QuotationSheetPrivate::postMaterials() {
    form->AtualizaDadosMateriais();
}

const plat::Query *QuotationSheetPrivate::parameters() const {
    return form->Q_Parametros;
}

const plat::Query *QuotationSheetPrivate::companyData() const {
    return form->Q_Dados_Empresa;
}

plat::Query &QuotationSheetPrivate::storedOrders() {
    return *form->Q_ExisteOrdemCompra;
}

plat::Query &QuotationSheetPrivate::storedWinner() {
    return *form->Q_ExisteVencedor;
}

plat::Query &QuotationSheetPrivate::participantBands() {
    return *form->Q_Parametro_Cotacao_Participante;
}

int QuotationSheetPrivate::trackedItems() const {
    return FItensRastreados;
}

void QuotationSheetPrivate::setTrackedItems(int count) {
    FItensRastreados = count;
}

int QuotationSheetPrivate::participants() const {
    return form->participantTotal();
}

sheet::SupplierColumn *QuotationSheetPrivate::column(int n) const {
    return form->supplierColumn(n);
}

void QuotationSheetPrivate::buildMissingColumns(int n) {
    form->buildMissingColumns(n);
}

void QuotationSheetPrivate::postHeaders(int n) {
    form->AtualizaDadosFornecedor(n);
}

void QuotationSheetPrivate::reopenHeaders() {
    form->OpenQueryFornecedor();
}

void QuotationSheetPrivate::totalQuote(plat::Query &header) {
    form->ValorTotalFornecedor(header);
}

// A column never built is skipped. Otherwise the column's freight radio group click handler runs
// as if the user had chosen, so the freight fields follow its current choice.
void QuotationSheetPrivate::applyFreight(int n) {
    if (sheet::SupplierColumn *c = form->supplierColumn(n))
        form->rdgFretePorContaClick(c->rdgFretePorConta);
}

void QuotationSheetPrivate::refreshSupplierGrids() {
    form->AtualizaGridsFornecedores();
}

void QuotationSheetPrivate::refreshWinnerButton() {
    form->HabilitaDesabilitaBotaoVencedor();
}

const QLabel &QuotationSheetPrivate::invitedPicture(int n) const {
    // Odd n (1, 3, …) gets ImageCotacaoAzul and even n (2, 4, …) gets ImageCotacaoAmarelo, so
    // neighbouring columns alternate.
    return *(n % 2 == 1 ? form->ImageCotacaoAzul : form->ImageCotacaoAmarelo);
}

QString QuotationSheetPrivate::caption(Button button) const {
    return sheetButton(*form, button)->caption();
}

void QuotationSheetPrivate::setCaption(Button button, const QString &caption) {
    sheetButton(*form, button)->setCaption(caption);
}

void QuotationSheetPrivate::setEnabled(Button button, bool enabled) {
    sheetButton(*form, button)->setEnabled(enabled);
}

void QuotationSheetPrivate::enableRedispatch(bool enabled) {
    form->DBCkB_Redespacho->setEnabled(enabled);
}

void QuotationSheetPrivate::showOrders() {
    form->lbOrdemCompra->show();
    form->DBTxtOrdemCompra->show();
}

void QuotationSheetPrivate::setInsertingSupplier(bool inserting) {
    FInserindoFornecedor = inserting;
}

void QuotationSheetPrivate::showOverlay(const QString &text) {
    // Any earlier overlay is freed first, so a second call does not stack a second one.
    releaseLoading();
    FLoading = new TF_Loading;
    // With empty text the TF_Loading is created but not started, and is kept for a dialog that
    // shows it itself.
    if (!text.isEmpty())
        FLoading->ExecutaLoading(form, text, Qt::black, 170);
}

void QuotationSheetPrivate::releaseOverlay() {
    releaseLoading();
}

QVariant QuotationSheetPrivate::listed(const char *field) const {
    const TF_CotacaoCompra *list = form->ownerList();
    // Without an owner list, currentValue is handed nullptr instead of the list's Q_Maintable.
    return TF_CotacaoCompraDetalhe::currentValue(list ? list->Q_Maintable : nullptr,
                                                 QLatin1String(field));
}

QString QuotationSheetPrivate::webLink(const QString &key) {
    TF_CotacaoCompra *list = form->ownerList();
    if (!list)
        throw plat::Error(QStringLiteral("F_CotacaoCompra not found"));
    // LinkCotacaoWebFornecedor leaves the link in the list's URLcriptografado, and std::exchange
    // below returns it and leaves an empty string there.
    list->LinkCotacaoWebFornecedor(key);
    // The link opens the supplier's proposal to whoever holds it: it goes
    // into the mail only, never into a message, the log or a trace.
    return std::exchange(list->URLcriptografado, QString());
}

QString QuotationSheetPrivate::webAddress() const {
    const TF_CotacaoCompra *list = form->ownerList();
    return TF_CotacaoCompraDetalhe::currentValue(list ? list->Q_Parametros : nullptr,
                                                 QStringLiteral("URL_PROCESSO_WEB"))
        .toString();
}

bool QuotationSheetPrivate::relocateProcess(const QVariant &year, const QVariant &number) {
    TF_CotacaoCompra *list = form->ownerList();
    plat::Query *record = form->MainTable;
    // Without a list or a process record nothing is done and true is returned, so callers go on as
    // if the process were found.
    if (!list || !record)
        return true;
    // The box is ticked and the list's search re-run only when it is not ticked yet, so a repeated
    // call does not search again.
    if (!list->ckbLiberadoAprovacao->isChecked()) {
        list->ckbLiberadoAprovacao->setChecked(true);
        list->B_LocalizaClick(list->ckbLiberadoAprovacao);
    }
    InsereClausulaIn(99, 2);
    // A pending edit of the process record is cancelled, not saved, before the list's query is
    // closed.
    if (record->isEditing())
        record->cancel();
    // Closing and opening re-reads the list's rows from the database.
    list->Q_Maintable->close();
    list->Q_Maintable->open();
    // The field list names number before year, matching the order of the values.
    if (!list->Q_Maintable->locate(QStringLiteral("NUMERO_PROCESSO;ANO_PROCESSO"),
                                   QVariantList{number, year}))
        return false;
    // The record goes back into edit only once the process is found; a miss returns false with the
    // record left out of edit.
    record->edit();
    return true;
}

void QuotationSheetPrivate::searchParticipants() {
    struct Release {
        // The destructor frees the dialog and clears F_CotacaoCompraDetalheParticipante whenever
        // the function leaves, also when showModal throws, so the pointer never names a freed
        // dialog.
        ~Release() {
            if (F_CotacaoCompraDetalheParticipante) {
                F_CotacaoCompraDetalheParticipante->free();
                F_CotacaoCompraDetalheParticipante = nullptr;
            }
        }
    } release;
    // The pointer is set before showModal, so it names the dialog for the whole modal run.
    F_CotacaoCompraDetalheParticipante =
        plat::createForm<TF_CotacaoCompraDetalheParticipante>(form);
    F_CotacaoCompraDetalheParticipante->showModal();
}

void QuotationSheetPrivate::justify(plat::Query &header, bool winner) {
    // The dialog keeps a pointer to the caller's header, which must outlive the modal call.
    auto dialog = plat::makeForm<TF_CotacaoCompraDetalheJustificativa>(form);
    dialog->vencedor = winner;
    dialog->QueryFornecedor = &header;
    dialog->showModal();
}

void QuotationSheetPrivate::chooseWinners() {
    auto dialog = plat::makeForm<TF_CotacaoCompraDetalheVencedores>(form);
    // vencedor is always true here, whereas justify passes the caller's choice.
    dialog->vencedor = true;
    dialog->showModal();
}
