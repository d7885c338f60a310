/*
 * Credit-identification windows and the report of the cotaplug catalog. openCreditList shows the
 * credit list, sets its date range from the server's date and runs the query. closeCreditList
 * closes and frees it, so each opener pairs the two calls. withIdentificationOf opens the
 * identification modally from that list through a ModalAnswerer. creditReports writes the list's
 * summary report to a PDF.
 */
#include "CreditCatalog.h"

#include "LayoutCheck.h"
#include "ModalAnswerer.h"
#include "U_DORVA.h"
#include "U_IdentificacaoCreditoPagar.h"
#include "U_IdentificacaoCreditoPagarDetalhe.h"
#include "app/Application.h"
#include "data/Query.h"
#include "dbcontrols/DBDateEdit.h"
#include "reports/ReportPdfWriter.h"
#include "windows/Button.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace catalog {

namespace {

// The credit list over every demo credit: the last 60 days, both states.
TF_IdentificacaoCreditoPagar *openCreditList() {
    auto *form = plat::createForm<TF_IdentificacaoCreditoPagar>(&plat::Application::instance());
    layoutcheck::showAndSettle(form);
    // The range is counted from the server's date, not the local clock, so it covers the demo
    // credits wherever the test runs.
    const QDate today = DataHoraServidor().date();
    form->AdrockDateTimeEdit1->setDate(today.addDays(-60));
    form->AdrockDateTimeEdit2->setDate(today);
    form->CheckBox2->setChecked(true);
    form->b_executa->click();
    // Events queued by the query's click are run before the caller uses the list.
    QCoreApplication::processEvents();
    return form;
}

void closeCreditList(TF_IdentificacaoCreditoPagar *form) {
    form->close();
    form->free();
}

// The identification of the demo credit paid in part, opened from the
// list; inside it runs with it shown.
void withIdentificationOf(
    const std::function<void(TF_IdentificacaoCreditoPagarDetalhe &)> &inside) {
    TF_IdentificacaoCreditoPagar *form = openCreditList();
    form->Q_Credito->locate(QStringLiteral("ID_CREDITO_PAGAR"), 2);
    // The answerer runs this callback from inside the identification's modal loop and closes the
    // window when inside returns.
    ModalAnswerer identification([&](QWidget *modal) {
        auto *d = qobject_cast<TF_IdentificacaoCreditoPagarDetalhe *>(modal);
        layoutcheck::showAndSettle(d);
        inside(*d);
        d->close();
    });
    // B_Altera opens the identification modally; waitDone then waits for the answerer before the
    // list is closed.
    form->B_Altera->click();
    identification.waitDone();
    closeCreditList(form);
}

} // namespace

QList<Window> creditWindows() {
    QList<Window> list;
    list << Window{QStringLiteral("F_IdentificacaoCreditoPagar"),
                   [](LibraryFixture &, const Visit &visit) {
                       TF_IdentificacaoCreditoPagar *form = openCreditList();
                       visit(form);
                       closeCreditList(form);
                   }};
    list << Window{QStringLiteral("F_IdentificacaoCreditoPagarDetalhe"),
                   [](LibraryFixture &, const Visit &visit) {
                       withIdentificationOf(
                           [&](TF_IdentificacaoCreditoPagarDetalhe &d) { visit(&d); });
                   }};
    // The payment of an open title with an early-payment discount.
    list << Window{QStringLiteral("F_IdentificacaoCreditoPagarDetalheTitulo"),
                   [](LibraryFixture &, const Visit &visit) {
                       withIdentificationOf([&](TF_IdentificacaoCreditoPagarDetalhe &d) {
                           // A second modal level: the payment window opens from inside the
                           // identification's own modal callback, after edPesquisa is filled and
                           // b_baixardetalhe is clicked.
                           windowvisit::visitModal(visit, [&] {
                               d.edPesquisa->setText(QStringLiteral("102"));
                               d.b_baixardetalhe->click();
                           });
                       });
                   }};
    return list;
}

QList<Report> creditReports() {
    QList<Report> list;
    list << Report{
        QStringLiteral("IdentificacaoCreditoPagar"), [](LibraryFixture &, const QString &pdf) {
            TF_IdentificacaoCreditoPagar *form = openCreditList();
            // The summary is opened before ppReport1's layout is written, and the write's result
            // is returned only after the list is closed.
            form->openSummary();
            const bool written = plat::ReportPdfWriter::write(form->ppReport1.layout(), pdf);
            closeCreditList(form);
            return written;
        }};
    return list;
}

} // namespace catalog
