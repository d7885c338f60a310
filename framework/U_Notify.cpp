/*
 * Composes e-mail notifications for a list of entities and hands them to NotificationQueue.
 * gerenciarNotificacoes fills the sender list and an in-memory recipient table: one ticked row per
 * entity, with the addresses of the process's e-mail type. The user then edits subject, message,
 * attachments and ticks. btnEnviarClick posts the grid, builds one TNotificacoes per ticked row,
 * validates them, stores new addresses on the entity and queues them, closing the window only on
 * success.
 */
#include "U_Notify.h"

#include "C_PesquisaGlobal2.h"
#include "NotificationQueue.h"
#include "U_DORVA.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "data/Transaction.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Button.h"
#include "windows/Glyphs.h"
#include "windows/MessageBox.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Field and parameter names shared by the recipient table, the look-up queries and the built
// notifications.
const QString SELECIONADO = QStringLiteral("SELECIONADO");
const QString ID_ENTIDADE = QStringLiteral("ID_ENTIDADE");
const QString CODIGO_CLIENTE = QStringLiteral("CODIGO_CLIENTE");
const QString RAZAO_SOCIAL = QStringLiteral("RAZAO_SOCIAL");
const QString EMAIL = QStringLiteral("EMAIL");
const QString REMETENTE_DEFAULT = QStringLiteral("REMETENTE_DEFAULT");

// The entity e-mail type of a notification process: financial and
// purchasing have their own, any other process none.
QString processEmailType(double idProcesso, const QString &outros) {
    // Compares a double with exact whole numbers: 1 gives "FI", 2 gives "CP", and 1.5 or 3 falls
    // back to outros.
    if (idProcesso == 1)
        return QStringLiteral("FI");
    if (idProcesso == 2)
        return QStringLiteral("CP");
    return outros;
}

// Every database use in this file goes through the connection named DATA_BASE.
plat::Database &dataBase() {
    return plat::Database::named(DATA_BASE);
}

// Binds the caller's values each time the look-up dialog opens its query
// (at the start and after every search), so they never become SQL text.
class SearchValues {
public:
    // Chains onto the query's existing beforeOpen handler, which runs first, then sets each key
    // that names a parameter of the query; keys without a matching parameter are ignored. The
    // previous handler is captured by value, so the lambda does not depend on this object's
    // lifetime.
    SearchValues(plat::Query &query, const QVariantMap &valores)
        : m_query(query), m_anterior(query.beforeOpen) {
        query.beforeOpen = [anterior = m_anterior, valores](plat::Query &q) {
            if (anterior)
                anterior(q);
            for (auto it = valores.cbegin(); it != valores.cend(); ++it)
                if (plat::Param *param = q.findParam(it.key()))
                    param->setValue(it.value());
        };
    }
    // Restores the previous handler, so the shared look-up query no longer binds these values once
    // the scope that opened the dialog ends.
    ~SearchValues() { m_query.beforeOpen = m_anterior; }
    SearchValues(const SearchValues &) = delete;
    SearchValues &operator=(const SearchValues &) = delete;

private:
    plat::Query &m_query;
    plat::Query::Event m_anterior;
};

} // namespace

TF_Notify::TF_Notify(QWidget *parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Notify"));
    setWindowTitle(QStringLiteral("Notificação"));
    setClientSize(720, 640);
    // Wide enough for the recipients' names and addresses.
    setOpeningSize(plat::OpeningSize::Content);
    // Runs after the base constructor, whose ToolBar1 and clientArea() the controls are placed on.
    buildWindow();
}

TF_Notify::~TF_Notify() = default;

// Sender candidates in order: the process's default sender first (ORDEM 1), then the addresses of
// the employee whose user name matches :USUARIO, trimmed on both sides. gerenciarNotificacoes
// binds both parameters and preselects the first row.
QStringList TF_Notify::senderListSql() {
    return QStringList{QStringLiteral("SELECT 1 ORDEM, PN.REMETENTE_DEFAULT"),
                       QStringLiteral("  FROM DORVA.PROCESSO_NOTIFICACAO PN"),
                       QStringLiteral(" WHERE PN.ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO"),
                       QStringLiteral("UNION ALL"),
                       QStringLiteral("SELECT 2 ORDEM, EE.EMAIL REMETENTE_DEFAULT"),
                       QStringLiteral("  FROM DORVA_RH.FUNCIONARIO F, DORVA_VEN.ENTIDADE_EMAIL EE"),
                       QStringLiteral(" WHERE EE.ID_ENTIDADE = F.ID_ENTIDADE"),
                       QStringLiteral("   AND TRIM(F.USERNAME) = TRIM(:USUARIO)"),
                       QStringLiteral(" ORDER BY ORDEM")};
}

// Creates the toolbar's send button and the sender and recipient queries with their data sources.
// It then lays out four rows (sender, subject, message, recipients) plus the attachment panel in a
// three-column grid, where column 1 and the recipients row stretch.
void TF_Notify::buildWindow() {
    btnEnviar =
        new plat::ToolButton(ToolBar1, QStringLiteral("btnEnviar"), QStringLiteral("&Enviar"),
                             QStringLiteral("Enviar Notificação"));
    btnEnviar->setGlyph(plat::glyph(plat::Glyph::Save));
    btnEnviar->setGlyphLayout(plat::GlyphLayout::Top);
    btnEnviar->setDesignSize({65, 26});
    ToolBar1->addControl(btnEnviar);
    btnEnviar->OnClick = [this](QObject *sender) { btnEnviarClick(sender); };

    qryRemetente = new plat::Query(this);
    qryRemetente->setObjectName(QStringLiteral("qryRemetente"));
    qryRemetente->setDatabaseName(DATA_BASE);
    qryRemetente->setSql(senderListSql());
    dsRemetente = new plat::DataSource(qryRemetente, this);
    dsRemetente->setObjectName(QStringLiteral("dsRemetente"));

    // The recipients live in memory only; nothing of them is written back.
    qryDestinatario = new plat::Query(this);
    qryDestinatario->setObjectName(QStringLiteral("qryDestinatario"));
    qryDestinatario->setFieldDefs({{SELECIONADO, plat::FieldType::Integer, 0},
                                   {ID_ENTIDADE, plat::FieldType::Numeric, 0},
                                   {CODIGO_CLIENTE, plat::FieldType::Numeric, 0},
                                   {RAZAO_SOCIAL, plat::FieldType::String, 100},
                                   {EMAIL, plat::FieldType::String, 4000}});
    dsDestinatario = new plat::DataSource(qryDestinatario, this);
    dsDestinatario->setObjectName(QStringLiteral("dsDestinatario"));
    // A tick counts at once, as if the row had been posted.
    connect(qryDestinatario, &plat::Query::recordChanged, this, [this](plat::Field *field) {
        if (field && field->fieldName() == SELECIONADO)
            QTimer::singleShot(0, this, [this] { postRecipient(); });
    });

    auto *layout = new QGridLayout(clientArea());
    layout->setContentsMargins(8, 8, 8, 8);
    int row = 0;

    lblRemetente = new QLabel(QStringLiteral("Remetente"), clientArea());
    lblRemetente->setObjectName(QStringLiteral("lblRemetente"));
    cmbRemetente = new plat::DBLookupComboBox(clientArea());
    cmbRemetente->setObjectName(QStringLiteral("cmbRemetente"));
    cmbRemetente->setListSource(dsRemetente);
    cmbRemetente->setKeyField(REMETENTE_DEFAULT);
    cmbRemetente->setListField(REMETENTE_DEFAULT);
    layout->addWidget(lblRemetente, row, 0);
    layout->addWidget(cmbRemetente, row++, 1, 1, 2);

    lblAssunto = new QLabel(QStringLiteral("Assunto"), clientArea());
    lblAssunto->setObjectName(QStringLiteral("lblAssunto"));
    edtAssunto = new QLineEdit(clientArea());
    edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    btnLocalizarAssunto = new plat::Button(clientArea(), QStringLiteral("btnLocalizarAssunto"),
                                           QStringLiteral("..."));
    btnLocalizarAssunto->setToolTip(QStringLiteral("Selecionar o Assunto"));
    btnLocalizarAssunto->OnClick = [this](QObject *sender) { btnLocalizarAssuntoClick(sender); };
    layout->addWidget(lblAssunto, row, 0);
    layout->addWidget(edtAssunto, row, 1);
    layout->addWidget(btnLocalizarAssunto, row++, 2);

    lblMensagem = new QLabel(QStringLiteral("Mensagem"), clientArea());
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    meMensagens = new QPlainTextEdit(clientArea());
    meMensagens->setObjectName(QStringLiteral("meMensagens"));
    meMensagens->setFixedHeight(248);
    layout->addWidget(lblMensagem, row, 0, Qt::AlignTop);
    layout->addWidget(meMensagens, row++, 1, 1, 2);

    lblDestinatarios = new QLabel(QStringLiteral("Destinatários"), clientArea());
    lblDestinatarios->setObjectName(QStringLiteral("lblDestinatarios"));
    layout->addWidget(lblDestinatarios, row, 0, Qt::AlignTop);
    auto *destinatarios = new QWidget(clientArea());
    buildRecipientGrid(destinatarios);
    layout->addWidget(destinatarios, row++, 1, 1, 2);

    pnlAnexo = buildAttachmentPanel(clientArea());
    layout->addWidget(pnlAnexo, row++, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    // Row 3 is the recipients row (sender 0, subject 1, message 2), so extra height goes to the
    // grid.
    layout->setRowStretch(3, 1);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setNameFilter(QStringLiteral("*.*"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    // A single existing file of any extension, chosen in Qt's own dialog rather than the
    // platform's.
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
}

void TF_Notify::buildRecipientGrid(QWidget *parent) {
    auto *layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    grdDestinatario = new plat::Grid(parent, QStringLiteral("grdDestinatario"));
    grdDestinatarioDBTableView =
        grdDestinatario->createTableView(QStringLiteral("grdDestinatarioDBTableView"));
    grdDestinatarioDBTableView->setTitleClickSorts(false);
    grdDestinatarioSELECIONADO = grdDestinatarioDBTableView->createColumn(
        QStringLiteral("grdDestinatarioSELECIONADO"), SELECIONADO, QString());
    // The selection tests elsewhere in this file treat only 1 as ticked and write 0 to untick.
    grdDestinatarioSELECIONADO->setCheckBox(1, 0);
    // The tick column has no title.
    grdDestinatarioSELECIONADO->setCaption(QString());
    grdDestinatarioCODIGO_CLIENTE = grdDestinatarioDBTableView->createColumn(
        QStringLiteral("grdDestinatarioCODIGO_CLIENTE"), CODIGO_CLIENTE, QStringLiteral("Código"));
    // Code and name come from the entity look-up in alimentarGridDestinatario and are read-only
    // here.
    grdDestinatarioCODIGO_CLIENTE->setReadOnly(true);
    grdDestinatarioRAZAO_SOCIAL =
        grdDestinatarioDBTableView->createColumn(QStringLiteral("grdDestinatarioRAZAO_SOCIAL"),
                                                 RAZAO_SOCIAL, QStringLiteral("Razão Social"));
    grdDestinatarioRAZAO_SOCIAL->setReadOnly(true);
    grdDestinatarioEMAIL = grdDestinatarioDBTableView->createColumn(
        QStringLiteral("grdDestinatarioEMAIL"), EMAIL, QStringLiteral("e-mail"));
    grdDestinatarioDBTableView->setDataSet(qryDestinatario);
    layout->addWidget(grdDestinatario, 1);

    auto *botoes = new QVBoxLayout;
    btnEmailDestinatario =
        new plat::Button(parent, QStringLiteral("btnEmailDestinatario"), QStringLiteral("..."));
    btnEmailDestinatario->setToolTip(QStringLiteral("Selecionar outro e-mail da entidade"));
    b_SelecionarTodos = new plat::Button(parent, QStringLiteral("b_SelecionarTodos"),
                                         QStringLiteral("Selecionar Todos"));
    b_SelecionarTodos->setToolTip(QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = new plat::Button(parent, QStringLiteral("b_DesmarcarTodos"),
                                        QStringLiteral("Desmarcar Todos"));
    b_DesmarcarTodos->setToolTip(QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = new plat::Button(parent, QStringLiteral("b_InverterSelecao"),
                                         QStringLiteral("Inverter Seleção"));
    b_InverterSelecao->setToolTip(QStringLiteral("Inverter Seleção"));
    for (plat::Button *b :
         {btnEmailDestinatario, b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        botoes->addWidget(b);
    botoes->addStretch();
    layout->addLayout(botoes);

    btnEmailDestinatario->OnClick = [this](QObject *s) { btnEmailDestinatarioClick(s); };
    b_SelecionarTodos->OnClick = [this](QObject *s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](QObject *s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->OnClick = [this](QObject *s) { b_InverterSelecaoClick(s); };
}

// Returns the panel so that buildWindow can place it and gerenciarNotificacoes can hide it. List
// lines are matched to listaAnexos by their column-0 text, the file name.
QWidget *TF_Notify::buildAttachmentPanel(QWidget *parent) {
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("pnlAnexo"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    lblAnexo = new QLabel(QStringLiteral("Anexo"), panel);
    lblAnexo->setObjectName(QStringLiteral("lblAnexo"));
    layout->addWidget(lblAnexo, 0, Qt::AlignTop);

    lvAnexos = new QTreeWidget(panel);
    lvAnexos->setObjectName(QStringLiteral("lvAnexos"));
    lvAnexos->setRootIsDecorated(false);
    lvAnexos->setColumnCount(2);
    lvAnexos->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tamanho")});
    lvAnexos->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    lvAnexos->setColumnWidth(0, 420);
    lvAnexos->setFixedHeight(110);
    connect(lvAnexos, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { lvAnexosDblClick(item); });
    layout->addWidget(lvAnexos, 1);

    auto *botoes = new QVBoxLayout;
    btnAnexarArquivo =
        new plat::Button(panel, QStringLiteral("btnAnexarArquivo"), QStringLiteral("+"));
    btnAnexarArquivo->setToolTip(QStringLiteral("Anexar Arquivo"));
    btnRemoverAnexo =
        new plat::Button(panel, QStringLiteral("btnRemoverAnexo"), QStringLiteral("-"));
    btnRemoverAnexo->setToolTip(QStringLiteral("Remover Anexo"));
    botoes->addWidget(btnAnexarArquivo);
    botoes->addWidget(btnRemoverAnexo);
    botoes->addStretch();
    layout->addLayout(botoes);
    btnAnexarArquivo->OnClick = [this](QObject *s) { btnAnexarArquivoClick(s); };
    btnRemoverAnexo->OnClick = [this](QObject *s) { btnRemoverAnexoClick(s); };
    return panel;
}

// Stores the process, table and company that every notification carries. It then reopens the
// recipient table, reloads the senders and fills the recipients from ListaEntidade.
void TF_Notify::gerenciarNotificacoes(double idTipoProcesso, const QString &tabela,
                                      const ObjectList<TEntidade> &ListaEntidade,
                                      double vCodigoEmpresa, bool vExibiListaAnexos) {
    idProcesso = idTipoProcesso;
    this->tabela = tabela;
    codigoEmpresa = vCodigoEmpresa;
    pnlAnexo->setVisible(vExibiListaAnexos);
    // Without the attachment panel, the message box grows from 248 to 378 pixels and takes the
    // room the hidden panel leaves.
    meMensagens->setFixedHeight(vExibiListaAnexos ? 248 : 378);

    // Reopened before filling, so alimentarGridDestinatario appends to a freshly opened table.
    qryDestinatario->close();
    qryDestinatario->open();

    qryRemetente->close();
    qryRemetente->paramByName(QStringLiteral("ID_PROCESSO")).setAsFloat(idProcesso);
    qryRemetente->paramByName(QStringLiteral("USUARIO")).setAsString(UsuarioBanco().trimmed());
    qryRemetente->open();
    // When senders are found, the first row is preselected, which is the process default when
    // present (ORDEM 1); otherwise the combo gets no value.
    if (!qryRemetente->isEmpty()) {
        qryRemetente->first();
        cmbRemetente->setKeyValue(qryRemetente->fieldByName(REMETENTE_DEFAULT).value());
    }

    alimentarGridDestinatario(ListaEntidade);
    // Kept for entityOf, which matches each ticked row back to its entity when the notifications
    // are built.
    ListaEntidades = ListaEntidade;
}

// One lookup per entity with a left join, so an existing entity with no addresses still yields one
// row with a null EMAIL and thus one recipient.
void TF_Notify::alimentarGridDestinatario(const ObjectList<TEntidade> &ListaEntidade) {
    // An empty type, for any process other than 1 or 2, matches no row, so every recipient starts
    // with an empty e-mail.
    const QString tipo = processEmailType(idProcesso, QString());
    auto q = newQuery({QStringLiteral("SELECT E.CODIGO_ENTIDADE, E.NOME, EE.EMAIL,"),
                       QStringLiteral("       NVL(EE.TIPO_MAIL, 'PE') TIPO_MAIL"),
                       QStringLiteral("  FROM DORVA_VEN.ENTIDADE E"),
                       QStringLiteral("  LEFT JOIN DORVA_VEN.ENTIDADE_EMAIL EE"),
                       QStringLiteral("    ON EE.ID_ENTIDADE = E.ID_ENTIDADE"),
                       QStringLiteral(" WHERE E.ID_ENTIDADE = :ID_ENTIDADE")});
    for (const ListItem<TEntidade> &item : ListaEntidade) {
        if (!item.objeto)
            continue;
        q->close();
        // numberOrZero turns a missing or non-numeric id into 0, which then queries entity 0.
        q->paramByName(ID_ENTIDADE).setAsFloat(plat::rows::numberOrZero(item.objeto->idEntidade));
        q->open();
        for (q->first(); !q->eof(); q->next()) {
            const bool doTipo =
                !tipo.isEmpty() && q->fieldByName(QStringLiteral("TIPO_MAIL")).asString() == tipo;
            const QString email = q->fieldByName(EMAIL).asString();
            // The first row of each entity's result appends the recipient, ticked, with its
            // address only if that row's type matches; later rows only add matching addresses,
            // joined with ';'. Example: rows PE a@x, FI b@x, FI c@x for process 1 give 'b@x;c@x'.
            if (q->recNo() == 1) {
                qryDestinatario->append();
                qryDestinatario->fieldByName(SELECIONADO).setAsInteger(1);
                qryDestinatario->fieldByName(CODIGO_CLIENTE)
                    .setValue(q->fieldByName(QStringLiteral("CODIGO_ENTIDADE")).value());
                qryDestinatario->fieldByName(RAZAO_SOCIAL)
                    .setAsString(q->fieldByName(QStringLiteral("NOME")).asString());
                qryDestinatario->fieldByName(ID_ENTIDADE)
                    .setAsFloat(plat::rows::numberOrZero(item.objeto->idEntidade));
                qryDestinatario->fieldByName(EMAIL).setAsString(doTipo ? email : QString());
            } else if (doTipo) {
                plat::Field &campo = qryDestinatario->fieldByName(EMAIL);
                const QString atual = campo.asString();
                campo.setAsString(atual.trimmed().isEmpty() ? email
                                                            : atual + QStringLiteral(";") + email);
            }
        }
        // Posts each entity's row before the next entity's query reopens; an entity whose query
        // returns no row appends nothing.
        if (qryDestinatario->isEditing())
            qryDestinatario->post();
    }
    qryDestinatario->first();
}

// Rebuilds the attachment list from listaAnexos on every show, so attachments added through
// adicionarAnexo before showing appear.
void TF_Notify::FormShow(QObject *sender) {
    TF_Single_Form5::FormShow(sender);
    lvAnexos->clear();
    for (const ListItem<TAnexo> &item : std::as_const(listaAnexos))
        addAttachmentLine(*item.objeto);
}

// Column 1, the size, is centred to match the header set in buildAttachmentPanel.
void TF_Notify::addAttachmentLine(const TAnexo &anexo) {
    auto *linha = new QTreeWidgetItem(
        lvAnexos, {anexo.nomeArquivo.toString(), anexo.tamanhoArquivo.toString()});
    linha->setTextAlignment(1, Qt::AlignCenter);
}

// A file name already in listaAnexos, compared case-insensitively, is rejected with a warning and
// false. Otherwise a copy tagged with idEntidade is stored under its name. The visible list is not
// touched: callers add the line themselves or rely on FormShow.
bool TF_Notify::adicionarAnexo(const TAnexo &anexo, double idEntidade) {
    const QString nome = anexo.nomeArquivo.toString();
    if (listaAnexos.indexOf(nome, Qt::CaseInsensitive) >= 0) {
        plat::showWarning(QStringLiteral("ATENÇÃO: O Arquivo \" ") + nome +
                          QStringLiteral("\" já foi anexado. Por favor verifique."));
        return false;
    }
    auto copia = std::make_shared<TAnexo>(anexo);
    copia->idEntidade = idEntidade;
    listaAnexos.adicionar(nome, std::move(copia));
    return true;
}

// Removes the first entry whose name matches case-insensitively; an unknown name is ignored.
void TF_Notify::removerAnexo(const QString &nomeArquivo) {
    const int i = listaAnexos.indexOf(nomeArquivo, Qt::CaseInsensitive);
    if (i >= 0)
        listaAnexos.removeAt(i);
}

// Takes the size in bytes from the free TamanhoArquivoBytes and formats it as text with
// FormataTamanhoArquivo.
QString TF_Notify::getTamanhoArquivoFormatado(const QString &Caminho) {
    return FormataTamanhoArquivo(TamanhoArquivoBytes(Caminho));
}

// The :: prefix calls the free function of the same name, not this member, so the call does not
// recurse.
qint64 TF_Notify::TamanhoArquivoBytes(const QString &arquivo) {
    return ::TamanhoArquivoBytes(arquivo);
}

// Tag replacement is done by NotificationQueue::replaceTags; this member only forwards to it.
QString TF_Notify::SubstituiVariavelMensagem(const ObjectList<TTag> &ListaTags,
                                             const QString &mensagemOriginal) {
    return NotificationQueue::replaceTags(ListaTags, mensagemOriginal);
}

// A cancelled dialog, an empty selection or a file that no longer exists adds nothing. The
// attachment is stored with entity 0, and every notification built later copies the whole
// listaAnexos.
void TF_Notify::btnAnexarArquivoClick(QObject *) {
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
        return;
    const QFileInfo arquivo(OpenDialog1->selectedFiles().constFirst());
    if (!arquivo.exists())
        return;
    TAnexo anexo;
    anexo.nomeArquivo = arquivo.fileName();
    anexo.caminhoArquivo = arquivo.absoluteFilePath();
    anexo.tamanhoArquivo = getTamanhoArquivoFormatado(arquivo.absoluteFilePath());
    if (adicionarAnexo(anexo, 0))
        addAttachmentLine(anexo);
}

// Only a current item that is also selected is removed, first from listaAnexos by its name and
// then from the view; deleting the QTreeWidgetItem takes it out of the tree.
void TF_Notify::btnRemoverAnexoClick(QObject *) {
    QTreeWidgetItem *linha = lvAnexos->currentItem();
    if (!linha || !linha->isSelected())
        return;
    removerAnexo(linha->text(0));
    delete linha;
}

// Opens the stored full path with the desktop's default handler; a name no longer in listaAnexos
// does nothing.
void TF_Notify::lvAnexosDblClick(QTreeWidgetItem *item) {
    if (!item)
        return;
    const int i = listaAnexos.indexOf(item->text(0), Qt::CaseInsensitive);
    if (i >= 0)
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(listaAnexos.at(i).objeto->caminhoArquivo.toString()));
}

// Pushes pending grid edits into the current record and posts it if it is in edit, so the tick and
// any typed addresses count before the table is scanned.
void TF_Notify::postRecipient() {
    dsDestinatario->updateRecord();
    if (qryDestinatario->isEditing())
        qryDestinatario->post();
}

// Applies newValue to each row's SELECIONADO: a null result leaves the row untouched, and any
// other result is written and posted. Controls are disabled during the scan and the current row
// number is restored afterwards; recNo 0 skips the restore.
void TF_Notify::changeSelection(const std::function<QVariant(const QVariant &)> &newValue) {
    postRecipient();
    if (!qryDestinatario->isActive())
        return;
    const int atual = qryDestinatario->recNo();
    qryDestinatario->disableControls();
    for (qryDestinatario->first(); !qryDestinatario->eof(); qryDestinatario->next()) {
        plat::Field &campo = qryDestinatario->fieldByName(SELECIONADO);
        const QVariant valor = newValue(campo.value());
        if (valor.isNull())
            continue;
        qryDestinatario->edit();
        campo.setValue(valor);
        qryDestinatario->post();
    }
    if (atual > 0)
        qryDestinatario->setRecNo(atual);
    qryDestinatario->enableControls();
}

void TF_Notify::b_SelecionarTodosClick(QObject *) {
    // Rows holding 0 become 1. A null tick stays null and any non-zero value stays as it is, so
    // this button does not select a row whose tick is null.
    changeSelection(
        [](const QVariant &v) { return v.isNull() || v.toInt() != 0 ? QVariant() : QVariant(1); });
}

void TF_Notify::b_DesmarcarTodosClick(QObject *) {
    // Only rows holding exactly 1 become 0; nulls and other values stay as they are.
    changeSelection(
        [](const QVariant &v) { return !v.isNull() && v.toInt() == 1 ? QVariant(0) : QVariant(); });
}

void TF_Notify::b_InverterSelecaoClick(QObject *) {
    // Every row is written: 0 becomes 1, and 1, null or any other value becomes 0.
    changeSelection(
        [](const QVariant &v) { return QVariant(!v.isNull() && v.toInt() == 0 ? 1 : 0); });
}

// Reads values by row and column index through valueAt, and only exactly 1 counts as selected.
// Callers post first, as btnEnviarClick does, so a pending tick counts.
bool TF_Notify::ExisteDestinatarioSelecionado() const {
    if (!qryDestinatario->isActive())
        return false;
    const int coluna = qryDestinatario->fieldByName(SELECIONADO).index();
    for (int linha = 0; linha < qryDestinatario->recordCount(); ++linha) {
        const QVariant v = qryDestinatario->valueAt(linha, coluna);
        if (!v.isNull() && v.toInt() == 1)
            return true;
    }
    return false;
}

std::shared_ptr<TEntidade> TF_Notify::entityOf(const QVariant &idEntidade) const {
    // By the number itself: "7", "007" and 7.0 are the same entity.
    const double id = plat::rows::numberOrZero(idEntidade);
    // Each entity is compared by its idEntidade, or by the item's text when that id is null. A
    // candidate that does not parse as a number never matches, and no match returns null.
    for (const ListItem<TEntidade> &item : ListaEntidades) {
        const QVariant proprio = item.objeto && !item.objeto->idEntidade.isNull()
                                     ? item.objeto->idEntidade
                                     : QVariant(item.texto);
        bool ok = false;
        const double candidato = proprio.toDouble(&ok);
        if (ok && candidato == id)
            return item.objeto;
    }
    return nullptr;
}

void TF_Notify::alimentarListaNotificacoes() {
    listaNotificacoes.clear();
    // The sender is taken from qryRemetente's current row, not from the combo. With the query
    // closed or empty it stays null, and validarListaDeEmail then rejects it as empty.
    const QVariant remetente = qryRemetente->isActive() && !qryRemetente->isEmpty()
                                   ? qryRemetente->fieldByName(REMETENTE_DEFAULT).value()
                                   : QVariant();
    // Maps upper-cased field names to column indexes once, so each row's values are read by index;
    // a name that is not found maps to column 0.
    const int colunas = qryDestinatario->fieldCount();
    QHash<QString, int> indice;
    for (int c = 0; c < colunas; ++c)
        indice.insert(qryDestinatario->field(c).fieldName().toUpper(), c);
    for (int linha = 0; linha < qryDestinatario->recordCount(); ++linha) {
        const auto valor = [&](const QString &campo) {
            return qryDestinatario->valueAt(linha, indice.value(campo));
        };
        const QVariant selecionado = valor(SELECIONADO);
        // Only exactly 1 marks a selected recipient.
        if (selecionado.isNull() || selecionado.toInt() != 1)
            continue;
        auto n = std::make_shared<TNotificacoes>();
        n->assunto = edtAssunto->text();
        n->mensagem = meMensagens->toPlainText();
        n->remetente = remetente;
        n->destinatario = valor(EMAIL);
        n->tabela = tabela;
        n->chave = valor(ID_ENTIDADE);
        n->nome = valor(RAZAO_SOCIAL);
        n->idProcesso = idProcesso;
        n->codigoEmpresa = codigoEmpresa;
        // Every notification gets the full attachment list, whatever entity each attachment was
        // stored with.
        n->ListaAnexos = listaAnexos;
        if (auto entidade = entityOf(n->chave))
            n->Entidade = entidade;
        listaNotificacoes.adicionar(NotificationQueue::keyText(n->chave), n);
    }
}

// Checks each notification in order: message, sender, subject, control characters in the subject,
// address, then each ';'-separated address through ValidaEmail. The first failure shows one
// warning naming the entity as 'id - name!' and returns false, and no later item is checked.
bool TF_Notify::validarListaDeEmail(const ObjectList<TNotificacoes> &pListaNotificacoes) {
    for (const ListItem<TNotificacoes> &item : pListaNotificacoes) {
        const TNotificacoes &n = *item.objeto;
        const QString entidade = NotificationQueue::keyText(n.chave) + QStringLiteral(" - ") +
                                 n.nome.toString() + QStringLiteral("!");
        QString falha;
        if (n.mensagem.toString().trimmed().isEmpty())
            falha = QStringLiteral("É Necessário Informar uma Mensagem para a Entidade: ");
        else if (n.remetente.toString().trimmed().isEmpty())
            falha = QStringLiteral("É Necessário Informar o Remetente para a Entidade: ");
        else if (n.assunto.toString().trimmed().isEmpty())
            falha = QStringLiteral("É Necessário Informar o Assunto para a Entidade: ");
        else if (hasControlCharacters(n.assunto.toString()))
            falha = QStringLiteral("Assunto Inválido para a Entidade: ");
        else if (n.destinatario.toString().trimmed().isEmpty())
            falha = QStringLiteral("É Necessário informar o Email para a Entidade: ");
        else {
            // Example: 'a@x;b@y' is checked as 'a@x' and 'b@y', and the first invalid piece stops
            // the loop.
            const QStringList enderecos = n.destinatario.toString().split(u';');
            for (const QString &endereco : enderecos)
                if (!ValidaEmail(endereco)) {
                    falha = QStringLiteral("Email Inválido para a Entidade: ");
                    break;
                }
        }
        if (!falha.isEmpty()) {
            plat::showWarning(falha + entidade);
            return false;
        }
    }
    return true;
}

// Stores every address of each notification on its entity under the process's e-mail type, which
// is PE for processes other than 1 and 2. It inserts only when that entity, type and lower-cased
// address are not already stored.
void TF_Notify::GravaEmailsEntidades(const ObjectList<TNotificacoes> &pListaNotificacoes) {
    plat::Database &db = dataBase();
    const QString existe = QStringLiteral(
        "SELECT COUNT(*) FROM DORVA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ID_ENTIDADE "
        "AND TIPO_MAIL = :TIPO_MAIL AND LOWER(EMAIL) = :EMAIL");
    const QString insere =
        QStringLiteral("INSERT INTO DORVA_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, "
                       "TIPO_MAIL, EMAIL) VALUES (%1, :ID_ENTIDADE, :TIPO_MAIL, :EMAIL)")
            .arg(plat::dialect::nextval(QStringLiteral("SEQUENCIA")));
    for (const ListItem<TNotificacoes> &item : pListaNotificacoes) {
        const TNotificacoes &n = *item.objeto;
        // A ';' is appended and line breaks are removed before splitting; each piece is then
        // trimmed and lower-cased, and empty pieces are skipped. Example: ' A@X;\r\nb@y ' gives
        // 'a@x' and 'b@y'.
        QString texto = n.destinatario.toString().trimmed() + QStringLiteral(";");
        texto.remove(u'\r');
        texto.remove(u'\n');
        const QString tipo =
            processEmailType(plat::rows::numberOrZero(n.idProcesso), QStringLiteral("PE"));
        for (const QString &pedaco : texto.split(u';')) {
            const QString email = pedaco.trimmed().toLower();
            if (email.isEmpty())
                continue;
            const QVariantMap valores{
                {ID_ENTIDADE, plat::rows::numberOrZero(n.chave)},
                {QStringLiteral("TIPO_MAIL"), tipo},
                {EMAIL, email},
                {QStringLiteral("SEQUENCIA"), QStringLiteral("DORVA_VEN.SQ_ENTIDADE_EMAIL")}};
            // Storing an address never stops a send.
            try {
                // Each address stands or falls alone, also inside a
                // transaction of the caller's.
                plat::TransactionScope escrita(db, plat::TransactionPolicy::Savepoint);
                // SEQUENCIA is only for the insert; the count statement gets the other three
                // values.
                QVariantMap busca = valores;
                busca.remove(QStringLiteral("SEQUENCIA"));
                // The existence check compares LOWER(EMAIL) with the already lower-cased address,
                // so case variants of a stored address are not inserted again.
                if (db.selectValue(existe, busca).toInt() == 0)
                    db.execute(insere, valores);
                escrita.commit();
            } catch (const std::exception &) {
            }
        }
    }
}

// Builds one queue row per notification and writes them all with NotificationQueue::write, passing
// the database user and finish. A NotificationQueue::Failure is shown with a message chosen by its
// stage, its retryable flag is kept in m_retryable, and false is returned. Other exceptions
// propagate to the caller.
bool TF_Notify::notificar(const ObjectList<TNotificacoes> &pListaNotificacoes,
                          const std::function<void()> &finish) {
    plat::Database &db = dataBase();
    // The user is the connection's: read once for every send of this
    // composer.
    if (m_user.isNull())
        m_user = UsuarioBanco().trimmed();
    const QString usuario = m_user;
    QList<NotificationQueue::Row> linhas;
    for (const ListItem<TNotificacoes> &item : pListaNotificacoes)
        linhas << NotificationQueue::build(*item.objeto);
    try {
        NotificationQueue::write(db, linhas, usuario, finish);
    } catch (const NotificationQueue::Failure &e) {
        m_retryable = e.retryable();
        plat::showError((e.stage() == NotificationQueue::Failure::Stage::Attachment
                             ? QStringLiteral("Erro ao gerar Anexo Notificação. Erro: ")
                             : QStringLiteral("Erro ao gerar Notificação. Erro: ")) +
                        e.cause());
        return false;
    }
    return true;
}

// Order matters: edits are posted before the check for ticks, the list is built and validated
// before any address is stored, and addresses are stored before queueing.
void TF_Notify::btnEnviarClick(QObject *) {
    if (!plat::confirm(QStringLiteral("Deseja Enviar as Notificações?")))
        return;
    removeFocus();
    postRecipient();
    if (!ExisteDestinatarioSelecionado()) {
        plat::showWarning(QStringLiteral("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). "
                                         "Por favor verifique."));
        return;
    }
    try {
        alimentarListaNotificacoes();
        if (!validarListaDeEmail(listaNotificacoes)) {
            listaNotificacoes.clear();
            return;
        }
        // Addresses are stored even if queueing then fails, because storing comes first and each
        // failed address is skipped.
        GravaEmailsEntidades(listaNotificacoes);
        // Nothing was queued when this fails: the dialog stays open, so the
        // user can send again without losing the text.
        if (!notificar(listaNotificacoes)) {
            listaNotificacoes.clear();
            return;
        }
        plat::showWarning(QStringLiteral("Notificações Geradas com Sucesso!"));
        listaNotificacoes.clear();
        close();
    } catch (const std::exception &e) {
        listaNotificacoes.clear();
        plat::rethrowIfConnectionLost(e);
        plat::showWarning(QStringLiteral("Erro: ") + plat::userMessageOf(e));
    }
}

// Returns the shared F_PesquisaGlobal2 when it exists; otherwise it returns a dialog that is
// created once with this window as owner and reused afterwards.
TF_PesquisaGlobal2 &TF_Notify::pesquisa() {
    if (F_PesquisaGlobal2)
        return *F_PesquisaGlobal2;
    // Without the library's shared instance (a host that did not start the
    // library fully), the dialog keeps one of its own.
    if (!m_search)
        m_search = plat::createForm<TF_PesquisaGlobal2>(this);
    return *m_search;
}

void TF_Notify::btnEmailDestinatarioClick(QObject *) {
    postRecipient();
    if (!qryDestinatario->isActive() || qryDestinatario->isEmpty())
        return;
    const QString sql = QStringLiteral(
        "SELECT EE.EMAIL \"Email\", CASE EE.TIPO_MAIL WHEN 'FI' THEN 'Financeiro' "
        "WHEN 'FA' THEN 'Faturamento' WHEN 'CO' THEN 'Comercial' WHEN 'EX' THEN 'Exportação' "
        "WHEN 'PE' THEN 'Pessoal' WHEN 'CP' THEN 'Compras' ELSE 'Transferencia de Arquivos' END "
        "\"Tipo de Email\" FROM DORVA_VEN.ENTIDADE E, DORVA_VEN.ENTIDADE_EMAIL EE "
        "WHERE EE.ID_ENTIDADE = E.ID_ENTIDADE AND E.ID_ENTIDADE = :ID_ENTIDADE "
        "AND EE.TIPO_MAIL <> :TIPO_MAIL");
    QVariant escolhido;
    {
        TF_PesquisaGlobal2 &dialogo = pesquisa();
        // Bound only for the life of this block: SearchValues restores the dialog query's previous
        // beforeOpen as the block ends, before the result is used.
        const SearchValues valores(
            *dialogo.Query,
            {{ID_ENTIDADE,
              plat::rows::numberOrZero(qryDestinatario->fieldByName(ID_ENTIDADE).value())},
             {QStringLiteral("TIPO_MAIL"), processEmailType(idProcesso, QStringLiteral("TODOS"))}});
        // The chosen value is tested for null below, and a null one leaves the row unchanged.
        escolhido = dialogo.Open(sql, 1, 2, 3, pgWordSearch);
    }
    if (!escolhido.isNull()) {
        // The row is put in edit only now: the look-up's window takes the
        // focus from the grid, which posts whatever it holds.
        qryDestinatario->edit();
        plat::Field &campo = qryDestinatario->fieldByName(EMAIL);
        const QString atual = campo.asString();
        // The chosen address is appended after any existing ones with ';', or fills a blank field.
        campo.setAsString(atual.trimmed().isEmpty()
                              ? escolhido.toString()
                              : atual + QStringLiteral(";") + escolhido.toString());
        qryDestinatario->post();
    }
}

// Picks a stored text of the current process, replaces the subject with its subject and appends
// its message to the message box, keeping what was typed there.
void TF_Notify::btnLocalizarAssuntoClick(QObject *) {
    const QString sql = QStringLiteral(
        "SELECT ID_AUTO_TEXTO \"Código\", ASSUNTO \"Assunto\", MENSAGEM \"Mensagem\" "
        "FROM DORVA.AUTO_TEXTO WHERE ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO");
    QVariant escolhido;
    {
        TF_PesquisaGlobal2 &dialogo = pesquisa();
        const SearchValues valores(*dialogo.Query, {{QStringLiteral("ID_PROCESSO"), idProcesso}});
        escolhido = dialogo.Open(sql, 1, 2, 3, pgWordSearch);
    }
    if (escolhido.isNull())
        return;
    // The chosen code is read again together with the process id, so the subject and message come
    // from the row that was picked.
    auto q = newQuery({QStringLiteral("SELECT ASSUNTO, MENSAGEM FROM DORVA.AUTO_TEXTO"),
                       QStringLiteral(" WHERE ID_AUTO_TEXTO = :ID_AUTO_TEXTO"),
                       QStringLiteral("   AND ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO")});
    q->paramByName(QStringLiteral("ID_AUTO_TEXTO")).setValue(escolhido);
    q->paramByName(QStringLiteral("ID_PROCESSO")).setAsFloat(idProcesso);
    q->open();
    edtAssunto->setText(q->fieldByName(QStringLiteral("ASSUNTO")).asString());
    // appendPlainText adds the text as a new paragraph after the existing message text, whereas
    // the subject is replaced.
    meMensagens->appendPlainText(q->fieldByName(QStringLiteral("MENSAGEM")).asString());
}
