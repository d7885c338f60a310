/*
 * Sends the approved purchase orders of one process to their suppliers, by mail or by print, and
 * marks each one sent. Q_Fornecedor lists the orders with cached updates, so the ticks and send
 * formats the buyer edits are kept in memory; its ano_processo and numero_processo parameters name
 * the process that every other read uses. FormShow reads the company, the sender list and the
 * attachment limit, then opens a second connection and reads the requisition attachments through
 * it. The send button queues one mail per ticked mail order and previews the ticked printed ones.
 * Each order's sent mark is written with its mail's commit or after its print, after a check
 * against another user's send.
 */
#include "U_CotacaoCompraEnviarOrdemCompra.h"

#include "NotificationQueue.h"
#include "PurchaseOrderReport.h"
#include "SendFolder.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "U_Notify.h"
#include "U_Preview.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Bookmark.h"
#include "data/Database.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DataSource.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "lang/Translator.h"
#include "reports/Report.h"
#include "reports/ReportPdfWriter.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/MessageBox.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QSet>
#include <algorithm>

namespace {

// The send-format text that means print; any other format, Web included, goes by mail.
const QString SendingPrinted = QStringLiteral("Impresso");
// The name under which the order's PDF is reserved, attached and listed under the attachment tag.
const QString SendingOrderFile = QStringLiteral("ORDEM_COMPRA.PDF");
const QString SendingAttachmentTag = QStringLiteral("<LISTA_ANEXO>");
// The IN-list keys that hold the order numbers chosen for print and for mail; the report reads its
// orders by one of them.
constexpr int SendingPrintKey = 1;
constexpr int SendingMailKey = 2;

// One row per approved order of the process. FORMA_ENVIO takes the participant's own format when
// one is set, else the supplier's default. ENVIAR_ORDEM comes ticked (1) only for orders not yet
// sent, which is what shownUnsent later reads back.
const char *const SendingOrdersSql = R"SQL(SELECT O.CODIGO_FORNECEDOR,
       NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,
       F.E_MAIL E_MAIL_FORNECEDOR, F.NOME_VENDEDOR,
       CASE CCF.FORMATO_ENVIO WHEN 'I' THEN 'Impresso' WHEN 'E' THEN 'E-mail' WHEN 'W' THEN 'Web'
            ELSE CASE WHEN F.FORMA_ENVIO_COTACAO = 'F' THEN 'Impresso' ELSE 'E-Mail' END
       END FORMA_ENVIO,
       CASE WHEN O.ENVIADA = 1 THEN 0 ELSE 1 END ENVIAR_ORDEM,
       O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, F.ID_ENTIDADE,
       O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA ORDEM_COMPRA_FORNECEDOR,
       O.CODIGO_EMPRESA
  FROM DORVA_MAT.ORDEM_COMPRA O
  JOIN DORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR
  LEFT JOIN DORVA_MAT.COTACAO_COMPRA C
    ON C.ANO_PROCESSO = O.ANO_PROCESSO AND C.NUMERO_PROCESSO = O.NUMERO_PROCESSO
  LEFT JOIN DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CCF
    ON CCF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA AND CCF.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR
 WHERE O.APROVADO = 'S'
   AND O.ANO_PROCESSO = :ano_processo
   AND O.NUMERO_PROCESSO = :numero_processo
 ORDER BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA)SQL";

// The attachments marked for the supplier of the requisitions the
// process's orders buy, each with the order that buys it: the process
// matched on its year and its number.
const char *const SendingAttachmentsSql =
    R"SQL(SELECT A.ID_SOLICITACAO_COMPRA_ANEXOS, A.ANO_SOLICITACAO, A.NUMERO_SOLICITACAO,
       A.NOME_ARQUIVO, A.OBSERVACAO, A.ANEXO, A.ENVIAR_FORNECEDOR, A.USUARIO, A.DATA,
       S.NUMERO_PROCESSO, I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA
  FROM DORVA_MAT.SOLICITACAO_COMPRA_ANEXOS A
  JOIN DORVA_MAT.SOLICITACAO_COMPRA S
    ON S.ANO_SOLICITACAO = A.ANO_SOLICITACAO AND S.NUMERO_SOLICITACAO = A.NUMERO_SOLICITACAO
  JOIN DORVA_MAT.PROCESSO_COMPRA P
    ON P.ANO_PROCESSO = S.ANO_PROCESSO AND P.NUMERO_PROCESSO = S.NUMERO_PROCESSO
  JOIN DORVA_MAT.ITEM_COMPRA I ON I.ID_ITEM_COMPRA = S.ID_ITEM_COMPRA
 WHERE A.ENVIAR_FORNECEDOR = 1
   AND P.ANO_PROCESSO = :ano_solicitacao
   AND P.NUMERO_PROCESSO = :numero_solicitacao
 ORDER BY A.ANO_SOLICITACAO, A.NUMERO_SOLICITACAO, A.ID_SOLICITACAO_COMPRA_ANEXOS)SQL";

// The mail settings of each approved order of the process, with its
// supplier.
const char *const SendingMailDataSql =
    R"SQL(SELECT TO_NUMBER(O.ANO_ORDEM_COMPRA::varchar || O.NUMERO_ORDEM_COMPRA::varchar) ID_ORDEM_COMPRA,
       O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA,
       P.ID_AUTO_TEXTO_ORDEM_COMPRA, ATXT.ASSUNTO, ATXT.MENSAGEM, PN.REMETENTE_DEFAULT,
       F.ID_ENTIDADE, F.RAZAO_SOCIAL, F.CGC CLIENTE_CNPJ, PN.ID_PROCESSO_NOTIFICACAO,
       E.CODIGO_EMPRESA, E.CGC EMPRESA_CNPJ, E.RAZAO_SOCIAL EMPRESA_RAZAO_SOCIAL,
       E.ENDERECO EMPRESA_ENDERECO, E.CEP EMPRESA_CEP, E.UF EMPRESA_UF, E.CIDADE EMPRESA_CIDADE,
       P.TAMANHO_MAXIMO_ANEXO
  FROM DORVA_MAT.FORNECEDOR F
  JOIN DORVA_MAT.ORDEM_COMPRA O ON O.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR
  JOIN DORVA_MAT.PARAMETRO_MATERIAIS P ON P.CODIGO_EMPRESA = :CODIGO_EMPRESA
  JOIN DORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
  LEFT JOIN DORVA.AUTO_TEXTO ATXT ON ATXT.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO_ORDEM_COMPRA
  LEFT JOIN DORVA.PROCESSO_NOTIFICACAO PN
    ON PN.ID_PROCESSO_NOTIFICACAO = ATXT.ID_PROCESSO_NOTIFICACAO
 WHERE PN.ID_PROCESSO_NOTIFICACAO = 2
   AND O.APROVADO = 'S'
   AND O.ANO_PROCESSO = :ANO_PROCESSO
   AND O.NUMERO_PROCESSO = :NUMERO_PROCESSO)SQL";

// The order's sent mark, read under its row's lock: a second buyer's send
// of the same order waits for this one's to end.
const char *const SendingLockedMarkSql = R"SQL(SELECT ENVIADA
  FROM DORVA_MAT.ORDEM_COMPRA
 WHERE ANO_ORDEM_COMPRA = :ano_ordem_compra
   AND NUMERO_ORDEM_COMPRA = :numero_ordem_compra
   FOR UPDATE)SQL";

// The process's orders sent by now.
const char *const SendingSentOrdersSql = R"SQL(SELECT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA
  FROM DORVA_MAT.ORDEM_COMPRA
 WHERE ANO_PROCESSO = :ano_processo
   AND NUMERO_PROCESSO = :numero_processo
   AND ENVIADA = 1)SQL";

// The purchasing addresses of the suppliers of the process's approved
// orders, each supplier's in the order they were added.
const char *const SendingRecipientsSql =
    R"SQL(SELECT E.ID_ENTIDADE, E.CODIGO_ENTIDADE, E.NOME, EE.EMAIL, EE.TIPO_MAIL
  FROM DORVA_VEN.ENTIDADE E
  JOIN DORVA_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = E.ID_ENTIDADE
 WHERE EE.TIPO_MAIL = 'CP'
   AND E.ID_ENTIDADE IN (SELECT F.ID_ENTIDADE
                           FROM DORVA_MAT.ORDEM_COMPRA O
                           JOIN DORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR
                          WHERE O.APROVADO = 'S'
                            AND O.ANO_PROCESSO = :ano_processo
                            AND O.NUMERO_PROCESSO = :numero_processo)
 ORDER BY E.ID_ENTIDADE, EE.ID_ENTIDADE_EMAIL)SQL";

// Each sending query runs on the main connection, with the statement given, unless it is moved to
// another.
plat::Query *newSendingQuery(QObject *owner, const char *name, const char *sql) {
    auto *q = new plat::Query(owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setDatabaseName(DATA_BASE);
    q->setSql(QString::fromUtf8(sql));
    return q;
}

// The orders another user sent while the window showed them unsent are
// left out of this send, and the buyer is told which.
void tellSentMeanwhile(const QStringList &orders) {
    plat::showError(QStringLiteral("ATENÇÃO! A(s) ordem(ns) de compra %1 já foi(ram) enviada(s) "
                                   "por outro usuário e não será(ão) enviada(s) novamente.")
                        .arg(orders.join(QStringLiteral(", "))));
}

// Runs the print preview on the report and returns whether the buyer printed; F_Preview is set to
// this preview.
bool sendingPreview(plat::Report &report, QWidget *owner) {
    auto preview = plat::makeForm<TF_Preview>(owner);
    F_Preview = preview.get();
    preview->Execute(report);
    return preview->printed();
}

} // namespace

// Builds the datasets before the window, because the grid and the combo bind to Q_Fornecedor and
// dsRemetente.
TF_CotacaoCompraEnviarOrdemCompra::TF_CotacaoCompraEnviarOrdemCompra(QWidget *parent)
    : TF_Single_Form(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompraEnviarOrdemCompra"));
    setWindowTitle(QStringLiteral("Enviar Orden(s) de Compra"));
    setOpeningSize(plat::OpeningSize::Content);

    Q_Fornecedor = newSendingQuery(this, "Q_Fornecedor", SendingOrdersSql);
    // Ticks and send formats are the user's choice for this sending only.
    UpdateFornecedor = new plat::UpdateSQL(this);
    UpdateFornecedor->setObjectName(QStringLiteral("UpdateFornecedor"));
    Q_Fornecedor->setCachedUpdates(true);
    Q_Fornecedor->setUpdateObject(UpdateFornecedor);
    DS_Fornecedor = new plat::DataSource(Q_Fornecedor, this);
    DS_Fornecedor->setObjectName(QStringLiteral("DS_Fornecedor"));

    // The sender list's statement comes from the notification composer; FormShow fills its process
    // and user parameters.
    qryRemetente = new plat::Query(this);
    qryRemetente->setObjectName(QStringLiteral("qryRemetente"));
    qryRemetente->setDatabaseName(DATA_BASE);
    qryRemetente->setSql(TF_Notify::senderListSql());
    dsRemetente = new plat::DataSource(qryRemetente, this);
    dsRemetente->setObjectName(QStringLiteral("dsRemetente"));

    // A connection of its own for the attachments, so their blob settings apply only there;
    // afterConnect gives it the host's session.
    DBSolicitacao = new plat::Database(QStringLiteral("dbAnexo"), this);
    DBSolicitacao->setObjectName(QStringLiteral("DBSolicitacao"));
    DBSolicitacao->afterConnect = [this](plat::Database &db) { DBSolicitacaoAfterConnect(db); };
    // Only the attachments go through that connection; every other query stays on the main one.
    qryAnexos = newSendingQuery(this, "qryAnexos", SendingAttachmentsSql);
    qryAnexos->setDatabase(DBSolicitacao);
    qryDadosEmail = newSendingQuery(this, "qryDadosEmail", SendingMailDataSql);
    qryEntidade = newSendingQuery(this, "qryEntidade", SendingRecipientsSql);

    Relatorio = new PurchaseOrderReport(this);
    // The print path previews through this function object, not through TF_Preview directly.
    previewReport = [this](plat::Report &report) { return sendingPreview(report, this); };

    buildWindow();
    buildTranslator();
}

// Both the destructor and FormDestroy close the attachments' connection.
TF_CotacaoCompraEnviarOrdemCompra::~TF_CotacaoCompraEnviarOrdemCompra() {
    closeAttachmentConnection();
}

void TF_CotacaoCompraEnviarOrdemCompra::buildWindow() {
    // Each toolbar button gets a glyph above its caption and a 75 by 26 design size, and is
    // inserted at the given index.
    auto add = [this](int index, const char *name, const QString &caption, const QString &hint,
                      plat::Glyph glyph) {
        auto *button = new plat::ToolButton(ToolBar1, QLatin1String(name), caption, hint);
        button->setGlyph(plat::glyph(glyph));
        button->setGlyphLayout(plat::GlyphLayout::Top);
        button->setDesignSize({75, 26});
        ToolBar1->insertControl(index, button);
        return button;
    };
    b_Enviar = add(0, "b_Enviar", QStringLiteral("&Enviar"),
                   QStringLiteral("Enviar a(s) orden(s) de compra"), plat::Glyph::Save);
    b_SelecionarTodos = add(1, "b_SelecionarTodos", QStringLiteral("Se&lecionar Todos"),
                            QStringLiteral("Selecionar todos os fornecedores"), plat::Glyph::Ok);
    b_Enviar->OnClick = [this](QObject *sender) { b_EnviarClick(sender); };
    b_SelecionarTodos->OnClick = [this](QObject *sender) { b_SelecionarTodosClick(sender); };
    Enviar1 = PopupMenu3->addItem(QStringLiteral("Enviar1"), QStringLiteral("&Enviar"),
                                  QKeySequence(Qt::CTRL | Qt::Key_E));
    SelecionarTodos1 =
        PopupMenu3->addItem(QStringLiteral("SelecionarTodos1"), QStringLiteral("Se&lecionar Todos"),
                            QKeySequence(Qt::CTRL | Qt::Key_L));
    // The menu items click the buttons, so Ctrl+E and Ctrl+L run the same handlers.
    Enviar1->OnClick = [this](QObject *) { b_Enviar->click(); };
    SelecionarTodos1->OnClick = [this](QObject *) { b_SelecionarTodos->click(); };

    auto *layout = new QGridLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    lblRemetente = new QLabel(QStringLiteral("Remetente"), clientArea());
    lblRemetente->setObjectName(QStringLiteral("lblRemetente"));
    cmbRemetente = new plat::DBLookupComboBox(clientArea());
    cmbRemetente->setObjectName(QStringLiteral("cmbRemetente"));
    cmbRemetente->setListSource(dsRemetente);
    // The combo's key and shown text are both the default sender, so its value is the sender's
    // text.
    cmbRemetente->setKeyField(QStringLiteral("REMETENTE_DEFAULT"));
    cmbRemetente->setListField(QStringLiteral("REMETENTE_DEFAULT"));
    cmbRemetente->setMinimumContentsLength(32);
    layout->addWidget(lblRemetente, 0, 0);
    layout->addWidget(cmbRemetente, 0, 1);
    layout->setColumnStretch(2, 1);

    cxGrid1 = new plat::Grid(clientArea(), QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1->createTableView(QStringLiteral("cxGrid1DBTableView1"));
    // Clicking a title does not sort, so the rows keep the order-number order of the statement.
    cxGrid1DBTableView1->setTitleClickSorts(false);
    auto column = [this](const char *field, const QString &caption) {
        return cxGrid1DBTableView1->createColumn(QStringLiteral("cxGrid1DBTableView1") +
                                                     QLatin1String(field),
                                                 QLatin1String(field), caption);
    };
    cxGrid1DBTableView1CODIGO_FORNECEDOR = column("CODIGO_FORNECEDOR", QStringLiteral("Código"));
    cxGrid1DBTableView1CODIGO_FORNECEDOR->setReadOnly(true);
    // The code column's footer counts the rows and shows 0 when there are none.
    cxGrid1DBTableView1CODIGO_FORNECEDOR->setFooterSummary(plat::GridColumn::Summary::Count,
                                                           QStringLiteral("0"));
    cxGrid1DBTableView1RAZAO_SOCIAL_FORNECEDOR =
        column("RAZAO_SOCIAL_FORNECEDOR", QStringLiteral("Fornecedor"));
    cxGrid1DBTableView1RAZAO_SOCIAL_FORNECEDOR->setReadOnly(true);
    cxGrid1DBTableView1FORMA_ENVIO = column("FORMA_ENVIO", QStringLiteral("Formato Envio"));
    // The buyer may change the format row by row among the three texts; only the print text
    // selects printing.
    cxGrid1DBTableView1FORMA_ENVIO->setPickList(
        {SendingPrinted, QStringLiteral("E-Mail"), QStringLiteral("Web")});
    cxGrid1DBTableView1ENVIAR_ORDEM = column("ENVIAR_ORDEM", QStringLiteral("Enviar"));
    // The Enviar column shows the 1/0 value as a check box; 1 means send.
    cxGrid1DBTableView1ENVIAR_ORDEM->setCheckBox(1, 0);
    cxGrid1DBTableView1->setDataSet(Q_Fornecedor);
    layout->addWidget(cxGrid1, 1, 0, 1, 3);
    layout->setRowStretch(1, 1);
}

void TF_CotacaoCompraEnviarOrdemCompra::buildTranslator() {
    siLang_F_CotacaoCompraEnviarOrdemCompra = new plat::Translator(this, MainLangDispatcher());
    siLang_F_CotacaoCompraEnviarOrdemCompra->setObjectName(
        QStringLiteral("siLang_F_CotacaoCompraEnviarOrdemCompra"));
    plat::Translator &t = *siLang_F_CotacaoCompraEnviarOrdemCompra;
    t.addProperty(QString(), "windowTitle",
                  {QStringLiteral("Enviar Orden(s) de Compra"),
                   QStringLiteral("Enviar Orden(es) de Compra"),
                   QStringLiteral("Send Purchase Order(s)")});
    // Each row is a component name followed by its Portuguese, Spanish and English texts; mid(1)
    // passes the three texts.
    const QList<QStringList> captions = {
        {"b_Enviar", "&Enviar", "&Enviar", "&Send"},
        {"b_SelecionarTodos", "Se&lecionar Todos", "Se&leccionar Todos", "Se&lect All"},
        {"B_Sair", "&Sair", "&Salir", "E&xit"},
        {"lblRemetente", "Remetente", "Remitente", "Sender"},
    };
    for (const QStringList &c : captions)
        t.addCaption(c.first(), c.mid(1));
    const QList<QStringList> items = {
        {"Enviar1", "&Enviar", "&Enviar", "&Send"},
        {"SelecionarTodos1", "Se&lecionar Todos", "Se&leccionar Todos", "Se&lect All"},
        {"Sair1", "&Sair", "&Salir", "E&xit"},
    };
    for (const QStringList &c : items)
        t.addProperty(c.first(), "caption", c.mid(1));
    const QList<QStringList> hints = {
        {"b_Enviar", "Enviar a(s) orden(s) de compra", "Enviar la(s) orden(es) de compra",
         "Send the purchase order(s)"},
        {"b_SelecionarTodos", "Selecionar todos os fornecedores",
         "Seleccionar todos los proveedores", "Select every supplier"},
        {"B_Sair", "Fechar a tela", "Cerrar la pantalla", "Close the window"},
    };
    for (const QStringList &c : hints)
        t.addHint(c.first(), c.mid(1));
    const QList<QStringList> columns = {
        {"CODIGO_FORNECEDOR", "Código", "Código", "Code"},
        {"RAZAO_SOCIAL_FORNECEDOR", "Fornecedor", "Proveedor", "Supplier"},
        {"FORMA_ENVIO", "Formato Envio", "Formato Envío", "Send Format"},
        {"ENVIAR_ORDEM", "Enviar", "Enviar", "Send"},
    };
    // Column captions are keyed by the view's name plus the field, which is how the column lambda
    // names the columns.
    for (const QStringList &c : columns)
        t.addProperty(QStringLiteral("cxGrid1DBTableView1") + c.first(), "caption", c.mid(1));
    t.apply();
}

void TF_CotacaoCompraEnviarOrdemCompra::FormShow(QObject *sender) {
    TF_Single_Form::FormShow(sender);
    // The Portuguese texts of the inherited close command and of the send
    // format, which the translator then carries into the other languages.
    B_Sair->setToolTip(QStringLiteral("Fechar a tela"));
    Sair1->setProperty("caption", QStringLiteral("&Sair"));
    cxGrid1DBTableView1FORMA_ENVIO->setCaption(QStringLiteral("Formato Envio"));
    // The translator is applied again so the texts just set show in the current language.
    siLang_F_CotacaoCompraEnviarOrdemCompra->apply();
    // Sending writes the orders' sent mark: without the update right the
    // orders are only shown.
    const bool mayWrite = !loadRights().NO_Update;
    b_Enviar->setEnabled(mayWrite);
    Enviar1->setEnabled(mayWrite);

    // Q_Fornecedor's parameters must hold the process before the show; each read below takes the
    // process from them.
    const QVariant year = Q_Fornecedor->paramByName(QStringLiteral("ano_processo")).value();
    const QVariant number = Q_Fornecedor->paramByName(QStringLiteral("numero_processo")).value();
    auto process =
        newQuery({QStringLiteral("SELECT CODIGO_EMPRESA,"),
                  QStringLiteral("       ANO_PROCESSO || '/' || NUMERO_PROCESSO PROCESSO_COMPRA"),
                  QStringLiteral("  FROM DORVA_MAT.PROCESSO_COMPRA"),
                  QStringLiteral(" WHERE ANO_PROCESSO = :ano AND NUMERO_PROCESSO = :numero")});
    process->paramByName(QStringLiteral("ano")).setValue(year);
    process->paramByName(QStringLiteral("numero")).setValue(number);
    process->open();
    // With no process row, the company is null and the process text is empty.
    m_company = process->isEmpty() ? QVariant() : process->field(0).value();
    m_process = process->isEmpty() ? QString() : process->field(1).asString();

    qryRemetente->close();
    // The sender list is read for the trimmed database user; the first row's default sender
    // becomes the combo's value, or none when the list is empty.
    qryRemetente->paramByName(QStringLiteral("ID_PROCESSO")).setAsInteger(2);
    qryRemetente->paramByName(QStringLiteral("USUARIO")).setAsString(UsuarioBanco().trimmed());
    qryRemetente->open();
    qryRemetente->first();
    cmbRemetente->setKeyValue(
        qryRemetente->isEmpty()
            ? QVariant()
            : qryRemetente->fieldByName(QStringLiteral("REMETENTE_DEFAULT")).value());

    // The blob size of the attachments' connection, in kilobytes: the
    // company's limit plus 5 megabytes.
    auto limitQuery = newQuery({QStringLiteral("SELECT TAMANHO_MAXIMO_ANEXO"),
                                QStringLiteral("  FROM DORVA_MAT.PARAMETRO_MATERIAIS"),
                                QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
    limitQuery->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(m_company);
    limitQuery->open();
    // Example: a limit of 10 gives (10 + 5) * 1024 = 15360; with no parameter row the size is 0.
    const qint64 blobSize =
        limitQuery->isEmpty() ? 0 : (limitQuery->field(0).asLargeInt() + 5) * 1024;

    // The host's credentials, in this connection's parameters only.
    closeAttachmentConnection();
    const plat::Database &host = plat::Database::named(DATA_BASE);
    // Each named parameter is copied from the main connection as NAME=value, then both blob
    // settings are added with the same size.
    QStringList params;
    for (const char *name : {"SERVER NAME", "DEFAULT COMPANY", "USER NAME", "PASSWORD"})
        params << QLatin1String(name) + u'=' + host.paramValue(QLatin1String(name));
    params << QStringLiteral("BLOB SIZE=%1").arg(blobSize)
           << QStringLiteral("BLOBS TO CACHE=%1").arg(blobSize);
    DBSolicitacao->setParams(params);
    DBSolicitacao->open();
    // Connected: the password is not kept any longer than that.
    params.removeIf(
        [](const QString &line) { return line.startsWith(QLatin1String("PASSWORD=")); });
    // The stored parameters are replaced by the list without its password line.
    DBSolicitacao->setParams(params);

    // The attachments of the process's requisitions are read once per show; each mail later keeps
    // only its own order's.
    qryAnexos->close();
    qryAnexos->paramByName(QStringLiteral("ano_solicitacao")).setValue(year);
    qryAnexos->paramByName(QStringLiteral("numero_solicitacao")).setValue(number);
    qryAnexos->open();
}

void TF_CotacaoCompraEnviarOrdemCompra::DBSolicitacaoAfterConnect(plat::Database &database) {
    // The host's session: the product's role, the language settings and
    // the host's company.
    SessionSetup(database, database.paramValue(QStringLiteral("DEFAULT COMPANY")), true);
}

void TF_CotacaoCompraEnviarOrdemCompra::closeAttachmentConnection() {
    if (DBSolicitacao)
        DBSolicitacao->close();
}

void TF_CotacaoCompraEnviarOrdemCompra::FormDestroy(QObject *sender) {
    closeAttachmentConnection();
    TF_Single_Form::FormDestroy(sender);
}

// A field of the row Q_Fornecedor is on; the send loops move that row, so the value depends on
// where they stand.
QVariant TF_CotacaoCompraEnviarOrdemCompra::row(const char *field) const {
    return Q_Fornecedor->fieldByName(QLatin1String(field)).value();
}

bool TF_CotacaoCompraEnviarOrdemCompra::shownUnsent() const {
    // The tick as read, whatever the buyer made of it since.
    return Q_Fornecedor->fieldByName(QStringLiteral("ENVIAR_ORDEM")).oldValue().toInt() == 1;
}

// Does nothing before the list is open. A pending edit is posted first; the controls are off while
// every row is ticked, and the row the buyer was on is restored afterwards. The ticks stay in the
// cache.
void TF_CotacaoCompraEnviarOrdemCompra::b_SelecionarTodosClick(QObject *) {
    if (!Q_Fornecedor->isActive())
        return;
    if (Q_Fornecedor->isEditing())
        Q_Fornecedor->post();
    const plat::Bookmark mark = Q_Fornecedor->bookmark();
    Q_Fornecedor->disableControls();
    for (Q_Fornecedor->first(); !Q_Fornecedor->eof(); Q_Fornecedor->next()) {
        Q_Fornecedor->edit();
        Q_Fornecedor->fieldByName(QStringLiteral("ENVIAR_ORDEM")).setAsInteger(1);
        Q_Fornecedor->post();
    }
    Q_Fornecedor->gotoBookmark(mark);
    Q_Fornecedor->enableControls();
}

// A pending edit is posted so the last tick or format change counts.
void TF_CotacaoCompraEnviarOrdemCompra::b_EnviarClick(QObject *) {
    if (Q_Fornecedor->isEditing())
        Q_Fornecedor->post();
    int ticked = 0;
    bool anyMail = false;
    QList<TickedOrder> printed;
    {
        // The IN-list keys and what the mails share travel together,
        // before the buyer is asked.
        plat::Pipeline pipeline(plat::Database::named(DATA_BASE));
        LimpaClausulaIn(SendingPrintKey);
        LimpaClausulaIn(SendingMailKey);
        // The report's configuration, read with the first order of this
        // send.
        Relatorio->rereadSettings();
        // Example: three rows ticked, two by E-Mail or Web and one Impresso: the two order numbers
        // go under the mail key, the printed one goes into printed with its shown-unsent state,
        // and ticked ends at 3.
        for (Q_Fornecedor->first(); !Q_Fornecedor->eof(); Q_Fornecedor->next()) {
            if (row("ENVIAR_ORDEM").toInt() != 1)
                continue;
            const bool email = row("FORMA_ENVIO").toString() != SendingPrinted;
            anyMail = anyMail || email;
            if (email)
                InsereClausulaIn(SendingMailKey, row("NUMERO_ORDEM_COMPRA").toDouble());
            else
                printed << TickedOrder{row("ANO_ORDEM_COMPRA"), row("NUMERO_ORDEM_COMPRA"),
                                       row("ORDEM_COMPRA_FORNECEDOR").toString(), shownUnsent()};
            ++ticked;
        }
        // The company data, the recipients and the mail data are read only when some mail goes, in
        // the same round trip as the keys.
        if (anyMail)
            openSharedReads(pipeline);
        pipeline.send();
    }
    // The empty send is refused only after the pipeline has gone.
    if (ticked == 0) {
        plat::showError(QStringLiteral(
            "É necessário informar o(s) fornecedor(es) que deseja enviar a ordem de compra !"));
        plat::abort();
    }
    // Declining the question skips every mail but not the printing; printChosen runs either way.
    if (anyMail && plat::confirm(QStringLiteral(
                       "Deseja enviar o E-Mail para todos os fornecedores selecionados ?"))) {
        // One composer, unseen, queues every order's mail.
        auto notify = plat::makeForm<TF_Notify>(this);
        // Rows are taken in grid order; a false return from sendByMail does not stop the loop.
        for (Q_Fornecedor->first(); !Q_Fornecedor->eof(); Q_Fornecedor->next())
            if (row("ENVIAR_ORDEM").toInt() == 1 && row("FORMA_ENVIO").toString() != SendingPrinted)
                sendByMail(*notify);
    }
    printChosen(printed);
}

// Queues the mail path's shared reads on the caller's pipeline; the company data is read only when
// the quotation sheet exists.
void TF_CotacaoCompraEnviarOrdemCompra::openSharedReads(plat::Pipeline &pipeline) {
    const QVariant processYear = Q_Fornecedor->paramByName(QStringLiteral("ano_processo")).value();
    const QVariant processNumber =
        Q_Fornecedor->paramByName(QStringLiteral("numero_processo")).value();
    TF_CotacaoCompraDetalhe *detail = F_CotacaoCompraDetalhe;
    if (plat::Query *company = detail ? detail->Q_Dados_Empresa : nullptr) {
        company->close();
        company->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(m_company);
        company->open(pipeline);
    }
    openRecipients(&pipeline);
    qryDadosEmail->close();
    qryDadosEmail->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(m_company);
    qryDadosEmail->paramByName(QStringLiteral("ANO_PROCESSO")).setValue(processYear);
    qryDadosEmail->paramByName(QStringLiteral("NUMERO_PROCESSO")).setValue(processNumber);
    qryDadosEmail->open(pipeline);
}

// With a pipeline the recipients open in its round trip; without one they open at once, as
// EmailsEntidade needs when they were not yet read.
void TF_CotacaoCompraEnviarOrdemCompra::openRecipients(plat::Pipeline *pipeline) {
    qryEntidade->close();
    qryEntidade->paramByName(QStringLiteral("ano_processo"))
        .setValue(Q_Fornecedor->paramByName(QStringLiteral("ano_processo")).value());
    qryEntidade->paramByName(QStringLiteral("numero_processo"))
        .setValue(Q_Fornecedor->paramByName(QStringLiteral("numero_processo")).value());
    if (pipeline)
        qryEntidade->open(*pipeline);
    else
        qryEntidade->open();
}

// Builds one supplier's mail. It opens the report for this order under the mail key and checks for
// a purchasing address, then renders the PDF into a fresh send folder, fills the message tags and
// hands over to EnviarEmailOrdemCompra. Returns false when the supplier is left out, and true once
// the mail is handed over, whether or not it was queued.
bool TF_CotacaoCompraEnviarOrdemCompra::sendByMail(TF_Notify &notify) {
    const QString supplier = row("RAZAO_SOCIAL_FORNECEDOR").toString();
    const QString orderText = row("ORDEM_COMPRA_FORNECEDOR").toString();
    TF_CotacaoCompraDetalhe *sheet = F_CotacaoCompraDetalhe;
    plat::Query *company = sheet ? sheet->Q_Dados_Empresa : nullptr;
    // The order's report data and what its bands show beside, together.
    const PurchaseOrderReport::OrderBands order{
        orderText,
        row("ANO_ORDEM_COMPRA"),
        row("NUMERO_ORDEM_COMPRA"),
        Q_Fornecedor->paramByName(QStringLiteral("ano_processo")).value(),
        Q_Fornecedor->paramByName(QStringLiteral("numero_processo")).value(),
        row("CODIGO_FORNECEDOR"),
        row("CODIGO_EMPRESA")};
    // The report opens before the address check; hasData false means no report rows, and then no
    // file is rendered.
    const bool hasData = Relatorio->openOrders(SendingMailKey, order.number, order.year,
                                               order.processYear, order.processNumber, &order);
    // Nobody to send it to: this supplier is left out, the others go on.
    if (EmailsEntidade(row("ID_ENTIDADE")).isEmpty()) {
        plat::showError(QStringLiteral("ATENÇÃO! O fornecedor %1 não possui e-mail de Compras "
                                       "cadastrado. A ordem de compra %2 não foi enviada.")
                            .arg(supplier, orderText));
        return false;
    }

    // One folder per mail; the order's PDF and this order's attachments are written into it.
    SendFolder folder;
    const QString file = folder.reserve(SendingOrderFile);
    const bool rendered =
        hasData && plat::ReportPdfWriter::write(Relatorio->ppReport1->layout(), file);
    // A mail is never queued without its order.
    if (!rendered) {
        plat::showError(QStringLiteral("ATENÇÃO! Não foi possível gerar o arquivo da ordem de "
                                       "compra %1. O e-mail do fornecedor %2 não foi enviado.")
                            .arg(orderText, supplier));
        return false;
    }

    auto entity = std::make_shared<TEntidade>(row("ID_ENTIDADE"));
    // A company field, or an empty string when the sheet's company data is missing, closed or
    // empty.
    auto companyValue = [company](const char *field) {
        return company && company->isActive() && !company->isEmpty()
                   ? company->fieldByName(QLatin1String(field)).value()
                   : QVariant(QString());
    };
    // The order's file is the first name under the attachment tag; kept attachments are added
    // after it.
    entity->adicionarTag(SendingAttachmentTag, SendingOrderFile);
    entity->adicionarTag(QStringLiteral("<NUMERO_PROCESSO>"), m_process);
    entity->adicionarTag(QStringLiteral("<NUMERO_ORDEM_COMPRA>"), orderText);
    // Example: NOME_COMPRADOR becomes the tag <NOME_COMPRADOR>; only LINK_COTACAO_WEB is renamed,
    // to <LINK_COTACAO>, and its value still comes from the LINK_COTACAO_WEB field.
    for (const char *tag : {"LINK_COTACAO_WEB", "NOME_COMPRADOR", "E_MAIL_COMPRADOR",
                            "RAZAO_SOCIAL_EMPRESA", "ENDERECO_EMPRESA", "FONE_EMPRESA"}) {
        const QString name = QLatin1String(tag) == QLatin1String("LINK_COTACAO_WEB")
                                 ? QStringLiteral("<LINK_COTACAO>")
                                 : u'<' + QLatin1String(tag) + u'>';
        entity->adicionarTag(name, companyValue(tag));
    }
    entity->adicionarTag(QStringLiteral("<RAZAO_SOCIAL_FORNECEDOR>"), supplier);
    entity->adicionarTag(QStringLiteral("<NOME_VENDEDOR>"), row("NOME_VENDEDOR"));
    EnviarEmailOrdemCompra(notify, entity, file, folder);
    return true;
}

QString TF_CotacaoCompraEnviarOrdemCompra::EmailsEntidade(const QVariant &idEntidade) {
    // Every supplier's addresses were read with the IN-list keys.
    if (!qryEntidade->isActive())
        openRecipients(nullptr);
    // Each address as the supplier's mail takes it: trimmed, a blank one
    // left out.
    QStringList emails;
    // Ids are compared as numbers. Example: rows ' a@x ', '' and 'b@y' for the entity give
    // 'a@x;b@y'; no matching row gives an empty text, which sendByMail treats as no address.
    const double entity = idEntidade.toDouble();
    for (qryEntidade->first(); !qryEntidade->eof(); qryEntidade->next()) {
        if (qryEntidade->fieldByName(QStringLiteral("ID_ENTIDADE")).asFloat() != entity)
            continue;
        const QString email =
            qryEntidade->fieldByName(QStringLiteral("EMAIL")).asString().trimmed();
        if (!email.isEmpty())
            emails << email;
    }
    return emails.join(u';');
}

// Queues one order's mail and marks the order sent in the same commit. The order's mail settings
// must be among qryDadosEmail's rows, a sender must exist and the auto text must be set; otherwise
// the send stops with a message.
void TF_CotacaoCompraEnviarOrdemCompra::EnviarEmailOrdemCompra(TF_Notify &notify,
                                                               std::shared_ptr<TEntidade> entity,
                                                               const QString &file,
                                                               SendFolder &folder) {
    const QVariant orderYear = row("ANO_ORDEM_COMPRA");
    const QVariant orderNumber = row("NUMERO_ORDEM_COMPRA");
    // Every order's mail data was read with the IN-list keys.
    auto setting = [this](const char *field) {
        return qryDadosEmail->fieldByName(QLatin1String(field)).value();
    };
    // A missing row is explained from the parameters: a parameter row without auto text gets the
    // error, and anything else (no row, or a row with auto text) gets the warning.
    if (!qryDadosEmail->isActive() ||
        !qryDadosEmail->locate(QStringLiteral("ANO_ORDEM_COMPRA;NUMERO_ORDEM_COMPRA"),
                               QVariantList{orderYear, orderNumber})) {
        auto parameters = newQuery({QStringLiteral("SELECT ID_AUTO_TEXTO_ORDEM_COMPRA"),
                                    QStringLiteral("  FROM DORVA_MAT.PARAMETRO_MATERIAIS"),
                                    QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
        parameters->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(m_company);
        parameters->open();
        if (!parameters->isEmpty() && parameters->field(0).isNull())
            plat::showError(QStringLiteral(
                "ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra, aba Compras nos "
                "Parâmetros Materiais. Por favor verifique."));
        else
            plat::showWarning(
                QStringLiteral("ATENÇÃO: Não existe dados para o Envio do email. Por "
                               "favor verifique os parâmetros no Cadastro de Empresa."));
        plat::abort();
    }
    // The sender is the trimmed default of qryRemetente's current row; an empty list gives an
    // empty sender.
    const QString remetente =
        qryRemetente->isActive() && !qryRemetente->isEmpty()
            ? qryRemetente->fieldByName(QStringLiteral("REMETENTE_DEFAULT")).asString().trimmed()
            : QString();
    if (remetente.isEmpty()) {
        plat::showError(QStringLiteral("ATENÇÃO! O Remetente não foi informado no cadastro de "
                                       "Processo notificação. Por favor verifique."));
        plat::abort();
    }
    if (setting("ID_AUTO_TEXTO_ORDEM_COMPRA").toDouble() <= 0) {
        plat::showError(QStringLiteral("ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem "
                                       "Compra nos Parâmetros Materiais. Por favor verifique."));
        plat::abort();
    }
    // The limit is in megabytes. Example: 3 gives 3 * 1048576 = 3145728 bytes; a null setting
    // gives 0, and then every non-empty attachment counts as oversized.
    const qint64 limitQuery =
        setting("TAMANHO_MAXIMO_ANEXO").isNull() ? 0 : setting("TAMANHO_MAXIMO_ANEXO").toLongLong();
    const qint64 byteLimit = limitQuery * 1048576;

    auto notification = std::make_shared<TNotificacoes>();
    // The notification is keyed by ID_ORDEM_COMPRA as the mail-data query builds it; the
    // recipients are all the entity's purchasing addresses, joined by semicolons.
    notification->chave = setting("ID_ORDEM_COMPRA");
    notification->tabela = QStringLiteral("DORVA_MAT.ORDEM_COMPRA");
    notification->remetente = remetente;
    notification->destinatario = EmailsEntidade(entity->idEntidade);
    notification->assunto = setting("ASSUNTO");
    notification->mensagem = setting("MENSAGEM");
    notification->nome = setting("RAZAO_SOCIAL");
    notification->codigoEmpresa = setting("CODIGO_EMPRESA");
    notification->idProcesso = setting("ID_PROCESSO_NOTIFICACAO");
    notification->Entidade = entity;

    // The order itself always goes: the limit is the requisitions'.
    auto order = std::make_shared<TAnexo>();
    order->caminhoArquivo = file;
    order->nomeArquivo = SendingOrderFile;
    order->tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(file);
    notification->ListaAnexos.adicionar(SendingOrderFile, order);

    QString oversized;
    // The loop walks qryAnexos from its first row, so the row it was on before is not kept.
    for (qryAnexos->first(); !qryAnexos->eof(); qryAnexos->next()) {
        auto attachment = [this](const char *field) {
            return qryAnexos->fieldByName(QLatin1String(field)).value();
        };
        // Only the requisitions this order buys.
        if (attachment("ANO_ORDEM_COMPRA") != orderYear ||
            attachment("NUMERO_ORDEM_COMPRA") != orderNumber ||
            attachment("ENVIAR_FORNECEDOR").toInt() != 1)
            continue;
        // Queued under the name it is written with: the name becomes a
        // header of the outside mailer, and the message lists it.
        const QString fileName = SendFolder::cleanName(attachment("NOME_ARQUIVO").toString());
        const QByteArray content = attachment("ANEXO").toByteArray();
        // Example: with a 3 MB limit, a 4000000-byte file is skipped and listed as 'Arquivo: name
        // Solicitação: year/number'; a file exactly at the limit is attached.
        if (qint64(content.size()) > byteLimit) {
            if (!oversized.isEmpty())
                oversized += QStringLiteral(", ");
            oversized += QStringLiteral("Arquivo: ") + fileName + QStringLiteral(" Solicitação: ") +
                         attachment("ANO_SOLICITACAO").toString() + u'/' +
                         attachment("NUMERO_SOLICITACAO").toString();
            continue;
        }
        auto item = std::make_shared<TAnexo>();
        // A kept attachment is written to the folder, and its path, name and formatted size go
        // into the list under its cleaned name.
        item->caminhoArquivo = folder.write(fileName, content);
        item->nomeArquivo = fileName;
        item->tamanhoArquivo =
            TF_Notify::getTamanhoArquivoFormatado(item->caminhoArquivo.toString());
        notification->ListaAnexos.adicionar(fileName, item);
        entity->adicionarTag(SendingAttachmentTag, fileName);
    }
    // The skipped files are named in one warning, split by carriage returns; the mail still goes
    // without them.
    if (!oversized.isEmpty())
        plat::showWarning(QStringLiteral("ATENÇÃO: Cada arquivo anexado deverá ter no máximo ") +
                          QString::number(limitQuery) + QStringLiteral(" Mb.") + u'\r' +
                          QStringLiteral("Os Arquivos abaixo não serão anexados.") + u'\r' +
                          oversized);

    // The list holds only this notification, keyed by the text of its key.
    ObjectList<TNotificacoes> notifications;
    notifications.adicionar(NotificationQueue::keyText(notification->chave), notification);
    // The order counts as sent exactly when its mail is queued; another
    // buyer's send of it waits for this one, and this one for theirs. The
    // transaction begins with the order's row locked and its mark read
    // again; its commit carries the mail's rows and the mark together.
    plat::Database &db = plat::Database::named(DATA_BASE);
    plat::Pipeline pipeline(db);
    plat::TransactionScope transaction(db, plat::TransactionPolicy::Own);
    const bool alreadySent = db.selectValue(QString::fromUtf8(SendingLockedMarkSql),
                                            {{QStringLiteral("ano_ordem_compra"), orderYear},
                                             {QStringLiteral("numero_ordem_compra"), orderNumber}})
                                 .toInt() == 1;
    // Only an order shown unsent and found sent is dropped; a row that was read as already sent
    // and ticked again by the buyer is sent again.
    if (alreadySent && shownUnsent()) {
        transaction.rollback();
        tellSentMeanwhile({row("ORDEM_COMPRA_FORNECEDOR").toString()});
        return;
    }
    // The mark and the commit happen only inside this callback, so when the composer does not run
    // it, nothing here commits.
    const bool queued = notify.notificar(notifications, [&] {
        PurchaseOrderReport::AtualizarOrdemCompra(orderNumber.toDouble(), orderYear.toDouble());
        transaction.commit();
    });
    if (!queued) {
        // The composer told why; asking to try again only when that may
        // succeed.
        if (notify.lastFailureRetryable())
            plat::showError(QStringLiteral(
                "ATENÇÃO: Erro ao gerar a notificação de email. Por favor tente novamente."));
    }
}

// Prints the orders ticked as Impresso and marks as sent what the preview printed.
void TF_CotacaoCompraEnviarOrdemCompra::printChosen(const QList<TickedOrder> &printed) {
    if (printed.isEmpty())
        return;
    // Read again right before the preview, which cannot hold the orders'
    // rows while the buyer prints: an order another user sent meanwhile is
    // not printed again.
    const QVariant processYear = Q_Fornecedor->paramByName(QStringLiteral("ano_processo")).value();
    const QVariant processNumber =
        Q_Fornecedor->paramByName(QStringLiteral("numero_processo")).value();
    QSet<QString> sentNow;
    // The sent list is read only when some printed order was shown unsent; otherwise sentNow stays
    // empty and every printed order goes.
    if (std::any_of(printed.cbegin(), printed.cend(),
                    [](const TickedOrder &o) { return o.shownUnsent; })) {
        auto q = newQuery({QString::fromUtf8(SendingSentOrdersSql)});
        q->paramByName(QStringLiteral("ano_processo")).setValue(processYear);
        q->paramByName(QStringLiteral("numero_processo")).setValue(processNumber);
        for (q->open(); !q->eof(); q->next())
            sentNow << q->field(0).asString() + u'/' + q->field(1).asString();
    }
    QStringList meanwhile;
    int chosen = 0;
    for (const TickedOrder &o : printed) {
        // Orders match by their 'year/number' text. Example: order 3/417 shown unsent and found in
        // sentNow is skipped and named to the buyer; an order read as sent is printed again.
        if (o.shownUnsent && sentNow.contains(o.year.toString() + u'/' + o.number.toString())) {
            meanwhile << o.label;
            continue;
        }
        // The print key was cleared in b_EnviarClick's pipeline, so only the numbers added here
        // are in it.
        InsereClausulaIn(SendingPrintKey, o.number.toDouble());
        ++chosen;
    }
    if (!meanwhile.isEmpty())
        tellSentMeanwhile(meanwhile);
    // When every printed order was sent meanwhile, nothing opens.
    if (chosen == 0)
        return;
    // The keys hold order numbers only: the orders chosen are this
    // process's of those numbers, whatever their year (never another
    // process's order of the last row's year).
    const bool rows =
        Relatorio->openOrders(SendingPrintKey, 0, QVariant(), processYear, processNumber);
    // No rows: no preview and no marks.
    if (!rows)
        return;
    // A preview closed without printing marks nothing; the orders stay unsent.
    if (!previewReport(*Relatorio->ppReport1))
        return;
    // Printed: every order the preview produced has left. The marks
    // travel with their commit.
    plat::Database &db = plat::Database::named(DATA_BASE);
    plat::Pipeline pipeline(db);
    plat::TransactionScope transaction(db, plat::TransactionPolicy::Own);
    // Only the orders the report says it produced are marked, in a transaction of their own after
    // the print.
    for (const PurchaseOrderReport::OrderKey &key : Relatorio->producedOrders())
        PurchaseOrderReport::AtualizarOrdemCompra(key.number.toDouble(), key.year.toDouble());
    transaction.commit();
}
