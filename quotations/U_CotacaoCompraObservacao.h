#pragma once

#include "C_DetailGrid2.h"
#include "reports/Report.h"

class QGroupBox;
class TF_CotacaoCompraDetalhe;

namespace plat {
class DBGrid;
class DBMemo;
class DataSource;
class ReportElement;
class Translator;
class UpdateSQL;
} // namespace plat

namespace sheet {
class SupplierColumn;
}

// "Observações e Histórico - " + the participant: the buyer's observation
// on a participant's proposal, the supplier's own (read-only), the change
// log of the participant's quoted values with a buyer's note per change,
// and their printed report. The quotation sheet keeps one, created on
// first use and owned by the sheet, and opens it for every participant on
// the participant's quote row (its MainTable), whose own save stores the
// observation. With the participant's quote closed nothing can be edited.
//
// A note is edited whole in the log grid, however short the grid shows
// it, and is written when its row is posted: on moving to another row, on
// leaving the grid, on closing and before printing.
class TF_CotacaoCompraObservacao : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraObservacao(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;  // "Observações &Proposta"
    plat::DBMemo *DBMemo1; // OBSERVACAO, bound by the caller
    QGroupBox *GroupBox2;  // "Observações &Fornecedor"
    plat::DBMemo *DBMemo2; // OBSERVACAO_FORNECEDOR, bound by the caller, read-only
    QGroupBox *GroupBox3;  // "&Histórico Alterações Materiais"
    plat::DBGrid *DBGrid1;
    plat::ToolButton *B_Print;
    plat::MenuItem *Imprime1;
    plat::Translator *siLang_F_CotacaoCompraObservacao;

    // The participant's change log; only OBSERVACAO is written.
    plat::Query *Q_Historico;
    plat::DataSource *DS_Historico;
    plat::UpdateSQL *Upd_Historico;
    // The report's rows: the log (QUEBRA 1), the buyer's observation (2)
    // and the supplier's (3).
    plat::Query *Q_Relatorio;

    plat::Report ppReport1;
    plat::ReportElement *ppImage1;
    plat::ReportElement *ppLbTitulo;
    plat::ReportElement *ppLbNomeParticipante;

    // The sheet's observation window, created owned by the sheet the first
    // time and reused afterwards.
    static TF_CotacaoCompraObservacao &ofSheet(TF_CotacaoCompraDetalhe &quotation);
    // Opens the participant of a column of the sheet: its memos bound to the
    // column's quote row, its log read, shown modally. Nothing without a
    // participant.
    static void AlterarObservacao(TF_CotacaoCompraDetalhe &quotation,
                                  sheet::SupplierColumn *column);

    // The log's statement and the report's.
    static QString logStatement();
    static QString reportStatement();

    // The observation being typed reaches its field first, so that it is
    // what is stored.
    void Grava() override;
    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormClose(QObject *sender, plat::CloseAction &action) override;
    virtual void DBGrid1Exit();
    void Q_HistoricoAfterInsert(plat::Query &dataSet);
    virtual void B_PrintClick(QObject *sender);
    void ppReport1BeforePrint(plat::Report &report);

private:
    void buildDataSets();
    void buildControls();
    void buildReport();
    void buildTranslator();
    // A note being typed reaches its row, and the row is written.
    void postLogRow();
    bool m_logoLoaded = false;
};
