#include "SheetSideCatalog.h"

#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheFornecedor.h"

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
    return list;
}

QList<Report> sheetSideReports() {
    return {};
}

} // namespace catalog
