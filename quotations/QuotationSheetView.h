#pragma once

#include <QString>
#include <QVariant>

class QLabel;
class QWidget;

namespace plat {
class Database;
class Query;
} // namespace plat

namespace sheet {
class SupplierColumn;
}

// What the sheet's units (participants, invitations, winners, closing a
// quote, closing the purchase) ask of the quotation sheet that shows the
// process: its records and queries, the refresh steps they run after a
// change, the buttons whose caption and state they change, the overlay,
// the list behind the sheet and the dialogs they open. The sheet's private
// half implements it, so the units never see the window and their tests
// drive them through a small fake.
class QuotationSheetView {
public:
    // The toolbar buttons the units change.
    enum class Button {
        Invite,      // b_EnviarConvite
        Winner,      // b_vencedor
        Closing,     // b_FecharCotacao
        AddSupplier, // btnAdicionaFornecedor
    };

    // "Data_Base", on which the sheet and its units work.
    virtual plat::Database &database() const = 0;
    // The window: the owner of the reports and composers the units open.
    virtual QWidget *window() = 0;

    // ---- The process and the comparison.
    // The process record (the list's current row); nullptr without one.
    virtual plat::Query *processRecord() const = 0;
    // A field of the process record; null without a record or a value.
    QVariant processValue(const char *field) const;
    // Saves the process record as the record editor does (it leaves edit).
    virtual void saveProcess() = 0;
    // The comparison (Q_Material): a row per material, the participants'
    // fields side by side.
    virtual plat::Query &comparison() const = 0;
    // Builds the comparison anew and reopens it (it leaves its row).
    virtual void rebuildComparison() = 0;
    // The comparison built anew and every participant's header read again
    // together, as rebuildComparison then reopenHeaders would, in one round
    // trip after the participant count's.
    virtual void rebuildWithHeaders() = 0;
    // A price still being typed reaches the comparison's row, posted.
    virtual void postMaterials() = 0;
    // The company's materials parameters (Q_Parametros) and its data for
    // the mails (Q_Dados_Empresa); either may be closed.
    virtual const plat::Query *parameters() const = 0;
    virtual const plat::Query *companyData() const = 0;
    // The queries the sheet keeps of the stored state, reopened by whoever
    // reads them: the process's orders, whether a winner exists, the
    // bands of the minimum number of participants.
    virtual plat::Query &storedOrders() = 0;
    virtual plat::Query &storedWinner() = 0;
    virtual plat::Query &participantBands() = 0;
    // The tracked (BRC) items of the process; -1 when not counted.
    virtual int trackedItems() const = 0;
    virtual void setTrackedItems(int count) = 0;

    // ---- The participants' columns.
    // The participants shown (the count at the last opening or refresh).
    virtual int participants() const = 0;
    // Column n; nullptr when it was never built.
    virtual sheet::SupplierColumn *column(int n) const = 0;
    // Columns 1 to n, a missing one built as a participant added now gets it.
    virtual void buildMissingColumns(int n) = 0;
    // Posts the header of participant n being edited, every one's for 0.
    virtual void postHeaders(int n) = 0;
    // Every participant's header read again from the database.
    virtual void reopenHeaders() = 0;
    // The header's total over its items' stored totals, into the header.
    virtual void totalQuote(plat::Query &header) = 0;
    // Column n's freight fields as its freight choice asks.
    virtual void applyFreight(int n) = 0;
    // The supplier grids drawn again (winners, states).
    virtual void refreshSupplierGrids() = 0;
    // The winner button and the requisition buttons by the quote states.
    virtual void refreshWinnerButton() = 0;
    // The picture of a participant invited to quote, in column n's colour.
    virtual const QLabel &invitedPicture(int n) const = 0;

    // ---- Buttons and header.
    virtual QString caption(Button button) const = 0;
    virtual void setCaption(Button button, const QString &caption) = 0;
    virtual void setEnabled(Button button, bool enabled) = 0;
    // The redispatch box may be changed.
    virtual void enableRedispatch(bool enabled) = 0;
    // The header shows the process's purchase orders.
    virtual void showOrders() = 0;

    // ---- While a unit works.
    // "Inserting a supplier" (FInserindoFornecedor): the participant search
    // adds through the sheet.
    virtual void setInsertingSupplier(bool inserting) = 0;
    // A new overlay over the sheet with its text; with none, kept for the
    // dialog that shows it itself.
    virtual void showOverlay(const QString &text) = 0;
    // The overlay hidden and freed; nothing without one.
    virtual void releaseOverlay() = 0;

    // ---- The list behind the sheet.
    // A field of the list's current row; null without a list or a row.
    virtual QVariant listed(const char *field) const = 0;
    // The participant's personal web link, from the web-process service
    // (key: its quote id as the queue writes it); the list keeps no copy.
    virtual QString webLink(const QString &key) = 0;
    // The web-process service's own address (URL_PROCESSO_WEB).
    virtual QString webAddress() const = 0;
    // The list ticks "Liberado Aprovação", lists status 2 too and finds
    // the process (year, number) again, in edit; false when it no longer
    // shows it.
    virtual bool relocateProcess(const QVariant &year, const QVariant &number) = 0;

    // ---- The dialogs the units open, modally, over the sheet.
    // The participant search, which adds through InsereFornecedor.
    virtual void searchParticipants() = 0;
    // The justification of the participant's header: of a changed winner
    // (winner) or of an offered quantity.
    virtual void justify(plat::Query &header, bool winner) = 0;
    // The winners of the current material, where several are allowed.
    virtual void chooseWinners() = 0;

protected:
    ~QuotationSheetView() = default;
};
