#pragma once

#include "C_EntryGrid2.h"

#include <QStringList>

class QCheckBox;
class QLabel;

namespace plat {
class DBDateEdit;
class DBLookupComboBox;
class DataSource;
class Grid;
class HttpClient;
class Translator;
class UpdateSQL;
} // namespace plat

// The purchase-process list, the library's main window: the processes of
// one company opened in a period, each with the status its purchase orders
// give it, filtered by status.
class TF_CotacaoCompra : public TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_CotacaoCompra(QWidget *parent = nullptr);

    plat::Query *Q_Empresa;
    plat::DataSource *DSEmpresa;
    plat::DBLookupComboBox *DBLookupComboBox1;
    plat::DBDateEdit *cxDateEdit1;
    plat::DBDateEdit *cxDateEdit2;
    QCheckBox *ckbPendente;
    QCheckBox *ckbLiberadoAprovacao;
    QCheckBox *ckbAprovado;
    QCheckBox *ckbReprovado;
    QCheckBox *ckbAguardandoRecebimento;
    QCheckBox *ckbRecebidas;
    QCheckBox *ckbBaixadas;
    plat::Query *Q_Maintable;
    plat::DataSource *DS_Maintable;
    plat::UpdateSQL *Upd_Maintable;
    plat::Grid *cxGrid3;
    plat::GridTableView *DTVMaintable;
    plat::Query *Q_Parametros;
    plat::HttpClient *IdHTTP1;
    plat::ToolButton *B_Localiza;
    plat::ToolButton *b_EnviarOrdemCompra;
    plat::ToolButton *b_HistoricoProrrogacao;
    plat::MenuItem *Localiza1;
    plat::MenuItem *EnviarOC1;
    plat::MenuItem *HistricoProrrogao1;
    plat::Translator *siLang_F_CotacaoCompra;

    // The link left by the last LinkCotacaoWebFornecedor.
    QString URLcriptografado;
    // Asks the web-process service for the supplier's link to the proposal
    // IdCotacaoCompra (ID_COTACAO_COMPRA_FORNECEDOR); any failure raises
    // "Erro ao comunicar com o servidor referente ao Processo WEB!".
    void LinkCotacaoWebFornecedor(const QString &IdCotacaoCompra);

    // The main query as the list opens it.
    static QStringList mainTableText();
    // The status codes (IN-list key 99) the ticked boxes stand for.
    QList<int> tickedStatuses() const;

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormDestroy(QObject *sender) override;
    virtual void B_NovoClick(QObject *sender);
    void B_AlteraClick(QObject *sender) override;
    void B_ExcluiClick(QObject *sender) override;
    virtual void B_LocalizaClick(QObject *sender);
    virtual void b_EnviarOrdemCompraClick(QObject *sender);
    virtual void b_HistoricoProrrogacaoClick(QObject *sender);

protected:
    // Opens the sending of the current process's approved orders, modally,
    // and releases it afterwards.
    virtual void openOrderSending();

private:
    void buildFilterPanel();
    void buildGrid();
    void buildDataSets();
    void buildTranslator();
    void reopenMaintable();
    // Throws "Data Inválida!" when a date edit of the period holds a text
    // that is no date; the list is then left as it was.
    void validatePeriod() const;
    void Q_MaintableBeforeOpen(plat::Query &query);
    void Q_MaintableAfterInsert(plat::Query &query);
    void Q_MaintableAfterPost(plat::Query &query);
    void Q_MaintableBeforeDelete(plat::Query &query);
    void Q_MaintableAfterScroll(plat::Query &query);
};
