/*
 * Builds the fifth-generation listing from a grid. Each CriaRelatorio overload resolves its
 * argument to a view and an Origem, and Monta adds one report column per grid column through
 * plat::ListingColumns. The Origem decides which columns count and how they are justified, and the
 * field's type is read from the dataset by the column's field name. The destructor clears
 * F_Listagem5 only when it points to this instance.
 */
#include "U_Listagem5.h"

#include "data/Field.h"
#include "data/Query.h"
#include "grids/Grid.h"
#include "grids/GridBandedView.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "reports/ListingColumns.h"

TF_Listagem5 *F_Listagem5 = nullptr;

TF_Listagem5::TF_Listagem5(QWidget *parent)
    : TF_Relatorio_Default5(parent), ColumnHeaderBand1(QuickRep1.columnHeader),
      DetailBand1(QuickRep1.detail) {
    setObjectName(QStringLiteral("F_Listagem5"));
    prepareListingBands(ColumnHeaderBand1, DetailBand1);
    ShapeRodape->visible = false;
}

TF_Listagem5::~TF_Listagem5() {
    if (F_Listagem5 == this)
        F_Listagem5 = nullptr;
}

void TF_Listagem5::CriaRelatorio(plat::GridTableView *View) {
    // A banded view passed as a table view is still treated as banded, so its hidden columns are
    // skipped.
    if (auto *banded = qobject_cast<plat::GridBandedView *>(View))
        return Monta(banded, Origem::BandedView);
    const bool plain = View && View->gridKind() == plat::GridNavigation::Kind::Plain;
    Monta(View, plain ? Origem::DBGrid : Origem::TableView);
}

void TF_Listagem5::CriaRelatorio(plat::GridBandedView *View) {
    Monta(View, Origem::BandedView);
}

void TF_Listagem5::CriaRelatorio(plat::Grid *Grid) {
    CriaRelatorio(Grid ? Grid->view() : nullptr);
}

void TF_Listagem5::Monta(plat::GridTableView *view, Origem origem) {
    QuickRep1.dataSet = view ? view->dataSet() : nullptr;
    if (!QuickRep1.dataSet)
        return;
    plat::Query &dados = *QuickRep1.dataSet;
    plat::ListingColumns colunas(QuickRep1, ColumnHeaderBand1, DetailBand1,
                                 TF_Relatorio_Default5::mmPorUnidade);
    colunas.onLandscape = [this] { moveFooterForLandscape(); };
    for (const plat::GridColumn *column : view->columns()) {
        if (origem == Origem::BandedView && !column->isVisible())
            continue;
        const plat::Field *field = dados.findField(column->fieldName());
        const plat::FieldType type = field ? field->dataType() : plat::FieldType::Unknown;
        // Numbers go right from every origin, while strings and date-times go right except from a
        // plain data grid. A column whose field the dataset lacks has Unknown type and goes left.
        const bool direita = plat::isNumberType(type) ||
                             (origem != Origem::DBGrid && (type == plat::FieldType::String ||
                                                           type == plat::FieldType::DateTime));
        const Qt::Alignment alinhamento = direita ? Qt::AlignRight : Qt::AlignLeft;
        colunas.add({column->name(), column->caption(), column->fieldName(),
                     double(column->width()), alinhamento, alinhamento, column->displayFormat()});
    }
}
