#pragma once

#include "C_Form5.h"
#include "Notification.h"
#include "NotificationAttachment.h"
#include "NotificationEntity.h"
#include "NotificationList.h"
#include "NotificationRoutines.h"
#include "NotificationTag.h"

#include <QString>
#include <functional>
#include <memory>

class QFileDialog;
class TF_PesquisaGlobal2;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace plat {
class Button;
class DataSource;
class DBLookupComboBox;
class Grid;
class GridColumn;
class GridTableView;
class Query;
class ToolButton;
} // namespace plat

// The e-mail composer. The system never mails anything itself: it queues
// notifications in DORVA.NOTIFICACAO and DORVA.NOTIFICACAO_ANEXO, which an
// outside sender drains.
//
// Shown: the caller creates it, calls gerenciarNotificacoes with the
// recipient entities, may add attachments and fill subject and message,
// and shows it modally; the user sends one notification per ticked
// recipient. Unseen: the caller builds its TNotificacoes itself and calls
// notificar, which only queues.
class TF_Notify : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Notify(QWidget *parent = nullptr);
    ~TF_Notify() override;

    plat::ToolButton *btnEnviar;
    QLabel *lblRemetente;
    plat::Query *qryRemetente;
    plat::DataSource *dsRemetente;
    plat::DBLookupComboBox *cmbRemetente;
    QLabel *lblAssunto;
    QLineEdit *edtAssunto;
    plat::Button *btnLocalizarAssunto;
    QLabel *lblMensagem;
    QPlainTextEdit *meMensagens;
    QLabel *lblDestinatarios;
    plat::Query *qryDestinatario;
    plat::DataSource *dsDestinatario;
    plat::Grid *grdDestinatario;
    plat::GridTableView *grdDestinatarioDBTableView;
    plat::GridColumn *grdDestinatarioSELECIONADO;
    plat::GridColumn *grdDestinatarioCODIGO_CLIENTE;
    plat::GridColumn *grdDestinatarioRAZAO_SOCIAL;
    plat::GridColumn *grdDestinatarioEMAIL;
    plat::Button *btnEmailDestinatario;
    plat::Button *b_SelecionarTodos;
    plat::Button *b_DesmarcarTodos;
    plat::Button *b_InverterSelecao;
    QWidget *pnlAnexo;
    QLabel *lblAnexo;
    QTreeWidget *lvAnexos;
    plat::Button *btnAnexarArquivo;
    plat::Button *btnRemoverAnexo;
    QFileDialog *OpenDialog1;

    double idProcesso = 0;
    QString tabela;
    double codigoEmpresa = 0;
    ObjectList<TEntidade> ListaEntidades;
    ObjectList<TAnexo> listaAnexos;
    ObjectList<TNotificacoes> listaNotificacoes;

    // Prepares the dialog before it is shown: the entity list's texts are
    // the entity ids, its objects the recipients with their tags.
    void gerenciarNotificacoes(double idTipoProcesso, const QString &tabela,
                               const ObjectList<TEntidade> &ListaEntidade, double vCodigoEmpresa,
                               bool vExibiListaAnexos);
    // Keeps a copy of anexo for the recipients of idEntidade (0: all);
    // false, after a warning, when a file of that name is already listed.
    bool adicionarAnexo(const TAnexo &anexo, double idEntidade);
    void removerAnexo(const QString &nomeArquivo);
    // Queues every notification of the list with its attachments, all in
    // one transaction: true when everything was written; otherwise the
    // error is shown, nothing stays queued and the result is false.
    // finish, when given, is the caller's commit of its own transaction,
    // which then carries the rows (NotificationQueue::write).
    bool notificar(const ObjectList<TNotificacoes> &pListaNotificacoes,
                   const std::function<void()> &finish = {});
    // After notificar failed: whether queuing the same again may succeed;
    // false when it was refused for what it holds.
    bool lastFailureRetryable() const { return m_retryable; }

    // The senders offered: the process's default sender first (:ID_PROCESSO),
    // then every address of the user's employee entity (:USUARIO).
    static QStringList senderListSql();

    static QString getTamanhoArquivoFormatado(const QString &Caminho);
    static qint64 TamanhoArquivoBytes(const QString &arquivo);
    // Every tag's name replaced by its value, without regard to case, in
    // the order the tags were added.
    static QString SubstituiVariavelMensagem(const ObjectList<TTag> &ListaTags,
                                             const QString &mensagemOriginal);

    void alimentarGridDestinatario(const ObjectList<TEntidade> &ListaEntidade);
    void alimentarListaNotificacoes();
    bool validarListaDeEmail(const ObjectList<TNotificacoes> &pListaNotificacoes);
    void GravaEmailsEntidades(const ObjectList<TNotificacoes> &pListaNotificacoes);
    bool ExisteDestinatarioSelecionado() const;

    virtual void btnEnviarClick(QObject *sender);
    virtual void btnEmailDestinatarioClick(QObject *sender);
    virtual void btnLocalizarAssuntoClick(QObject *sender);
    virtual void btnAnexarArquivoClick(QObject *sender);
    virtual void btnRemoverAnexoClick(QObject *sender);
    virtual void lvAnexosDblClick(QTreeWidgetItem *item);
    virtual void b_SelecionarTodosClick(QObject *sender);
    virtual void b_DesmarcarTodosClick(QObject *sender);
    virtual void b_InverterSelecaoClick(QObject *sender);
    void FormShow(QObject *sender) override;

private:
    void buildWindow();
    void buildRecipientGrid(QWidget *parent);
    QWidget *buildAttachmentPanel(QWidget *parent);
    void addAttachmentLine(const TAnexo &anexo);
    void postRecipient();
    // Sets SELECIONADO on every recipient row: newValue(old) returns the
    // new value, or null to leave the row alone.
    void changeSelection(const std::function<QVariant(const QVariant &)> &newValue);
    std::shared_ptr<TEntidade> entityOf(const QVariant &idEntidade) const;
    TF_PesquisaGlobal2 &pesquisa();

    TF_PesquisaGlobal2 *m_search = nullptr;
    bool m_retryable = true;
    // The database user the rows are queued under (USUARIO_CRIACAO).
    QString m_user;
};
