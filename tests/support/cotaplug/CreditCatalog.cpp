#include "CreditCatalog.h"

#include "LayoutCheck.h"
#include "U_DORVA.h"
#include "U_IdentificacaoCreditoPagar.h"
#include "app/Application.h"
#include "dbcontrols/DBDateEdit.h"
#include "reports/ReportPdfWriter.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace catalog {

namespace {

// The credit list over every demo credit: the last 60 days, both states.
TF_IdentificacaoCreditoPagar *abreListaCreditos() {
    auto *form = plat::createForm<TF_IdentificacaoCreditoPagar>(&plat::Application::instance());
    layoutcheck::showAndSettle(form);
    const QDate hoje = DataHoraServidor().date();
    form->AdrockDateTimeEdit1->setDate(hoje.addDays(-60));
    form->AdrockDateTimeEdit2->setDate(hoje);
    form->CheckBox2->setChecked(true);
    form->b_executa->click();
    QCoreApplication::processEvents();
    return form;
}

void fechaListaCreditos(TF_IdentificacaoCreditoPagar *form) {
    form->close();
    form->free();
}

} // namespace

QList<Window> creditWindows() {
    QList<Window> list;
    list << Window{QStringLiteral("F_IdentificacaoCreditoPagar"),
                   [](LibraryFixture &, const Visit &visit) {
                       TF_IdentificacaoCreditoPagar *form = abreListaCreditos();
                       visit(form);
                       fechaListaCreditos(form);
                   }};
    return list;
}

QList<Report> creditReports() {
    QList<Report> list;
    list << Report{
        QStringLiteral("IdentificacaoCreditoPagar"), [](LibraryFixture &, const QString &pdf) {
            TF_IdentificacaoCreditoPagar *form = abreListaCreditos();
            form->AbreResumo();
            const bool written = plat::ReportPdfWriter::write(form->ppReport1.layout(), pdf);
            fechaListaCreditos(form);
            return written;
        }};
    return list;
}

} // namespace catalog
