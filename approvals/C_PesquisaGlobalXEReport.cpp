/*
 * Sets up the library's multi-select look-up on its connection. It wraps the grid's existing cell
 * styling to grey the odd rows, clears the search text each time it opens, and in multiple mode
 * returns the texts of every ticked row.
 */
#include "C_PesquisaGlobalXEReport.h"

#include "U_Global_Library.h"
#include "data/Query.h"
#include "grids/GridCell.h"
#include "grids/GridTableView.h"

#include <QLineEdit>

TF_PesquisaGlobalXEReport *F_PesquisaGlobalXEReport = nullptr;

namespace {
const QColor greyRow(215, 215, 215);
}

TF_PesquisaGlobalXEReport::TF_PesquisaGlobalXEReport(QWidget *parent)
    : TF_PesquisaGlobal5Report(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobalXEReport"));
    setPosition(plat::FormPosition::ScreenCenter);
    Query->setDatabase(Global_Library->DBXConnection);
    AceitaResultadoUnico = false;
    // The grid's previous style handler is kept and runs first. The grey fills only odd rows that
    // the handler left without a background.
    const plat::CellStyleEvent rowColours = DBGrid1->OnCellStyle;
    DBGrid1->OnCellStyle = [rowColours](const plat::GridCell &cell, plat::CellStyle &style) {
        if (rowColours)
            rowColours(cell, style);
        if (!style.background.isValid() && cell.row % 2 == 1)
            style.background = greyRow;
    };
    setClientSize(584, 419);
    // The size this dialog is given, grown only where its content needs more.
    setOpeningSize(plat::OpeningSize::Given);
}

TF_PesquisaGlobalXEReport::~TF_PesquisaGlobalXEReport() {
    // The global is cleared only when it points at this dialog, so freeing some other instance
    // leaves it alone.
    if (F_PesquisaGlobalXEReport == this)
        F_PesquisaGlobalXEReport = nullptr;
}

std::optional<QStringList> TF_PesquisaGlobalXEReport::Open() {
    // The previous pick's text would narrow this one before the user sees it.
    Word_Search->clear();
    return TF_PesquisaGlobal5Report::Open();
}

QStringList TF_PesquisaGlobalXEReport::resultado() {
    if (!multipla())
        return TF_PesquisaGlobal5Report::resultado();
    // A tick still being edited is posted first, so the loop reads it.
    if (Query->isEditing())
        Query->post();
    QStringList values;
    for (int row = 0; row < Query->recordCount(); ++row)
        if (Query->valueAt(row, 0).toInt() == 1 || Query->recordCount() == 1)
            values << rowTexts(row);
    return values;
}
