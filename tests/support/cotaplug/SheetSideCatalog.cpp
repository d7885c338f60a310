#include "SheetSideCatalog.h"

#include "SupplierColumn.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheCredito.h"
#include "U_CotacaoCompraDetalheFornecedor.h"
#include "U_CotacaoCompraObservacao.h"
#include "U_CotacaoCompraUltimasCompras.h"
#include "app/Application.h"
#include "data/Query.h"
#include "reports/ReportPdfWriter.h"

#include <QTabWidget>

namespace catalog {

QList<Window> sheetSideWindows() {
    QList<Window> list;
    // Transportes Rápido Sul, the fifth participant of process 15: a
    // supplier that is also a customer and a carrier.
    list << Window{QStringLiteral("F_CotacaoCompraDetalheFornecedor"),
                   [](LibraryFixture &, const Visit &visit) {
                       onQuotationSheet(15, [&](TF_CotacaoCompraDetalhe &d) {
                           // Guarded as the column's button is.
                           windowvisit::visitModal(visit, [&] {
                               plat::guarded(&d, [&] {
                                   TF_CotacaoCompraDetalheFornecedor::AlteraParticipante(
                                       d, d.supplierColumn(5));
                               });
                           });
                       });
                   }};
    // Rolamentos Paraná's quote in process 14: the buyer's note, the
    // supplier's, and its changes on the web and in the sheet.
    list << Window{
        QStringLiteral("F_CotacaoCompraObservacao"), [](LibraryFixture &, const Visit &visit) {
            onQuotationSheet(14, [&](TF_CotacaoCompraDetalhe &d) {
                windowvisit::visitModal(visit, [&] {
                    TF_CotacaoCompraObservacao::AlterarObservacao(d, d.supplierColumn(2));
                });
            });
        }};
    // Paper in process 17: bought twelve times, in two warehouses, one
    // participant's quantity adjusted; a picture of each tab.
    const QStringList tabs = {QString(), QStringLiteral("_Estoque"),
                              QStringLiteral("_QuantidadesAjustadas")};
    for (int tab = 0; tab < tabs.size(); ++tab)
        list << Window{QStringLiteral("F_CotacaoCompraUltimasCompras") + tabs[tab],
                       [tab](LibraryFixture &, const Visit &visit) {
                           onQuotationSheet(17, [&](TF_CotacaoCompraDetalhe &d) {
                               d.Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), 101);
                               windowvisit::visitModal(
                                   [&](QWidget *window) {
                                       static_cast<TF_CotacaoCompraUltimasCompras *>(window)
                                           ->PageControl1->setCurrentIndex(tab);
                                       visit(window);
                                   },
                                   [&] { TF_CotacaoCompraUltimasCompras::openLastPurchases(d); });
                           });
                       }};
    // Ferragens Progresso, the first participant of process 14: one credit
    // paid in part.
    list << Window{
        QStringLiteral("F_CotacaoCompraDetalheCredito"), [](LibraryFixture &, const Visit &visit) {
            onQuotationSheet(14, [&](TF_CotacaoCompraDetalhe &d) {
                windowvisit::visitModal(visit, [&] {
                    TF_CotacaoCompraDetalheCredito::VerificarCreditos(d, d.supplierColumn(1));
                });
            });
        }};
    return list;
}

QList<Report> sheetSideReports() {
    QList<Report> list;
    list << Report{
        QStringLiteral("CotacaoCompraObservacao"), [](LibraryFixture &, const QString &pdf) {
            bool written = false;
            onQuotationSheet(14, [&](TF_CotacaoCompraDetalhe &d) {
                TF_CotacaoCompraObservacao &form = TF_CotacaoCompraObservacao::ofSheet(d);
                form.MainTable = d.supplierColumn(2)->Q_Fornecedor;
                plat::Query &rows = *form.Q_Relatorio;
                rows.close();
                rows.paramByName(QStringLiteral("id_cotacao_compra_fornecedor")).setValue(142);
                rows.open();
                written = plat::ReportPdfWriter::write(form.ppReport1.layout(), pdf);
            });
            return written;
        }};
    return list;
}

} // namespace catalog
