#pragma once

#include "C_Form.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class PurchaseOrderReport;
class QLabel;
class SendFolder;
class TEntidade;
class TF_Notify;

namespace plat {
class Database;
class DataSource;
class Pipeline;
class DBLookupComboBox;
class Grid;
class GridColumn;
class GridTableView;
class MenuItem;
class Query;
class Report;
class ToolButton;
class Translator;
class UpdateSQL;
} // namespace plat

// "Enviar Orden(s) de Compra": the approved orders of a process by
// supplier, each with the way the supplier wants to receive it. Orders
// ticked for e-mail are rendered one by one as "ORDEM_COMPRA.PDF" and
// queued with their requisitions' attachments for the supplier's
// purchasing addresses; orders ticked for print are previewed together.
// An order counts as sent once its mail was queued, or once it was printed
// from the preview.
//
// The requisitions' attachments are read through a connection of the
// dialog's own, opened with the host's credentials when it is shown and
// closed with it.
class TF_CotacaoCompraEnviarOrdemCompra : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraEnviarOrdemCompra(QWidget *parent = nullptr);
    ~TF_CotacaoCompraEnviarOrdemCompra() override;

    // One row per approved order of the process (:ano_processo,
    // :numero_processo, bound by the caller); edits stay in memory.
    plat::Query *Q_Fornecedor;
    plat::UpdateSQL *UpdateFornecedor;
    plat::DataSource *DS_Fornecedor;
    plat::Grid *cxGrid1;
    plat::GridTableView *cxGrid1DBTableView1;
    plat::GridColumn *cxGrid1DBTableView1CODIGO_FORNECEDOR;
    plat::GridColumn *cxGrid1DBTableView1RAZAO_SOCIAL_FORNECEDOR;
    plat::GridColumn *cxGrid1DBTableView1FORMA_ENVIO;
    plat::GridColumn *cxGrid1DBTableView1ENVIAR_ORDEM;
    QLabel *lblRemetente;
    plat::Query *qryRemetente;
    plat::DataSource *dsRemetente;
    plat::DBLookupComboBox *cmbRemetente;
    plat::Database *DBSolicitacao;
    plat::Query *qryAnexos;
    plat::Query *qryDadosEmail;
    plat::Query *qryEntidade;
    plat::ToolButton *b_Enviar;
    plat::ToolButton *b_SelecionarTodos;
    plat::MenuItem *Enviar1;
    plat::MenuItem *SelecionarTodos1;
    plat::Translator *siLang_F_CotacaoCompraEnviarOrdemCompra;
    // The purchase-order report and its data.
    PurchaseOrderReport *Relatorio;

    void FormShow(QObject *sender) override;
    void FormDestroy(QObject *sender) override;
    virtual void b_EnviarClick(QObject *sender);
    virtual void b_SelecionarTodosClick(QObject *sender);
    void DBSolicitacaoAfterConnect(plat::Database &database);

    // How the print part shows the report: the preview, modally; true when
    // the pages were printed from it. Tests put their own.
    std::function<bool(plat::Report &)> previewReport;

private:
    void buildWindow();
    void buildTranslator();
    void closeAttachmentConnection();
    // Sends one ticked e-mail row: renders its order into a folder of its
    // own and queues it through the send's composer. False when the order
    // was refused (a message said why) and the others go on; a missing
    // setting stops the whole sending.
    bool sendByMail(TF_Notify &notify);
    void EnviarEmailOrdemCompra(TF_Notify &notify, std::shared_ptr<TEntidade> entity,
                                const QString &file, SendFolder &folder);
    // The entity's purchasing addresses joined by ';' (qryEntidade).
    QString EmailsEntidade(const QVariant &idEntidade);
    // What every mailed order of a send shares, read once, waiting in the
    // pipeline: the company and its buyer (Q_Dados_Empresa), the
    // purchasing addresses of every supplier of the process (qryEntidade)
    // and the mail settings of each of its orders (qryDadosEmail).
    void openSharedReads(plat::Pipeline &pipeline);
    void openRecipients(plat::Pipeline *pipeline);
    // A ticked order of the print part: its key, its "year/number" text
    // and whether the grid read it as not sent.
    struct TickedOrder {
        QVariant year;
        QVariant number;
        QString label;
        bool shownUnsent;
    };
    void printChosen(const QList<TickedOrder> &printed);
    QVariant row(const char *field) const;
    // The grid read the current row's order as not sent (ticked at
    // opening): a sent mark found now is another user's send.
    bool shownUnsent() const;

    // The process's company and its "year/number" text, read when shown.
    QVariant m_company;
    QString m_process;
};
