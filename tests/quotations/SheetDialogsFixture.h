#pragma once

// The dialogs the quotation sheet opens, answered as the buyer answers
// them: the requisition picker ("+ Sol."), the participant search
// ("+ Part.") and the notification composer of an invitation.

#include "ClosingSheetFixture.h"
#include "ModalAnswerer.h"
#include "U_CotacaoCompraDetalheSolicitacao.h"
#include "U_Notify.h"
#include "data/Query.h"
#include "grids/DBGrid.h"
#include "windows/Button.h"
#include "windows/ToolButton.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

namespace sheetdialogs {

// ---- The requisition picker ----

using Picker = TF_CotacaoCompraDetalheSolicitacao;

// The family and group in the family list.
inline void onFamily(Picker &p, int family, int group) {
    QVERIFY(p.Q_Familia_Grupo->locate(QStringLiteral("CODIGO_FAMILIA;CODIGO_GRUPO"),
                                      QVariantList{family, group}));
}

// Selects the listed requisitions of those numbers.
inline void selectRequisitions(Picker &p, const QList<int> &numbers) {
    QItemSelectionModel *selection = p.DBGrid1->selectionModel();
    selection->clearSelection();
    // Read through the grid: moving the dataset would move the selection.
    for (int row = 0; row < p.Q_Solicitacao_Pendente->recordCount(); ++row)
        if (numbers.contains(p.DBGrid1->valueAt(row, QStringLiteral("NUMERO_SOLICITACAO")).toInt()))
            selection->select(p.DBGrid1->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(p.selectedRows().size(), numbers.size());
}

// Presses "&Adicionar" and answers each box that follows, keeping the
// texts. With no box expected, one that comes all the same is answered and
// its text kept, so the caller sees it instead of waiting on it.
inline QStringList addRequisitions(Picker &p, int boxes) {
    QStringList texts;
    auto keep = [&texts](QWidget *modal) {
        QString text;
        closingsheet::noteText(text)(modal);
        texts << text;
    };
    ModalAnswerer answer(keep);
    for (int i = 1; i < boxes; ++i)
        answer.then(keep);
    p.B_OK->click();
    if (boxes == 0)
        answer.takeError();
    else if (!answer.waitDone())
        texts << QStringLiteral("missing box: ") + answer.error();
    return texts;
}

// ---- The participant search ----

// The suppliers a list of the search offers.
inline QList<int> supplierCodes(plat::DBGrid *grid) {
    QList<int> codes;
    plat::Query *q = grid->dataSet();
    const int column = int(q->fieldNames().indexOf(QStringLiteral("Fornecedor")));
    for (int row = 0; row < q->recordCount(); ++row)
        codes << q->valueAt(row, column).toInt();
    return codes;
}

// Selects those suppliers in a list of the search.
inline void selectSuppliers(plat::DBGrid *grid, const QList<int> &codes) {
    plat::Query *q = grid->dataSet();
    grid->selectionModel()->clearSelection();
    const int column = int(q->fieldNames().indexOf(QStringLiteral("Fornecedor")));
    for (int row = 0; row < q->recordCount(); ++row)
        if (codes.contains(q->valueAt(row, column).toInt()))
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// ---- The composer of an invitation ----

// What the composer held when it showed.
struct Composed {
    QStringList recipients; // entity ids
    QStringList attachmentNames;
    QStringList attachmentPaths;
    QString folder;
    QFileDevice::Permissions folderPermissions;
    bool fileExisted = false;
    QStringList tags; // of the first recipient, "name=value" in order
    QString subject;
};

// Keeps what the composer holds, then sends (or closes it unsent).
inline ModalAnswerer::Action compose(Composed &seen, bool send) {
    return [&seen, send](QWidget *modal) {
        auto *composer = qobject_cast<TF_Notify *>(modal);
        QVERIFY2(composer, qPrintable(modal->objectName()));
        for (const auto &item : std::as_const(composer->ListaEntidades))
            seen.recipients << item.texto;
        for (const auto &item : std::as_const(composer->listaAnexos)) {
            seen.attachmentNames << item.objeto->nomeArquivo.toString();
            const QString path = item.objeto->caminhoArquivo.toString();
            seen.attachmentPaths << path;
            seen.folder = QFileInfo(path).absolutePath();
            seen.folderPermissions = QFileInfo(seen.folder).permissions();
            seen.fileExisted = QFileInfo::exists(path);
        }
        if (!composer->ListaEntidades.isEmpty())
            for (const auto &tag : std::as_const(composer->ListaEntidades.at(0).objeto->ListaTags))
                seen.tags << tag.objeto->variavel.toString() + u'=' + tag.objeto->valor.toString();
        seen.subject = composer->edtAssunto->text();
        if (send)
            QTimer::singleShot(0, composer->btnEnviar,
                               [composer] { composer->btnEnviar->click(); });
        else
            QTimer::singleShot(0, composer, [composer] { composer->close(); });
    };
}

} // namespace sheetdialogs
