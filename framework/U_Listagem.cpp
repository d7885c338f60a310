/*
 * Builds the ad-hoc listing from a grid view. The report takes the grid's dataset, and each
 * visible grid column becomes one report column through plat::ListingColumns, which calls back to
 * move the footer when the listing turns landscape. The destructor clears the global F_Listagem
 * only when it points to the instance being destroyed.
 */
#include "U_Listagem.h"

#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "reports/ListingColumns.h"

TF_Listagem *F_Listagem = nullptr;

namespace {

// Keeps only the horizontal bits, so a grid's vertical alignment never reaches a report column.
Qt::Alignment horizontal(Qt::Alignment alignment) {
    return alignment & Qt::AlignHorizontal_Mask;
}

} // namespace

TF_Listagem::TF_Listagem(QWidget *parent)
    : TF_Relatorio_Default(parent), ColumnHeaderBand1(QuickRep1.columnHeader),
      DetailBand1(QuickRep1.detail) {
    setObjectName(QStringLiteral("F_Listagem"));
    prepareListingBands(ColumnHeaderBand1, DetailBand1);
    QRShape1->visible = false;
    QRShape2->visible = false;
}

TF_Listagem::~TF_Listagem() {
    if (F_Listagem == this)
        F_Listagem = nullptr;
}

void TF_Listagem::CriaRelatorio(plat::GridTableView *Grid) {
    QuickRep1.dataSet = Grid ? Grid->dataSet() : nullptr;
    if (!QuickRep1.dataSet)
        return;
    plat::ListingColumns colunas(QuickRep1, ColumnHeaderBand1, DetailBand1,
                                 TF_Relatorio_Default::mmPorUnidade);
    colunas.onLandscape = [this] { moveFooterForLandscape(); };
    for (const plat::GridColumn *column : Grid->columns()) {
        if (!column->isVisible())
            continue;
        colunas.add({column->name(), column->caption(), column->fieldName(),
                     double(column->width()), horizontal(column->headerAlignment()),
                     horizontal(column->alignment()), column->displayFormat()});
    }
}
