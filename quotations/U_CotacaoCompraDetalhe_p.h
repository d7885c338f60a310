#pragma once

// The private half of the quotation sheet (TF_CotacaoCompraDetalhe): the
// state the window keeps between its handlers and the steps they share,
// which no other screen calls. The form holds it (d) and it works on the
// form's published components (form), and it is the view the sheet's units
// have of it (QuotationSheetView). Only the sheet's own units include it.

#include "QuotationSheetView.h"
#include "QuoteRowWriter.h"
#include "SheetOpening.h"
#include "SupplierColumn.h"
#include "U_CotacaoCompraDetalhe.h"
#include "data/Bookmark.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class QPoint;

namespace plat {
class DBEdit;
class GridColumn;
class GridTableView;
class Pipeline;
class Query;
} // namespace plat

namespace sheet {
class RowPostChecks;
} // namespace sheet

class QuotationSheetPrivate final : public QuotationSheetView {
public:
    explicit QuotationSheetPrivate(TF_CotacaoCompraDetalhe *window);
    ~QuotationSheetPrivate();
    QuotationSheetPrivate(const QuotationSheetPrivate &) = delete;
    QuotationSheetPrivate &operator=(const QuotationSheetPrivate &) = delete;

    TF_CotacaoCompraDetalhe *const form;

    // ---- Building the window: its datasets, toolbar, process header,
    // sheet and translations, and each supplier column's bindings and
    // captions as it is built.
    void buildDataSets();
    void buildToolbar();
    void buildHeader();
    void buildSheet();
    void buildTranslator();
    void bindColumn(sheet::SupplierColumn &column);
    void translateColumn(const sheet::SupplierColumn &column);

    // ---- The process and the columns.
    // A field of the process record (the list's current row); null without
    // one.
    QVariant process(const char *fieldName) const;
    // The column a component belongs to, by its name's suffix ("_3"); 0 for
    // none.
    int numberOf(QObject *sender) const;

    // ---- Opening: the steps that read counts, parameters and states.
    // What the opening reads of the process before building anything, in
    // one round trip.
    void readProcessState();
    // The process as the opening's reads (SheetOpening) take it.
    sheetopening::Process openingProcess() const;
    void buildComparison(int participants, const QVariant &converter);
    void prepareSuppliers(plat::Pipeline &pipeline);
    // The datasets of the columns up to n that are neither built nor
    // awaiting their controls.
    void awaitColumns(int n);
    // Column n's datasets when they await their controls (taken out of
    // m_awaiting), else new ones.
    std::unique_ptr<sheet::SupplierColumn> columnData(int n);
    void showSuppliers();
    // The comparison for participants columns opened with every
    // participant's header, in one round trip, meanwhile (when given)
    // running while the server answers; the headers shown.
    void openWithHeaders(int participants, const QVariant &converter,
                         const std::function<void()> &meanwhile = {});
    void completeSuppliers(const QList<int> &columns);
    void showWinnerButtons();
    bool winnerExists();
    // The read-only view of a user without the update right.
    void readOnly();

    // A new overlay in FLoading, shown over the sheet unless a dialog shows
    // it itself.
    void showLoading(bool shown = true);
    void releaseLoading();

    // What the closing saves goes through save; when that is refused or
    // fails, the user may drop it and close (drop runs, true) or stay.
    bool saveOnClose(const std::function<void()> &save, const std::function<void()> &drop);
    // After closing, a process the refreshed list no longer shows: the
    // window says so, closes and acts no more on the list's current row.
    void refuseLostProcess();

    // ---- A row's post.
    void validateTypesAndUnits();
    // What a row's post reads per participant (RowPostChecks): read
    // together by prefetch() for the post, each check taking its part, or
    // read by a check called alone (into alone).
    std::unique_ptr<sheet::RowPostChecks> newChecks();
    sheet::RowPostChecks &checks(std::unique_ptr<sheet::RowPostChecks> &alone);
    void prefetch();
    void recalculate(const QList<double> &factors);
    void saveMaterial(plat::Query &dataSet);
    // The row's participants as the writer takes them: their quote ids and
    // names, what the sheet knows their rows hold, justifications cleared.
    QList<sheet::RowParticipant> rowParticipants(plat::Query &dataSet) const;

    // ---- Quote terms.
    void search(plat::DBEdit *edit, plat::Query &target, const QString &field, const QString &sql,
                const std::function<void()> &onExit);
    // Puts the delivery place's description into the header; false when
    // the place typed does not exist.
    bool describeDeliveryPlace(plat::Query &header);
    // The quote's total over its items' stored totals (items).
    void applyQuoteTotal(plat::Query &header, double items);

    // ---- The hint over the material grid.
    void showHint(plat::GridTableView *grid, const QPoint &position);
    void hideHint();

    // ---- The view of the sheet's units (QuotationSheetPrivate.cpp).
    plat::Database &database() const override;
    QWidget *window() override;
    plat::Query *processRecord() const override;
    void saveProcess() override;
    plat::Query &comparison() const override;
    void rebuildComparison() override;
    void rebuildWithHeaders() override;
    void postMaterials() override;
    const plat::Query *parameters() const override;
    const plat::Query *companyData() const override;
    plat::Query &storedOrders() override;
    plat::Query &storedWinner() override;
    plat::Query &participantBands() override;
    int trackedItems() const override;
    void setTrackedItems(int count) override;
    int participants() const override;
    sheet::SupplierColumn *column(int n) const override;
    void buildMissingColumns(int n) override;
    void postHeaders(int n) override;
    void reopenHeaders() override;
    void totalQuote(plat::Query &header) override;
    void applyFreight(int n) override;
    void refreshSupplierGrids() override;
    void refreshWinnerButton() override;
    const QLabel &invitedPicture(int n) const override;
    QString caption(Button button) const override;
    void setCaption(Button button, const QString &caption) override;
    void setEnabled(Button button, bool enabled) override;
    void enableRedispatch(bool enabled) override;
    void showOrders() override;
    void setInsertingSupplier(bool inserting) override;
    void showOverlay(const QString &text) override;
    void releaseOverlay() override;
    QVariant listed(const char *field) const override;
    QString webLink(const QString &key) override;
    QString webAddress() const override;
    bool relocateProcess(const QVariant &year, const QVariant &number) override;
    void searchParticipants() override;
    void justify(plat::Query &header, bool winner) override;
    void chooseWinners() override;

    std::vector<std::unique_ptr<sheet::SupplierColumn>> m_columns;
    // The columns after m_columns, in order, whose datasets exist and whose
    // controls are still to be made: their headers are read while the
    // controls are made.
    std::vector<std::unique_ptr<sheet::SupplierColumn>> m_awaiting;
    std::unique_ptr<sheet::SupplierColumn> m_template;
    sheet::Metrics m_metrics;
    QWidget *m_contents = nullptr; // ScrollBox1's contents
    QList<plat::GridTableView *> m_grids;
    int m_participants = 0;
    bool m_readOnly = false;
    // While the closing takes the focus away: the grids leave the row's
    // post to the closing.
    bool m_closing = false;
    bool m_severalWinners = false;
    // The columns' headers open together: each column's payment terms and
    // homologation wait (m_pendingSuppliers) and are read together.
    bool m_batchingSuppliers = false;
    QList<int> m_pendingSuppliers;
    QString m_user;
    // What the sheet knows each quote row holds, by material and
    // participant: written by this sheet since it opened, or loaded.
    QHash<QString, QVector<QVariant>> m_saved;
    // The participants whose stored quantity justification the row's post
    // clears (their offered quantity equals the requested one again).
    QList<int> m_clearedJustifications;
    // What the row being posted read, while its post runs.
    std::unique_ptr<sheet::RowPostChecks> m_checks;
    // The process ("year/number") the refreshed list lost after closing.
    QString m_lostProcess;

    // ---- The working fields the window's handlers share.
    int FUltimoIndiceFornecedorCriado = 0;
    bool FConsultandoMaterial = false;
    bool FInserindoFornecedor = false;
    int FItensRastreados = -1;
    int v_permiteAlterar = 0;
    bool v_informouJustificativa = false;
    QVariant oldCondicaoPagamento;
    plat::Bookmark BookMarkMat;
    bool FHintDisplayed = false;
    int FGridRecord = -1;
    plat::GridColumn *FItem = nullptr;
    TF_Loading *FLoading = nullptr;
};
