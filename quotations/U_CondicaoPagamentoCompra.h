#pragma once

#include "C_EntryGrid5.h"

#include <QStringList>

class QLabel;

namespace plat {
class DBLookupComboBox;
class Grid;
} // namespace plat

class TF_CondicaoPagamentoCompraDetalhe;

// The purchase payment-term register: the terms of one group (the global
// terms, or those of one supplier) with their discount; the editor keeps
// each term's instalments.
class TF_CondicaoPagamentoCompra : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_CondicaoPagamentoCompra(QWidget *parent = nullptr);

    QLabel *Label1;
    plat::DBLookupComboBox *DBLookupComboBox1;
    plat::Query *Q_Grupo;
    plat::DataSource *DS_Grupo;
    plat::Grid *cxGrid1;
    plat::GridTableView *cxGrid1DBTableView1;

    // The list's statement, for the terms of the group :codigo_grupo (0:
    // the global terms).
    static QStringList mainTableText();

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormDestroy(QObject *sender) override;
    virtual void B_NovoClick(QObject *sender);
    void B_AlteraClick(QObject *sender) override;
    void B_ExcluiClick(QObject *sender) override;
    void B_LocalizaClick(QObject *sender) override;

private:
    void reopenList(const QVariant &group);
    // This list's editor (owned by the list).
    TF_CondicaoPagamentoCompraDetalhe *m_detail = nullptr;
    void MainTableAfterInsert(plat::Query &query);
    void MainTableBeforePost(plat::Query &query);
};

extern TF_CondicaoPagamentoCompra *F_CondicaoPagamentoCompra;

// What the quote terms' "Cadastrar Condições de Pagamento" does: the
// register in F_CondicaoPagamentoCompra, shown modally, then released.
void registerPaymentTerms();

// The refusal for a supplier whose entity is inactive, on leaving the
// supplier field and on saving a term.
extern const QString InactiveSupplier;
// Refuses (after the error) a supplier code whose entity is not active
// (or that names no supplier); a null or 0 code passes.
void checkSupplierActive(const QVariant &supplier);
