/*
 * Stands in for the quotation sheet's view interface: the data calls work on real queries over a
 * private database copy, while the window-bound calls are only recorded. The constructor binds the
 * queries to the copy and gives them their fixed statements. openProcess must run before
 * processRecord, comparison or column return the process, because it opens the record, the
 * parameters and the comparison and builds one supplier column per participant. Most refresh,
 * dialog and overlay calls only append a line to steps, and caption and enabling calls land in the
 * public maps. The header save and totalQuote are the calls that write data, so tests can check
 * both the order of requests and what reached the database.
 */
#pragma once

// The quotation sheet as its units see it (QuotationSheetView), without
// the window: the participants' columns of a stored process read from a
// fresh copy of the demo database ("Data_Base"), the buttons as captions
// and states, and every refresh step or dialog the units ask for written
// down in order, for the tests of the units' own decisions.

#include "ComparisonStatement.h"
#include "DataTestDb.h"
#include "PurchaseClosing.h"
#include "QuotationSheetView.h"
#include "QuoteRowWriter.h"
#include "QuoteTerms.h"
#include "QuoteWinners.h"
#include "SupplierColumn.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/RowValues.h"

#include <QDate>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class FakeSheetView : public QuotationSheetView {
public:
    // setupSql goes to the copy, so a test can shape the database before any query here is opened.
    explicit FakeSheetView(const QStringList &setupSql = {})
        : copy(QStringLiteral("sheetview"), setupSql) {
        // These six queries share the copy's connection; each column's header query is given its
        // parameters later, in openProcess.
        for (plat::Query *q :
             {&m_record, &m_parameters, &m_comparison, &m_orders, &m_winner, &m_bands})
            q->setDatabase(copy.database.get());
        m_parameters.setSql({QStringLiteral(
            "SELECT * FROM DORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1")});
        // ORDEM_COMPRA is a typed NULL column, so the record carries a field of that name although
        // nothing here fills it.
        m_record.setSql({QStringLiteral("SELECT P.*, C.ID_COTACAO_COMPRA,"
                                        "       CAST(NULL AS VARCHAR(200)) ORDEM_COMPRA"
                                        "  FROM DORVA_MAT.PROCESSO_COMPRA P"
                                        "  JOIN DORVA_MAT.COTACAO_COMPRA C"
                                        "    ON C.ANO_PROCESSO = P.ANO_PROCESSO"
                                        "   AND C.NUMERO_PROCESSO = P.NUMERO_PROCESSO"
                                        " WHERE P.ANO_PROCESSO = 2026"
                                        "   AND P.NUMERO_PROCESSO = :numero_processo")});
        m_orders.setSql(purchaseclosing::ordersSql());
        m_winner.setSql(winners::existsSql());
        m_bands.setSql(winners::bandsSql());
    }

    // Process 2026/number: its record, its comparison and columns
    // 1..participants, opened.
    void openProcess(int number, int participants) {
        // Closing first lets a later call reopen the record with a new number.
        m_record.close();
        m_record.paramByName(QStringLiteral("numero_processo")).setValue(number);
        m_record.open();
        // Until this point processRecord answers nullptr.
        m_process = &m_record;
        m_parameters.close();
        m_parameters.open();
        m_comparison.close();
        // The comparison statement depends on the participant count, so it is rebuilt on each call
        // before its parameters are set, with converter N and today as base date.
        m_comparison.setSql(comparison::statement(participants));
        m_comparison.paramByName(QStringLiteral("ano_processo")).setValue(2026);
        m_comparison.paramByName(QStringLiteral("numero_processo")).setValue(number);
        m_comparison.paramByName(QStringLiteral("converter")).setValue(QStringLiteral("N"));
        m_comparison.paramByName(QStringLiteral("data_base")).setValue(QDate::currentDate());
        m_comparison.open();
        // Clearing destroys the old columns and their queries, so pointers taken from an earlier
        // column() call go stale.
        m_columns.clear();
        for (int n = 1; n <= participants; ++n) {
            auto c =
                std::make_unique<sheet::SupplierColumn>(n, &m_window, &m_window, nullptr, nullptr,
                                                        nullptr, sheet::metrics(m_window.font()));
            plat::Query &q = *c->Q_Fornecedor;
            q.paramByName(QStringLiteral("ordem")).setValue(n);
            q.paramByName(QStringLiteral("ano_processo")).setValue(2026);
            q.paramByName(QStringLiteral("numero_processo")).setValue(number);
            // The header's save as the sheet makes it.
            q.afterPost = [this, number](plat::Query &header) {
                quoteterms::write(*copy.database, header, m_orders, 2026, number);
                header.commitUpdates();
            };
            q.open();
            m_columns.push_back(std::move(c));
        }
    }
    // A statement of a second session.
    void change(const QString &sql) { testdb::exec(copy.admin.get(), sql); }
    // Reads through the copy's admin connection, a session apart from the one the queries use.
    QString stored(const QString &sql) { return copy.adminScalar(sql); }

    plat::Database &database() const override { return *copy.database; }
    QWidget *window() override { return &m_window; }
    plat::Query *processRecord() const override { return m_process; }
    void saveProcess() override { steps << QStringLiteral("saveProcess"); }
    plat::Query &comparison() const override { return m_comparison; }
    void rebuildComparison() override { steps << QStringLiteral("rebuildComparison"); }
    void rebuildWithHeaders() override { steps << QStringLiteral("rebuildWithHeaders"); }
    void postMaterials() override { steps << QStringLiteral("postMaterials"); }
    const plat::Query *parameters() const override { return &m_parameters; }
    // Units asking for company data get nullptr here.
    const plat::Query *companyData() const override { return nullptr; }
    plat::Query &storedOrders() override { return m_orders; }
    plat::Query &storedWinner() override { return m_winner; }
    plat::Query &participantBands() override { return m_bands; }
    int trackedItems() const override { return tracked; }
    void setTrackedItems(int count) override { tracked = count; }
    int participants() const override { return int(m_columns.size()); }
    sheet::SupplierColumn *column(int n) const override {
        // Participants are numbered from 1: with three columns, column(2) is m_columns[1], and
        // column(0) or column(4) gives nullptr.
        return n >= 1 && n <= participants() ? m_columns[size_t(n - 1)].get() : nullptr;
    }
    void buildMissingColumns(int n) override {
        steps << QStringLiteral("buildMissingColumns %1").arg(n);
    }
    void postHeaders(int n) override { steps << QStringLiteral("postHeaders %1").arg(n); }
    void reopenHeaders() override { steps << QStringLiteral("reopenHeaders"); }
    // The header's total over its items as stored, as the sheet sums it.
    void totalQuote(plat::Query &header) override {
        steps << QStringLiteral("totalQuote");
        plat::Query items;
        items.setDatabase(copy.database.get());
        items.setSql(sheet::QuoteRowWriter::itemsTotalStatement());
        items.paramByName(QStringLiteral("id_cotacao_compra_fornecedor"))
            .setValue(
                plat::rows::valueOrNull(header, QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR")));
        items.open();
        // Edit mode is entered only when the header is not already editing, so a pending edit
        // keeps its changes.
        if (!header.isEditing())
            header.edit();
        header.fieldByName(QStringLiteral("VALOR_TOTAL"))
            .setValue(quoteterms::quoteTotal(
                header, items.fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat()));
    }
    void applyFreight(int n) override { steps << QStringLiteral("applyFreight %1").arg(n); }
    void refreshSupplierGrids() override { steps << QStringLiteral("refreshSupplierGrids"); }
    void refreshWinnerButton() override { steps << QStringLiteral("refreshWinnerButton"); }
    // Every participant gets the same label.
    const QLabel &invitedPicture(int) const override { return m_picture; }
    // A button with no caption set yields an empty string through QMap::value.
    QString caption(Button button) const override { return captions.value(button); }
    void setCaption(Button button, const QString &caption) override { captions[button] = caption; }
    void setEnabled(Button button, bool on) override { enabled[button] = on; }
    void enableRedispatch(bool on) override { redispatch = on; }
    void showOrders() override { steps << QStringLiteral("showOrders"); }
    void setInsertingSupplier(bool inserting) override {
        steps << QStringLiteral("inserting %1").arg(inserting);
    }
    void showOverlay(const QString &text) override { steps << QStringLiteral("overlay ") + text; }
    void releaseOverlay() override { steps << QStringLiteral("releaseOverlay"); }
    // Any listed field comes back as an invalid QVariant, whatever its name.
    QVariant listed(const char *) const override { return {}; }
    QString webLink(const QString &) override {
        steps << QStringLiteral("webLink");
        return link;
    }
    QString webAddress() const override { return address; }
    // Relocation is only noted and reported as done.
    bool relocateProcess(const QVariant &, const QVariant &) override {
        steps << QStringLiteral("relocateProcess");
        return true;
    }
    void searchParticipants() override {
        steps << QStringLiteral("searchParticipants");
        // The hook lets a test act as the buyer during the search; without it the step is only
        // noted.
        if (onSearch)
            onSearch();
    }
    void justify(plat::Query &, bool winner) override {
        steps << QStringLiteral("justify %1").arg(winner);
    }
    void chooseWinners() override { steps << QStringLiteral("chooseWinners"); }

    DataTestDb copy;
    // What the units asked of the sheet, in order.
    QStringList steps;
    QMap<Button, QString> captions;
    QMap<Button, bool> enabled;
    bool redispatch = true;
    // -1 stays until a unit sets the count.
    int tracked = -1;
    // What the buyer does in the participant search.
    std::function<void()> onSearch;
    // What the web-process service answers, and its own address.
    QString link;
    QString address = QStringLiteral("https://cotacao.example/p/");

private:
    QWidget m_window;
    QLabel m_picture;
    plat::Query *m_process = nullptr;
    plat::Query m_record, m_parameters;
    // Mutable because comparison() is const yet hands out a modifiable query.
    mutable plat::Query m_comparison;
    plat::Query m_orders, m_winner, m_bands;
    std::vector<std::unique_ptr<sheet::SupplierColumn>> m_columns;
};
