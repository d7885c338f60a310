#pragma once

// The payment-term register on a loaded library, as the user drives it:
// the list shown, the editor opened modally from its buttons and worked
// from inside its modal loop, the boxes it shows answered.

#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "TestDb.h"
#include "U_CondicaoPagamentoCompra.h"
#include "U_CondicaoPagamentoCompraDetalhe.h"
#include "U_Datamodule_Library.h"
#include "app/Application.h"
#include "data/Query.h"
#include "dbcontrols/DBEdit.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "lang/LangDispatcher.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace paymentterms {

inline TF_CondicaoPagamentoCompraDetalhe *editor() {
    return F_CondicaoPagamentoCompraDetalhe;
}

inline plat::Query &itens() {
    return *editor()->Q_PagamentoItem;
}

// Runs what may show a box once the answerer's step is over: the box
// would otherwise wait inside the step that has to answer it.
inline void later(const std::function<void()> &action) {
    QTimer::singleShot(0, qApp, [action] { plat::guarded(qApp, action); });
}
inline void clickLater(plat::ToolButton *button) {
    later([button] { button->click(); });
}

// Writes a cell of the instalments as the grid's editor does.
inline void setCell(int row, const QString &field, const QVariant &value) {
    plat::GridTableView *view = editor()->cxGrid1DBTableView1;
    const QModelIndex index = view->model()->index(row, view->indexOf(view->columnByField(field)));
    view->model()->setData(index, value);
}

// Ticks a check-box cell as a click does.
inline void tickCell(int row, const QString &field) {
    plat::GridTableView *view = editor()->cxGrid1DBTableView1;
    const QModelIndex index = view->model()->index(row, view->indexOf(view->columnByField(field)));
    view->model()->setData(index, Qt::Checked, Qt::CheckStateRole);
}

// Adds an instalment of a payment form with a share.
inline void addInstalment(const QString &forma, double percentage) {
    editor()->B_Adiciona->click();
    const int row = editor()->Q_PagamentoItem->currentIndex();
    setCell(row, QStringLiteral("CODIGO_FORMA_PAGAMENTO"), forma);
    setCell(row, QStringLiteral("PERCENTUAL_PAGAMENTO"), percentage);
}

// Types into an edit of the editor and leaves it for the next control.
inline void typeInto(plat::DBEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The instalments stored for a term: "form share date advance" each,
// in key order.
inline QStringList savedInstalments(PGconn *admin, int termTable) {
    QStringList shownList;
    for (const QStringList &r :
         testdb::rows(admin,
                      "SELECT codigo_forma_pagamento, percentual_pagamento,"
                      " coalesce(to_char(data, 'DD/MM/YYYY'), '-'), gerar_adiantamento"
                      "  FROM dorva_mat.condicao_pagamento_compra_item"
                      " WHERE id_condicao_pagamento_compra = $1"
                      " ORDER BY id_condicao_pagamento_compra_i",
                      {QString::number(termTable)}))
        shownList << r.join(u' ');
    return shownList;
}

// The list shown, as the quote terms open it (but not modally).
inline TF_CondicaoPagamentoCompra *openList() {
    auto *shownList = plat::createForm<TF_CondicaoPagamentoCompra>(&plat::Application::instance());
    F_CondicaoPagamentoCompra = shownList;
    shownList->show();
    QApplication::processEvents();
    return shownList;
}

inline void closeList(TF_CondicaoPagamentoCompra *&shownList) {
    if (shownList)
        shownList->free();
    shownList = nullptr;
    F_CondicaoPagamentoCompra = nullptr;
}

// A suite of the register: the library loaded once, the list shown for
// each test and freed after it, the language turned back to Portuguese.
class PaymentTermSuite : public LibrarySuite {
protected:
    TF_CondicaoPagamentoCompra *m_list = nullptr;

    void startTest() override { m_list = openList(); }
    void endTest() override {
        closeList(m_list);
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);
    }
};

} // namespace paymentterms
