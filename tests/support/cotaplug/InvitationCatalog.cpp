/*
 * Supplies the window catalog with the invitation screens of process 41 and the prints of the
 * quotation request. Each Window entry opens the quotation sheet through onQuotationSheet and
 * passes the sheet, or the modal it raises, to the visit callback. Each Report entry loads a
 * QuoteRequestReport for one participant id and writes one of its two layouts to a PDF through
 * writeRequest. The third report sets the company's codigo_pais_empresa through the admin
 * connection before writing and sets it back to NULL after writeRequest returns, so later reports
 * read the column as NULL.
 */
#include "InvitationCatalog.h"

#include "LayoutCheck.h"
#include "LibraryFixture.h"
#include "QuoteInvitations.h"
#include "QuoteRequestReport.h"
#include "SupplierColumn.h"
#include "TestDb.h"
#include "U_CotacaoCompraDetalhe.h"
#include "app/Application.h"
#include "data/Query.h"
#include "reports/ReportPdfWriter.h"

#include <QObject>

namespace catalog {
namespace {

// The process whose quotation sheet every window in this file opens.
constexpr int InvitationProcess = 41;

// Writes the layout of the participant's request to the PDF file.
bool writeRequest(int participant, bool printed, const QString &pdf) {
    // The report is given a local parent, so it and its parent both go away when writeRequest
    // returns.
    QObject owner;
    QuoteRequestReport report(&owner);
    // open loads the participant's data before a layout is taken, so whichever layout is written
    // renders that participant's request.
    report.open(participant);
    // printed picks the paper layout ppReport1; false picks the e-mail layout ppReportMail.
    plat::Report &layout = printed ? report.ppReport1 : report.ppReportMail;
    // The writer's result is passed back, so a failed write reports false to the catalog.
    return plat::ReportPdfWriter::write(layout.layout(), pdf);
}

} // namespace

QList<Window> invitationWindows() {
    QList<Window> list;
    list << Window{QStringLiteral("F_CotacaoCompraDetalhe.convites"),
                   [](LibraryFixture &, const Visit &visit) {
                       // The sheet is shown and settled before visit, so the picture is taken with
                       // its final geometry.
                       onQuotationSheet(InvitationProcess, [&](TF_CotacaoCompraDetalhe &d) {
                           layoutcheck::showAndSettle(&d);
                           visit(&d);
                       });
                   }};
    // The printed request of the first participant in the preview.
    list << Window{
        QStringLiteral("F_Preview.Q_Proposta"), [](LibraryFixture &, const Visit &visit) {
            onQuotationSheet(InvitationProcess, [&](TF_CotacaoCompraDetalhe &d) {
                // The report tied to sheet d is opened on the first participant column's row,
                // whose ID_COTACAO_COMPRA_FORNECEDOR is read from that column's Q_Fornecedor
                // dataset.
                QuoteRequestReport &report = QuoteRequestReport::of(&d);
                report.open(
                    d.supplierColumn(1)
                        ->Q_Fornecedor->fieldByName(QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"))
                        .value());
                // visitModal runs the preview call and visits the modal window it raises.
                windowvisit::visitModal(visit, [&] { report.preview(&d); });
            });
        }};
    // The e-mail participant's composer with the request attached.
    list << Window{QStringLiteral("F_Notify.convite"), [](LibraryFixture &, const Visit &visit) {
                       onQuotationSheet(InvitationProcess, [&](TF_CotacaoCompraDetalhe &d) {
                           // Guarded as the column's button is.
                           windowvisit::visitModal(visit, [&] {
                               plat::guarded(&d, [&] {
                                   // Only the second participant column is invited, with the
                                   // sheet's view passed along.
                                   quoteinvitations::inviteOne(d.view(), *d.supplierColumn(2));
                               });
                           });
                       });
                   }};
    return list;
}

QList<Report> invitationReports() {
    QList<Report> list;
    list << Report{
        QStringLiteral("Q_Proposta.ppReport1"),
        [](LibraryFixture &, const QString &pdf) { return writeRequest(4101, true, pdf); }};
    list << Report{
        QStringLiteral("Q_Proposta.ppReportMail"),
        [](LibraryFixture &, const QString &pdf) { return writeRequest(4103, false, pdf); }};
    // The request of participant 4102 written while codigo_pais_empresa holds 5860; the value is
    // put back to NULL only after the write, so the write sees 5860.
    list << Report{QStringLiteral("Q_Proposta.5860"),
                   [](LibraryFixture &library, const QString &pdf) {
                       testdb::exec(library.admin(),
                                    "UPDATE dorva.config_dorva SET codigo_pais_empresa = 5860");
                       const bool written = writeRequest(4102, false, pdf);
                       testdb::exec(library.admin(),
                                    "UPDATE dorva.config_dorva SET codigo_pais_empresa = NULL");
                       return written;
                   }};
    return list;
}

} // namespace catalog
