#include "SheetSideCatalog.h"

#include "SupplierColumn.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheFornecedor.h"
#include "U_CotacaoCompraObservacao.h"
#include "data/Query.h"
#include "reports/ReportPdfWriter.h"

namespace catalog {

QList<Window> sheetSideWindows() {
    QList<Window> list;
    // Transportes Rápido Sul, the fifth participant of process 15: a
    // supplier that is also a customer and a carrier.
    list << Window{QStringLiteral("F_CotacaoCompraDetalheFornecedor"),
                   [](LibraryFixture &, const Visit &visit) {
                       onQuotationSheet(15, [&](TF_CotacaoCompraDetalhe &d) {
                           windowvisit::visitModal(visit, [&] {
                               TF_CotacaoCompraDetalheFornecedor::AlteraParticipante(d,
                                                                                     d.Coluna(5));
                           });
                       });
                   }};
    // Rolamentos Paraná's quote in process 14: the buyer's note, the
    // supplier's, and its changes on the web and in the sheet.
    list << Window{QStringLiteral("F_CotacaoCompraObservacao"),
                   [](LibraryFixture &, const Visit &visit) {
                       onQuotationSheet(14, [&](TF_CotacaoCompraDetalhe &d) {
                           windowvisit::visitModal(visit, [&] {
                               TF_CotacaoCompraObservacao::AlterarObservacao(d, d.Coluna(2));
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
                form.MainTable = d.Coluna(2)->Q_Fornecedor;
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
