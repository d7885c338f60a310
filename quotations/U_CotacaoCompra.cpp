/*
 * Lists the purchase processes and their quotations for one company and period, filtered by the
 * status boxes the user ticks. The constructor builds the queries, the filter panel, the grid, the
 * extra toolbar buttons, their menu items and the translator, and it needs that order because each
 * part uses what the one before made. B_LocalizaClick writes the ticked status codes as clause
 * rows under key 99 and reopens Q_Maintable. Q_MaintableBeforeOpen binds the company and the dates
 * to that query. The insert, post and delete handlers keep each process's quotation rows in step
 * with it, and the scroll handler switches the send and history commands on or off for the current
 * row. New, edit and delete go to the detail form that FormCreate makes, so FormCreate must run
 * before any of them.
 */
#include "U_CotacaoCompra.h"

#include "BaseMenus.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraEnviarOrdemCompra.h"
#include "U_CotacaoCompraHistorico.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "app/Application.h"
#include "app/Error.h"
#include "app/Settings.h"
#include "data/Database.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "data/Transaction.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "http/HttpClient.h"
#include "lang/Translator.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// LinkCotacaoWebFornecedor raises this text for every failure inside its try block, and the
// underlying error's own text is dropped.
const QString WebProcessError =
    QStringLiteral("Erro ao comunicar com o servidor referente ao Processo WEB!");

// The web-process service's account and how long to wait for it.
const QString WebUserSetting = QStringLiteral("DORVA_PROCESSO_WEB_USUARIO");
const QString WebPasswordSetting = QStringLiteral("DORVA_PROCESSO_WEB_SENHA");
// A timeout of zero, a negative one or text that is not a number falls back to
// plat::HttpClient::DefaultTimeoutMs.
const QString SettingTimeoutWeb = QStringLiteral("DORVA_PROCESSO_WEB_TIMEOUT");

// The status code of a process comes from the CASE in the lateral join, and the first branch that
// matches wins. For example, a process with a written-off order gets 9 even when another of its
// orders is late. A process with no orders has has_orders NULL and gets 1. The outer WHERE keeps
// only the codes that B_LocalizaClick stored under key 99. QTDE_GRID reads as "closed/total", and
// its colour is red at 0, green when all are closed, and yellow otherwise: "2/5" gives yellow. The
// parameters are bound in Q_MaintableBeforeOpen.
const char *const MainSql = R"SQL(SELECT *
  FROM (SELECT p.*,
               p.ano_processo || '-' || p.numero_processo AS documento,
               to_char(p.data_abertura, 'MM') AS mes_abertura,
               to_char(p.data_abertura, 'YYYY') AS ano_abertura,
               p.ano_processo || '/' || p.numero_processo AS processo_compra,
               c.id_cotacao_compra,
               l.descricao_local,
               CAST(p.codigo_usuario AS varchar(128)) AS nome_usuario,
               -- The process's orders as PKG_COTACAO_COMPRA.CONCATENA_ORDEM_COMPRA
               -- lists them, from the pass over the orders below rather than a
               -- call per process; none without orders.
               substr(CAST(orders.orders_text AS varchar), 1, 100) AS ordem_compra,
               s.codigo_situacao_compra,
               CASE s.codigo_situacao_compra WHEN 1 THEN 'Pendente' WHEN 2 THEN 'Liberado Aprovação'
                    WHEN 3 THEN 'Aprovado' WHEN 4 THEN 'Reprovado' WHEN 5 THEN 'Aguardando Recebimento'
                    WHEN 6 THEN 'Recebimento em Atraso' WHEN 7 THEN 'Recebimento Parcial'
                    WHEN 8 THEN 'Recebimento Integral' ELSE 'Baixadas' END AS situacao_compra,
               nvl(h.changes, 0) AS existe_historico,
               nvl(f.qtde_encerrada, 0) AS qtde_encerrada,
               nvl(f.qtde_total, 0) AS qtde_total,
               nvl(f.qtde_encerrada, 0) || '/' || nvl(f.qtde_total, 0) AS qtde_grid,
               CASE WHEN nvl(f.qtde_encerrada, 0) = 0 THEN 'vermelho'
                    WHEN nvl(f.qtde_encerrada, 0) = nvl(f.qtde_total, 0) THEN 'verde'
                    ELSE 'amarelo' END AS situacao_cor_grid
          FROM dorva_mat.processo_compra p
          JOIN dorva_mat.local_entrega l ON l.sequencial_local_entrega = p.sequencial_local_entrega
          JOIN dorva_mat.cotacao_compra c
            ON c.ano_processo = p.ano_processo AND c.numero_processo = p.numero_processo
          -- ENCERRADA is 0 or 1: its sum is the count of the closed.
          LEFT JOIN (SELECT cf.id_cotacao_compra,
                            CAST(count(*) FILTER (WHERE cf.encerrada = 1) AS numeric) AS qtde_encerrada,
                            count(*) AS qtde_total
                       FROM dorva_mat.cotacao_compra_fornecedor cf
                      GROUP BY cf.id_cotacao_compra) f ON f.id_cotacao_compra = c.id_cotacao_compra
          LEFT JOIN (SELECT h.id_cotacao_compra, count(*) AS changes
                       FROM dorva_mat.hist_alt_cotacao_compra h
                      GROUP BY h.id_cotacao_compra) h ON h.id_cotacao_compra = c.id_cotacao_compra
          -- The status of each process from its orders, their items and
          -- deliveries, in one pass over the orders of the period (today
          -- taken once, not per row): first per order, then per process.
          LEFT JOIN (SELECT o.ano_processo, o.numero_processo,
                            true AS has_orders,
                            string_agg(o.ano_ordem_compra || '/' || o.numero_ordem_compra, ', '
                                       ORDER BY o.ano_ordem_compra, o.numero_ordem_compra) AS orders_text,
                            bool_or(o.written_off) AS written_off,
                            bool_or(o.to_receive) AS to_receive,
                            bool_or(o.partly_received) AS partly_received,
                            bool_or(o.late) AS late,
                            bool_or(o.awaited) AS awaited,
                            bool_or(o.not_rejected) AS not_rejected,
                            bool_or(o.approved_not_sent) AS approved_not_sent,
                            bool_or(o.awaiting_approval) AS awaiting_approval
                       FROM (SELECT o.ano_processo, o.numero_processo,
                                    o.ano_ordem_compra, o.numero_ordem_compra,
                                    bool_or(o.data_baixa IS NOT NULL AND i.quantidade_recebida = 0) AS written_off,
                                    bool_or(o.data_baixa IS NULL AND i.quantidade_recebida <> i.quantidade) AS to_receive,
                                    bool_or(o.data_baixa IS NULL AND i.quantidade_recebida < i.quantidade
                                            AND e.numero_ordem_compra IS NOT NULL) AS partly_received,
                                    bool_or(o.enviada = 1 AND o.previsao_entrega < (SELECT trunc(SYSDATE))
                                            AND e.numero_ordem_compra IS NULL) AS late,
                                    bool_or(o.enviada = 1 AND o.previsao_entrega >= (SELECT trunc(SYSDATE))
                                            AND e.numero_ordem_compra IS NULL) AS awaited,
                                    bool_or(o.aprovado <> 'N' OR o.aprovado IS NULL) AS not_rejected,
                                    bool_or(o.aprovado = 'S' AND o.enviada = 0) AS approved_not_sent,
                                    bool_or(o.aprovado IS NULL) AS awaiting_approval
                               FROM dorva_mat.processo_compra po
                               JOIN dorva_mat.ordem_compra o
                                 ON o.ano_processo = po.ano_processo AND o.numero_processo = po.numero_processo
                               LEFT JOIN dorva_mat.item_compra i
                                 ON i.ano_ordem_compra = o.ano_ordem_compra AND i.numero_ordem_compra = o.numero_ordem_compra
                               LEFT JOIN dorva_mat.ordem_compra_entregue e
                                 ON e.ano_ordem_compra = o.ano_ordem_compra AND e.numero_ordem_compra = o.numero_ordem_compra
                              WHERE po.codigo_empresa = :codigo_empresa
                                AND po.data_abertura BETWEEN :data_inicial AND :data_final
                              GROUP BY o.ano_ordem_compra, o.numero_ordem_compra) o
                      GROUP BY o.ano_processo, o.numero_processo) orders
            ON orders.ano_processo = p.ano_processo AND orders.numero_processo = p.numero_processo
          CROSS JOIN LATERAL (
               SELECT CASE
                   WHEN orders.written_off THEN 9
                   WHEN orders.has_orders AND NOT coalesce(orders.to_receive, false) THEN 8
                   WHEN orders.partly_received THEN 7
                   WHEN orders.late THEN 6
                   WHEN orders.awaited THEN 5
                   WHEN orders.has_orders AND NOT orders.not_rejected THEN 4
                   WHEN orders.approved_not_sent THEN 3
                   WHEN p.situacao = 'E' AND orders.awaiting_approval THEN 2
                   WHEN orders.has_orders IS NULL OR p.situacao <> 'E' THEN 1
               END AS codigo_situacao_compra
               OFFSET 0 /* keeps the status computed once per process */) s
         WHERE p.codigo_empresa = :codigo_empresa
           AND p.data_abertura BETWEEN :data_inicial AND :data_final
           -- The user is a database user (the name listed is the same).
           AND EXISTS (SELECT 1 FROM all_users u WHERE u.username = p.codigo_usuario)) x
 WHERE x.codigo_situacao_compra IN (SELECT numero FROM dorva.clausula_in WHERE chave = 99)
/* Clausula WHERE */
/* Clausula ORDER BY */
 ORDER BY x.id_cotacao_compra DESC)SQL";

// Every added button gets the same 67 by 26 design size and sits at the given index of the bar,
// which becomes its parent.
plat::ToolButton *addButton(plat::ToolBar *bar, int index, const QString &name,
                            const QString &caption, const QString &hint) {
    auto *button = new plat::ToolButton(bar, name, caption, hint);
    button->setDesignSize({67, 26});
    bar->insertControl(index, button);
    return button;
}

// A null field gives an empty QVariant, so the key parameter carries no value rather than whatever
// the field holds.
QVariant paramValue(const plat::Field &field) {
    return field.isNull() ? QVariant() : field.value();
}

} // namespace

// buildDataSets has to come first, because the combo uses DSEmpresa and the grid uses Q_Maintable.
// buildFilterPanel creates the client area's QVBoxLayout, and buildGrid casts to that layout when
// it adds the grid.
TF_CotacaoCompra::TF_CotacaoCompra(QWidget *parent) : TF_EntryGrid2(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompra"));
    setWindowTitle(QStringLiteral("Compra de Suprimentos"));

    buildDataSets();
    buildFilterPanel();
    buildGrid();

    // The three buttons of this list go before "&Sair" and its divider.
    const int beforeExit = qMax(0, ToolBar1->controlCount() - 2);
    // Each insertion pushes "&Sair" one place further along, so the indexes beforeExit, +1 and +2
    // keep the three buttons in this order. For example, with 8 controls they land at 6, 7 and 8.
    // qMax stops a bar with fewer than two controls from getting a negative index.
    B_Localiza = addButton(ToolBar1, beforeExit, QStringLiteral("B_Localiza"),
                           QStringLiteral("&Localiza"), QStringLiteral("Localiza um registro"));
    b_EnviarOrdemCompra =
        addButton(ToolBar1, beforeExit + 1, QStringLiteral("b_EnviarOrdemCompra"),
                  QStringLiteral("En&viar O.C."),
                  QStringLiteral("Enviar a(s) orden(s) de compra do processo selecionado"));
    b_HistoricoProrrogacao =
        addButton(ToolBar1, beforeExit + 2, QStringLiteral("b_HistoricoProrrogacao"),
                  QStringLiteral("Histórico Prorrogação"), QString());
    b_HistoricoProrrogacao->setDesignSize({67, 26});
    // Both ways to print are hidden: the button and its menu item.
    B_Print->hide();
    Imprime1->setVisible(false);

    // The shortcuts are F9 for Localiza, Ctrl+O for sending orders and Ctrl+H for the extension
    // history.
    Localiza1 = PopupMenu1->addItem(QStringLiteral("Localiza1"), QStringLiteral("&Localiza"),
                                    QKeySequence(Qt::Key_F9));
    EnviarOC1 = PopupMenu1->addItem(QStringLiteral("EnviarOC1"), QStringLiteral("Enviar O.C."),
                                    QKeySequence(Qt::CTRL | Qt::Key_O));
    HistricoProrrogao1 = PopupMenu1->addItem(QStringLiteral("HistricoProrrogao1"),
                                             QStringLiteral("Histórico Prorrogação"),
                                             QKeySequence(Qt::CTRL | Qt::Key_H));

    // A new process goes straight to the detail form through B_NovoClick, which does not call the
    // base class's handler.
    B_Novo->OnClick = [this](QObject *sender) { B_NovoClick(sender); };
    B_Localiza->OnClick = [this](QObject *sender) { B_LocalizaClick(sender); };
    b_EnviarOrdemCompra->OnClick = [this](QObject *sender) { b_EnviarOrdemCompraClick(sender); };
    b_HistoricoProrrogacao->OnClick = [this](QObject *sender) {
        b_HistoricoProrrogacaoClick(sender);
    };
    // Each item acts only while its button may.
    Localiza1->OnClick = [this](QObject *) {
        if (B_Localiza->isEnabled())
            B_Localiza->click();
    };
    EnviarOC1->OnClick = [this](QObject *) {
        if (b_EnviarOrdemCompra->isEnabled())
            b_EnviarOrdemCompra->click();
    };
    HistricoProrrogao1->OnClick = [this](QObject *) {
        if (b_HistoricoProrrogacao->isEnabled())
            b_HistoricoProrrogacao->click();
    };

    // This client is used only by LinkCotacaoWebFornecedor, which sets its credentials and timeout
    // again on each call.
    IdHTTP1 = new plat::HttpClient(this);
    IdHTTP1->setObjectName(QStringLiteral("IdHTTP1"));
    // The translator registers its texts by object name, so it is built after every named control
    // exists. Its texts are applied later, in FormCreate.
    buildTranslator();
}

// Q_Empresa lists only the companies found in DORVA.EMPRESAS_PERMITIDAS, labelled with the code
// zero-padded to two digits before the company name and sorted by that label.
void TF_CotacaoCompra::buildDataSets() {
    Q_Empresa = new plat::Query(this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->setDatabaseName(DATA_BASE);
    Q_Empresa->sql() = QStringList{
        QStringLiteral("SELECT E.CODIGO_EMPRESA,"),
        QStringLiteral("       '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL AS "
                       "RAZAO_SOCIAL,"),
        QStringLiteral("       E.SMTP, E.PORTA, E.E_MAIL_COMPRADOR"),
        QStringLiteral("  FROM DORVA_FIS.EMPRESA E"),
        QStringLiteral(
            " WHERE E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM DORVA.EMPRESAS_PERMITIDAS)"),
        QStringLiteral(" ORDER BY 2"),
    };
    DSEmpresa = new plat::DataSource(Q_Empresa, this);
    DSEmpresa->setObjectName(QStringLiteral("DSEmpresa"));

    // With cached updates on, edits stay in the query until they are applied, and Upd_Maintable
    // supplies the statements that write them.
    Q_Maintable = new plat::Query(this);
    Q_Maintable->setObjectName(QStringLiteral("Q_Maintable"));
    Q_Maintable->setDatabaseName(DATA_BASE);
    Q_Maintable->sql() = mainTableText();
    Q_Maintable->setCachedUpdates(true);
    Upd_Maintable = new plat::UpdateSQL(this);
    Upd_Maintable->setObjectName(QStringLiteral("Upd_Maintable"));
    // The insert writes no REDESPACHO, so the 0 that Q_MaintableAfterInsert puts in that field
    // reaches the database only through a later modify.
    Upd_Maintable->setInsertSQL({
        QStringLiteral("INSERT INTO DORVA_MAT.PROCESSO_COMPRA"),
        QStringLiteral("  (ANO_PROCESSO, NUMERO_PROCESSO, DATA_ABERTURA, DATA_ENCERRAMENTO, "
                       "DESCRICAO, SITUACAO,"),
        QStringLiteral("   CODIGO_USUARIO, CODIGO_EMPRESA, SEQUENCIAL_LOCAL_ENTREGA,"),
        QStringLiteral("   POS_FOR1, POS_FOR2, POS_FOR3, POS_FOR4, POS_FOR5)"),
        QStringLiteral("VALUES"),
        QStringLiteral("  (:ANO_PROCESSO, :NUMERO_PROCESSO, :DATA_ABERTURA, :DATA_ENCERRAMENTO, "
                       ":DESCRICAO, :SITUACAO,"),
        // The list joins CODIGO_USUARIO to ALL_USERS.USERNAME: the user's name is stored.
        QStringLiteral("   %1, :CODIGO_EMPRESA, :SEQUENCIAL_LOCAL_ENTREGA,")
            .arg(plat::dialect::user),
        QStringLiteral("   :POS_FOR1, :POS_FOR2, :POS_FOR3, :POS_FOR4, :POS_FOR5)"),
    });
    // The modify never touches the key, the company, the user, the dates or SITUACAO: once
    // written, these stay as they were inserted.
    Upd_Maintable->setModifySQL({
        QStringLiteral("UPDATE DORVA_MAT.PROCESSO_COMPRA"),
        QStringLiteral("   SET DESCRICAO = :DESCRICAO,"),
        QStringLiteral("       SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA,"),
        QStringLiteral("       POS_FOR1 = :POS_FOR1, POS_FOR2 = :POS_FOR2, POS_FOR3 = :POS_FOR3,"),
        QStringLiteral("       POS_FOR4 = :POS_FOR4, POS_FOR5 = :POS_FOR5,"),
        QStringLiteral("       REDESPACHO = :REDESPACHO"),
        QStringLiteral(" WHERE ANO_PROCESSO = :OLD_ANO_PROCESSO"),
        QStringLiteral("   AND NUMERO_PROCESSO = :OLD_NUMERO_PROCESSO"),
    });
    // The process row is deleted last. Q_MaintableBeforeDelete has already removed its quotation
    // rows and released its requisitions by then.
    Upd_Maintable->setDeleteSQL({
        QStringLiteral("DELETE FROM DORVA_MAT.PROCESSO_COMPRA"),
        QStringLiteral(" WHERE ANO_PROCESSO = :OLD_ANO_PROCESSO"),
        QStringLiteral("   AND NUMERO_PROCESSO = :OLD_NUMERO_PROCESSO"),
    });
    Q_Maintable->setUpdateObject(Upd_Maintable);
    DS_Maintable = new plat::DataSource(Q_Maintable, this);
    DS_Maintable->setObjectName(QStringLiteral("DS_Maintable"));

    // The open, close and delete events share the scroll handler, so the send and history commands
    // follow every change to the current row, including an empty or closed list.
    Q_Maintable->beforeOpen = [this](plat::Query &q) { Q_MaintableBeforeOpen(q); };
    Q_Maintable->afterInsert = [this](plat::Query &q) { Q_MaintableAfterInsert(q); };
    Q_Maintable->afterPost = [this](plat::Query &q) { Q_MaintableAfterPost(q); };
    Q_Maintable->beforeDelete = [this](plat::Query &q) { Q_MaintableBeforeDelete(q); };
    Q_Maintable->afterScroll = [this](plat::Query &q) { Q_MaintableAfterScroll(q); };
    Q_Maintable->afterOpen = [this](plat::Query &q) { Q_MaintableAfterScroll(q); };
    Q_Maintable->afterClose = [this](plat::Query &q) { Q_MaintableAfterScroll(q); };
    Q_Maintable->afterDelete = [this](plat::Query &q) { Q_MaintableAfterScroll(q); };

    // These are the material parameters of one company. Only LinkCotacaoWebFornecedor opens this
    // query, and it binds the current process's company.
    Q_Parametros = new plat::Query(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->setDatabaseName(DATA_BASE);
    Q_Parametros->sql() = QStringList{
        QStringLiteral(
            "SELECT PERMITE_VARIOS_VENCEDORES, ID_PARAMETRO_MATERIAIS, UTILIZA_PROCESSO_WEB,"),
        QStringLiteral("       URL_PROCESSO_WEB, URL_CRIPTOGRAFIA_COTACAO, UTILIZA_NORMATIVA_BRC,"),
        QStringLiteral("       ATIVAR_ALCADAS_COMPRAS"),
        QStringLiteral("  FROM DORVA_MAT.PARAMETRO_MATERIAIS"),
        QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    };
}

void TF_CotacaoCompra::buildFilterPanel() {
    auto *panel = new QWidget(clientArea());
    panel->setObjectName(QStringLiteral("Panel1"));

    auto *empresa = new QLabel(QStringLiteral("Empresa"), panel);
    empresa->setObjectName(QStringLiteral("Label1"));
    DBLookupComboBox1 = new plat::DBLookupComboBox(panel);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(DSEmpresa);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    DBLookupComboBox1->setListField(QStringLiteral("RAZAO_SOCIAL"));
    DBLookupComboBox1->setMinimumWidth(260);
    // Closing the company list or leaving the combo reopens the list with the status rows already
    // stored. The clause rows are not rewritten here.
    DBLookupComboBox1->OnCloseUp = [this](QObject *) { reopenMaintable(); };
    DBLookupComboBox1->OnExit = [this](QObject *) { reopenMaintable(); };

    auto *period = new QLabel(QStringLiteral("Período"), panel);
    period->setObjectName(QStringLiteral("Label2"));
    // The dates have no change handler. A new period takes effect on the next Localiza, status
    // tick or company change.
    cxDateEdit1 = new plat::DBDateEdit(panel);
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit2 = new plat::DBDateEdit(panel);
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));

    auto *situacao = new QGroupBox(QStringLiteral("Situação"), panel);
    situacao->setObjectName(QStringLiteral("GroupBox1"));
    // Two rows of four, so that the period and the company keep their room.
    auto *boxes = new QGridLayout(situacao);
    // placed counts the boxes already in the layout, so the seven boxes fill row 0 with columns 0
    // to 3 and row 1 with columns 0 to 2. For example, the fifth box, with placed 4, goes to row
    // 1, column 0. Every click runs Localiza again inside plat::guarded.
    auto box = [&](const QString &name, const QString &caption) {
        auto *b = new QCheckBox(caption, situacao);
        b->setObjectName(name);
        const int placed = boxes->count();
        boxes->addWidget(b, placed / 4, placed % 4);
        connect(b, &QCheckBox::clicked, this,
                [this, b] { plat::guarded(this, [&] { B_LocalizaClick(b); }); });
        return b;
    };
    ckbPendente = box(QStringLiteral("ckbPendente"), QStringLiteral("Pendente"));
    ckbLiberadoAprovacao =
        box(QStringLiteral("ckbLiberadoAprovacao"), QStringLiteral("Liberado Aprovação"));
    ckbAprovado = box(QStringLiteral("ckbAprovado"), QStringLiteral("Aprovado"));
    ckbReprovado = box(QStringLiteral("ckbReprovado"), QStringLiteral("Reprovado"));
    ckbAguardandoRecebimento =
        box(QStringLiteral("ckbAguardandoRecebimento"), QStringLiteral("Aguardando Recebimento"));
    ckbRecebidas = box(QStringLiteral("ckbRecebidas"), QStringLiteral("Recebidas"));
    ckbBaixadas = box(QStringLiteral("ckbBaixadas"), QStringLiteral("Baixadas"));
    // Only Pendente starts ticked, and FormShow ticks it again each time the form is shown.
    ckbPendente->setChecked(true);

    // Company and period on the left, one under the other; the status
    // boxes beside them.
    auto *fields = new QGridLayout;
    fields->addWidget(empresa, 0, 0);
    // The combo spans three columns. Column 3 stretches, so the two date edits keep their natural
    // width.
    fields->addWidget(DBLookupComboBox1, 0, 1, 1, 3);
    fields->addWidget(period, 1, 0);
    fields->addWidget(cxDateEdit1, 1, 1);
    fields->addWidget(cxDateEdit2, 1, 2);
    fields->setColumnStretch(3, 1);
    auto *row = new QHBoxLayout(panel);
    row->addLayout(fields);
    row->addWidget(situacao);
    row->addStretch(1);

    // buildGrid relies on this QVBoxLayout, adding the grid under the panel with stretch 1.
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

void TF_CotacaoCompra::buildGrid() {
    cxGrid3 = new plat::Grid(clientArea(), QStringLiteral("cxGrid3"));
    DTVMaintable = cxGrid3->createTableView(QStringLiteral("DTVMaintable"));
    DTVMaintable->setDataSet(Q_Maintable);
    DTVMaintable->setReadOnly(true);
    // Each column is named "DTVMaintable" followed by its field, and buildTranslator uses those
    // same names. SITUACAO_COR_GRID is loaded only so the cell style can read it, which is why it
    // is hidden.
    const struct {
        const char *field;
        const char *caption;
    } columns[] = {{"ANO_ABERTURA", "Ano"},          {"MES_ABERTURA", "Mês"},
                   {"PROCESSO_COMPRA", "Processo"},  {"DESCRICAO", "Descrição"},
                   {"REDESPACHO", "Redespacho"},     {"DATA_ABERTURA", "Abertura"},
                   {"QTDE_GRID", "Cotações"},        {"NOME_USUARIO", "Usuário"},
                   {"SITUACAO_COMPRA", "Situação"},  {"SEQUENCIAL_LOCAL_ENTREGA", "Local Entrega"},
                   {"DESCRICAO_LOCAL", "Descrição"}, {"ORDEM_COMPRA", "Orden(s) Compra"},
                   {"SITUACAO_COR_GRID", ""}};
    for (const auto &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        DTVMaintable->createColumn(QStringLiteral("DTVMaintable") + field, field,
                                   QString::fromUtf8(c.caption));
    }
    // REDESPACHO is shown as a check box, with 1 as checked and 0 as unchecked.
    DTVMaintable->columnByField(QStringLiteral("REDESPACHO"))->setCheckBox(1, 0);
    DTVMaintable->columnByField(QStringLiteral("QTDE_GRID"))->setAlignment(Qt::AlignCenter);
    DTVMaintable->columnByField(QStringLiteral("SITUACAO_COR_GRID"))->setVisible(false);
    // The footer counts the listed processes.
    DTVMaintable->columnByField(QStringLiteral("SITUACAO_COMPRA"))
        ->setFooterSummary(plat::GridColumn::Summary::Count, QStringLiteral("Total: ,0"));
    // Only the QTDE_GRID cells are coloured, using the hidden field of the same row. "vermelho"
    // gives red, "verde" gives dark green, and any other value, empty included, gives dark yellow.
    DTVMaintable->OnCellStyle = [](const plat::GridCell &cell, plat::CellStyle &style) {
        if (cell.column->fieldName() != QLatin1String("QTDE_GRID"))
            return;
        const QString colour = cell.valueOf(QStringLiteral("SITUACAO_COR_GRID")).toString();
        style.textColor = colour == QLatin1String("vermelho") ? QColor(Qt::red)
                          : colour == QLatin1String("verde")  ? QColor(Qt::darkGreen)
                                                              : QColor(Qt::darkYellow);
    };
    // A double click works like Altera, but only while that button is enabled.
    connect(DTVMaintable, &QAbstractItemView::doubleClicked, this, [this] {
        if (B_Altera->isEnabled())
            B_Altera->click();
    });
    connect(
        DTVMaintable, &plat::GridTableView::titleClicked, this,
        [this](plat::GridColumn *column) { plat::guarded(this, [&] { OnCliqueTitulo(column); }); });
    // cxGridTV is the same view under the name the base class uses.
    cxGridTV = DTVMaintable;
    static_cast<QVBoxLayout *>(clientArea()->layout())->addWidget(cxGrid3, 1);
}

// Each text list is in the order Portuguese, Spanish, English. Without DataModule_Library, the
// translator is given no dispatcher.
void TF_CotacaoCompra::buildTranslator() {
    siLang_F_CotacaoCompra = new plat::Translator(
        this, DataModule_Library ? DataModule_Library->siLangDispatcher_Main : nullptr);
    siLang_F_CotacaoCompra->setObjectName(QStringLiteral("siLang_F_CotacaoCompra"));
    plat::Translator &t = *siLang_F_CotacaoCompra;
    t.addProperty(QString(), "windowTitle",
                  {QStringLiteral("Compra de Suprimentos"), QStringLiteral("Compra de Suministros"),
                   QStringLiteral("Supplies Purchasing")});
    // The first entry of each row is the object name, and the rest are that control's captions.
    const QList<QStringList> captions = {
        {"Label1", "Empresa", "Empresa", "Company"},
        {"Label2", "Período", "Período", "Period"},
        {"ckbPendente", "Pendente", "Pendiente", "Pending"},
        {"ckbLiberadoAprovacao", "Liberado Aprovação", "Liberado Aprobación",
         "Released for Approval"},
        {"ckbAprovado", "Aprovado", "Aprobado", "Approved"},
        {"ckbReprovado", "Reprovado", "Rechazado", "Rejected"},
        {"ckbAguardandoRecebimento", "Aguardando Recebimento", "Esperando Recepción",
         "Awaiting Receipt"},
        {"ckbRecebidas", "Recebidas", "Recibidas", "Received"},
        {"ckbBaixadas", "Baixadas", "Bajadas", "Written Off"},
        {"b_EnviarOrdemCompra", "En&viar O.C.", "En&viar O.C.", "Se&nd P.O."},
        {"b_HistoricoProrrogacao", "Histórico Prorrogação", "Historial Prórroga",
         "Extension History"},
    };
    for (const QStringList &c : captions)
        t.addCaption(c.first(), c.mid(1));
    t.addProperty(
        QStringLiteral("GroupBox1"), "title",
        {QStringLiteral("Situação"), QStringLiteral("Situación"), QStringLiteral("Status")});
    const QList<QStringList> items = {
        {"EnviarOC1", "Enviar O.C.", "Enviar O.C.", "Send P.O."},
        {"HistricoProrrogao1", "Histórico Prorrogação", "Historial Prórroga", "Extension History"},
    };
    for (const QStringList &c : items)
        t.addProperty(c.first(), "caption", c.mid(1));
    // The toolbar's buttons and their menu items read the same.
    const QList<QStringList> commands = {
        {"B_Novo", "Novo1", "&Novo", "&Nuevo", "&New"},
        {"B_Altera", "Altera1", "&Altera", "&Edita", "&Edit"},
        {"B_Exclui", "Exclui1", "&Exclui", "&Borra", "&Delete"},
        {"B_Filtro", "Filtro1", "&Filtro", "&Filtro", "&Filter"},
        {"B_Print", "Imprime1", "&Imprime", "&Imprime", "&Print"},
        {"B_Sair", "Sair1", "&Sair", "&Salir", "E&xit"},
        {"B_Localiza", "Localiza1", "&Localiza", "En&contra", "&Find"},
    };
    for (const QStringList &c : commands) {
        t.addCaption(c[0], c.mid(2));
        t.addProperty(c[1], "caption", c.mid(2));
    }
    // SITUACAO_COR_GRID has no entry here: its column is hidden and has an empty caption.
    const QList<QStringList> columns = {
        {"ANO_ABERTURA", "Ano", "Año", "Year"},
        {"MES_ABERTURA", "Mês", "Mes", "Month"},
        {"PROCESSO_COMPRA", "Processo", "Proceso", "Process"},
        {"DESCRICAO", "Descrição", "Descripción", "Description"},
        {"REDESPACHO", "Redespacho", "Redespacho", "Reshipment"},
        {"DATA_ABERTURA", "Abertura", "Apertura", "Opened"},
        {"QTDE_GRID", "Cotações", "Cotizaciones", "Quotes"},
        {"NOME_USUARIO", "Usuário", "Usuario", "User"},
        {"SITUACAO_COMPRA", "Situação", "Situación", "Status"},
        {"SEQUENCIAL_LOCAL_ENTREGA", "Local Entrega", "Local Entrega", "Delivery Place"},
        {"DESCRICAO_LOCAL", "Descrição", "Descripción", "Description"},
        {"ORDEM_COMPRA", "Orden(s) Compra", "Orden(es) Compra", "Purchase Order(s)"},
    };
    for (const QStringList &c : columns)
        t.addProperty(QStringLiteral("DTVMaintable") + c.first(), "caption", c.mid(1));
    addBaseHintTexts(t, this);
    t.addHint(QStringLiteral("b_EnviarOrdemCompra"),
              {QStringLiteral("Enviar a(s) orden(s) de compra do processo selecionado"),
               QStringLiteral("Enviar la(s) orden(es) de compra del proceso seleccionado"),
               QStringLiteral("Send the purchase order(s) of the selected process")});
    // FormShow reads this string and uses it as the history button's hint.
    t.addString(QStringLiteral("IDS_HISTORICO"),
                {QStringLiteral("Histórico de Prorrogação do processo selecionado"),
                 QStringLiteral("Historial de prórroga del proceso seleccionado"),
                 QStringLiteral("Extension history of the selected process")});
}

// The SQL goes through plat::dialect::withSysdate and is then split at line breaks into the
// query's string list.
QStringList TF_CotacaoCompra::mainTableText() {
    return plat::dialect::withSysdate(QString::fromUtf8(MainSql)).split(u'\n');
}

// The codes match the status CASE in MainSql, and Recebidas covers three of them. For example,
// Pendente plus Recebidas gives [1, 6, 7, 8]. With no box ticked the list is empty, so no code is
// stored under key 99.
QList<int> TF_CotacaoCompra::tickedStatuses() const {
    QList<int> codes;
    if (ckbPendente->isChecked())
        codes << 1;
    if (ckbLiberadoAprovacao->isChecked())
        codes << 2;
    if (ckbAprovado->isChecked())
        codes << 3;
    if (ckbReprovado->isChecked())
        codes << 4;
    if (ckbAguardandoRecebimento->isChecked())
        codes << 5;
    if (ckbRecebidas->isChecked())
        codes << 6 << 7 << 8;
    if (ckbBaixadas->isChecked())
        codes << 9;
    return codes;
}

// MainTable is set after the base class's creation. The detail form is made before the
// translations are applied, and Novo, Altera and Exclui all go through it.
void TF_CotacaoCompra::FormCreate(QObject *sender) {
    TF_EntryGrid2::FormCreate(sender);
    MainTable = Q_Maintable;
    F_CotacaoCompraDetalhe = plat::createForm<TF_CotacaoCompraDetalhe>(this);
    siLang_F_CotacaoCompra->apply();
}

// The global pointer is cleared before the form is freed, so nothing can reach a freed form
// through it.
void TF_CotacaoCompra::FormDestroy(QObject *sender) {
    TF_EntryGrid2::FormDestroy(sender);
    if (F_CotacaoCompraDetalhe) {
        TF_CotacaoCompraDetalhe *sheet = F_CotacaoCompraDetalhe;
        F_CotacaoCompraDetalhe = nullptr;
        sheet->free();
    }
}

// By default the period runs from 30 days before the server's date up to that date. Q_Empresa is
// reopened before the combo's key is set to the current company. Once the base class has shown the
// form, Localiza loads the list.
void TF_CotacaoCompra::FormShow(QObject *sender) {
    b_HistoricoProrrogacao->setHint(
        siLang_F_CotacaoCompra->string(QStringLiteral("IDS_HISTORICO")));
    const QDate today = DataHoraServidor().date();
    cxDateEdit2->setDate(today);
    cxDateEdit1->setDate(today.addDays(-30));
    Q_Empresa->close();
    Q_Empresa->open();
    DBLookupComboBox1->setKeyValue(EmpresaAtual());
    ckbPendente->setChecked(true);
    TF_EntryGrid2::FormShow(sender);
    // "&Visualiza" (without the update right) has no other language.
    if (!NO_Update)
        B_Altera->setCaption(siLang_F_CotacaoCompra->text(QStringLiteral("B_Altera")));
    B_LocalizaClick(sender);
}

// An empty edit is allowed. Only text that is present but not a valid date throws.
void TF_CotacaoCompra::validatePeriod() const {
    // A text that is no date would give an empty list without a word.
    for (const plat::DBDateEdit *data : {cxDateEdit1, cxDateEdit2})
        if (!data->isEmpty() && !data->date().isValid())
            throw plat::Error(QStringLiteral("Data Inválida!\nFormato válido : DD/MM/AAAA"));
}

// Validation comes first, so a bad date throws while the old list is still open.
void TF_CotacaoCompra::reopenMaintable() {
    validatePeriod();
    // Never under a record being edited.
    if (Q_Maintable->isEditing())
        return;
    Q_Maintable->close();
    Q_Maintable->open();
}

// Validation runs before the batch, so a bad date throws before any clause row is touched. If
// Q_Maintable is being edited, the clause rows are still replaced, but the list is not reopened.
void TF_CotacaoCompra::B_LocalizaClick(QObject *) {
    // The current process by its quotation, found again after the reopen.
    QVariant current;
    if (Q_Maintable->isActive() && !Q_Maintable->isEmpty())
        current = Q_Maintable->fieldByName(QStringLiteral("ID_COTACAO_COMPRA")).value();

    validatePeriod();
    // The status filter's rows travel with the list's query: one round trip.
    plat::Pipeline batch(plat::Database::named(DATA_BASE));
    LimpaClausulaIn(99);
    for (int code : tickedStatuses())
        InsereClausulaIn(99, code);
    reopenMaintable();
    batch.send();

    // The search uses the quotation's ID, so a process without one is not searched for.
    if (!current.isNull()) {
        try {
            Q_Maintable->locate(QStringLiteral("ID_COTACAO_COMPRA"), current);
        } catch (const std::exception &) {
            // Not listed any more: the first row stays current.
        }
    }
}

// The company comes from the current row of Q_Empresa, not from the combo's key. With Q_Empresa
// closed or empty, the company is null, and null matches no process in MainSql's WHERE.
void TF_CotacaoCompra::Q_MaintableBeforeOpen(plat::Query &query) {
    query.paramByName(QStringLiteral("codigo_empresa"))
        .setValue(Q_Empresa->isActive() && !Q_Empresa->isEmpty()
                      ? Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                      : QVariant());
    query.paramByName(QStringLiteral("data_inicial")).setAsDate(cxDateEdit1->date());
    query.paramByName(QStringLiteral("data_final")).setAsDate(cxDateEdit2->date());
}

// The fields of a new row are filled here, including computed ones such as PROCESSO_COMPRA,
// MES_ABERTURA and SITUACAO_COMPRA, so the grid shows them before any reload.
void TF_CotacaoCompra::Q_MaintableAfterInsert(plat::Query &query) {
    auto set = [&](const char *name, const QVariant &value) {
        query.fieldByName(QString::fromLatin1(name)).setValue(value);
    };
    const QDate today = DataHoraServidor().date();
    // The number comes from the sequence as a double and is stored as qint64. For example, 57 in
    // year Y gives NUMERO_PROCESSO 57 and PROCESSO_COMPRA "Y/57".
    const double number = ProximoSequencial(QStringLiteral("DORVA_MAT.SQ_NUMERO_PROCESSO_COMPRA"));
    set("NUMERO_PROCESSO", qint64(number));
    set("ANO_PROCESSO", today.year());
    set("PROCESSO_COMPRA", QStringLiteral("%1/%2").arg(today.year()).arg(qint64(number)));

    // The default delivery place is the LOCAL_DEFAULT = 1 row with the lowest sequential. With no
    // such row, the place is 0 and its description empty.
    auto local = newQuery({
        QStringLiteral("SELECT SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL"),
        QStringLiteral("  FROM DORVA_MAT.LOCAL_ENTREGA"),
        QStringLiteral(" WHERE LOCAL_DEFAULT = 1"),
        QStringLiteral(" ORDER BY SEQUENCIAL_LOCAL_ENTREGA"),
    });
    local->open();
    set("SEQUENCIAL_LOCAL_ENTREGA",
        local->isEmpty() ? QVariant(0)
                         : local->fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).value());
    set("DESCRICAO_LOCAL", local->isEmpty()
                               ? QVariant(QString())
                               : local->fieldByName(QStringLiteral("DESCRICAO_LOCAL")).value());

    set("DATA_ABERTURA", QDateTime(today, QTime(0, 0)));
    set("MES_ABERTURA", today.toString(QStringLiteral("MM")));
    set("ANO_ABERTURA", today.toString(QStringLiteral("yyyy")));
    set("CODIGO_EMPRESA", DBLookupComboBox1->keyValue());
    set("NOME_USUARIO", UsuarioBanco());
    set("SITUACAO", QStringLiteral("D"));
    set("SITUACAO_COMPRA", QStringLiteral("Pendente"));
    set("REDESPACHO", 0);
}

// Only a row without ID_COTACAO_COMPRA, that is a new one, goes further. The edit and post below
// run this handler again, and it returns at once because the ID is now set.
void TF_CotacaoCompra::Q_MaintableAfterPost(plat::Query &query) {
    if (!query.fieldByName(QStringLiteral("ID_COTACAO_COMPRA")).isNull())
        return;
    // A new process: its row and its quotation's row are written in one
    // transaction, the editor's own when it runs one, so both or neither
    // reach the database.
    plat::TransactionScope transaction(*query.database(), plat::TransactionPolicy::Own);
    // The key is read before applyUpdates and used for both the insert and the read-back.
    const QVariantMap key{
        {QStringLiteral("ano_processo"),
         paramValue(query.fieldByName(QStringLiteral("ANO_PROCESSO")))},
        {QStringLiteral("numero_processo"),
         paramValue(query.fieldByName(QStringLiteral("NUMERO_PROCESSO")))},
    };
    QVariantMap newQuotation = key;
    // The map carries the sequence's name under "sequencia", the same name passed to
    // plat::dialect::nextval in the insert.
    newQuotation.insert(QStringLiteral("sequencia"), QStringLiteral("DORVA_MAT.SQ_COTACAO_COMPRA"));
    plat::Database &db = *query.database();
    query.applyUpdates();
    // NOT EXISTS means a process that already has a quotation row gets no second one. The SELECT
    // then reads back whichever row exists.
    db.execute(QStringLiteral("INSERT INTO DORVA_MAT.COTACAO_COMPRA"
                              " (ID_COTACAO_COMPRA, ANO_PROCESSO, NUMERO_PROCESSO)"
                              " SELECT %1, CAST(:ano_processo AS numeric),"
                              " CAST(:numero_processo AS numeric) FROM DUAL"
                              " WHERE NOT EXISTS (SELECT 1 FROM DORVA_MAT.COTACAO_COMPRA"
                              " WHERE ANO_PROCESSO = CAST(:ano_processo AS numeric)"
                              " AND NUMERO_PROCESSO = CAST(:numero_processo AS numeric))")
                   .arg(plat::dialect::nextval(QStringLiteral("sequencia"))),
               newQuotation);
    const QVariant id =
        db.selectValue(QStringLiteral("SELECT ID_COTACAO_COMPRA FROM DORVA_MAT.COTACAO_COMPRA"
                                      " WHERE ANO_PROCESSO = CAST(:ano_processo AS numeric)"
                                      " AND NUMERO_PROCESSO = CAST(:numero_processo AS numeric)"),
                       key);
    // The cached change is committed before the edit, so the edit and post below start from a
    // written row.
    query.commitUpdates();
    // If no ID is found, the row stays without one, and the next post of it comes through here
    // again.
    if (!id.isNull()) {
        query.edit();
        query.fieldByName(QStringLiteral("ID_COTACAO_COMPRA")).setValue(id);
        query.post();
    }
    transaction.commit();
}

// The children are deleted first: history, then supplier rows, then the quotation itself. After
// that, Upd_Maintable's delete removes the process row.
void TF_CotacaoCompra::Q_MaintableBeforeDelete(plat::Query &query) {
    const QVariantMap key{
        {QStringLiteral("ano_processo"),
         paramValue(query.fieldByName(QStringLiteral("ANO_PROCESSO")))},
        {QStringLiteral("numero_processo"),
         paramValue(query.fieldByName(QStringLiteral("NUMERO_PROCESSO")))},
    };
    const QString ofQuotation = QStringLiteral(
        " WHERE ID_COTACAO_COMPRA IN (SELECT ID_COTACAO_COMPRA FROM DORVA_MAT.COTACAO_COMPRA"
        " WHERE ANO_PROCESSO = CAST(:ano_processo AS numeric)"
        " AND NUMERO_PROCESSO = CAST(:numero_processo AS numeric))");
    plat::Database &db = *query.database();
    // Its requisitions go back to the pending ones in the same transaction;
    // a process with orders is still refused by the orders' reference, and
    // then they stay linked.
    db.execute(QStringLiteral("UPDATE DORVA_MAT.SOLICITACAO_COMPRA"
                              " SET ANO_PROCESSO = NULL, NUMERO_PROCESSO = NULL"
                              " WHERE ANO_PROCESSO = CAST(:ano_processo AS numeric)"
                              " AND NUMERO_PROCESSO = CAST(:numero_processo AS numeric)"),
               key);
    db.execute(QStringLiteral("DELETE FROM DORVA_MAT.HIST_ALT_COTACAO_COMPRA") + ofQuotation, key);
    db.execute(QStringLiteral("DELETE FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR") + ofQuotation,
               key);
    db.execute(QStringLiteral("DELETE FROM DORVA_MAT.COTACAO_COMPRA") + ofQuotation, key);
}

// The test compares the status text built by MainSql's CASE, so these words must stay identical to
// that CASE. For example, "Aprovado" enables sending and "Pendente" does not. History needs at
// least one change row.
void TF_CotacaoCompra::Q_MaintableAfterScroll(plat::Query &query) {
    const bool hasRow = plat::rows::hasRows(&query);
    const QString situacao =
        hasRow ? query.fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString() : QString();
    // An empty list gives no status text, and hasRow alone then keeps both commands off.
    const bool canSend = hasRow && situacao != QLatin1String("Pendente") &&
                         situacao != QString::fromUtf8("Liberado Aprovação") &&
                         situacao != QLatin1String("Reprovado");
    b_EnviarOrdemCompra->setEnabled(canSend);
    EnviarOC1->setEnabled(canSend);
    const bool hasHistory =
        hasRow && query.fieldByName(QStringLiteral("EXISTE_HISTORICO")).asInteger() > 0;
    b_HistoricoProrrogacao->setEnabled(hasHistory);
    HistricoProrrogao1->setEnabled(hasHistory);
}

void TF_CotacaoCompra::B_NovoClick(QObject *) {
    F_CotacaoCompraDetalhe->NovoRegistro(*Q_Maintable);
}

// The base class's handler runs first, and then the detail form edits the current row.
void TF_CotacaoCompra::B_AlteraClick(QObject *sender) {
    TF_EntryGrid2::B_AlteraClick(sender);
    F_CotacaoCompraDetalhe->AlteraRegistro(*Q_Maintable);
}

// The base class's handler runs first, and then the detail form deletes the current row.
void TF_CotacaoCompra::B_ExcluiClick(QObject *sender) {
    TF_EntryGrid2::B_ExcluiClick(sender);
    F_CotacaoCompraDetalhe->ExcluiRegistro(*Q_Maintable);
}

// The list is reloaded whether the sending form succeeds or throws. An error is rethrown after the
// reload.
void TF_CotacaoCompra::b_EnviarOrdemCompraClick(QObject *sender) {
    try {
        openOrderSending();
    } catch (...) {
        B_LocalizaClick(sender);
        throw;
    }
    B_LocalizaClick(sender);
}

// The sending form belongs to the application. Its supplier query is closed before the current
// process's year and number are bound, and it is reopened before the form is shown as modal.
void TF_CotacaoCompra::openOrderSending() {
    auto sending =
        plat::makeForm<TF_CotacaoCompraEnviarOrdemCompra>(&plat::Application::instance());
    sending->Q_Fornecedor->close();
    sending->Q_Fornecedor->paramByName(QStringLiteral("ano_processo"))
        .setValue(Q_Maintable->fieldByName(QStringLiteral("ANO_PROCESSO")).value());
    sending->Q_Fornecedor->paramByName(QStringLiteral("numero_processo"))
        .setValue(Q_Maintable->fieldByName(QStringLiteral("NUMERO_PROCESSO")).value());
    sending->Q_Fornecedor->open();
    sending->showModal();
}

// The history form lists only the current process's quotation.
void TF_CotacaoCompra::b_HistoricoProrrogacaoClick(QObject *) {
    auto hasHistory = plat::makeForm<TF_CotacaoCompraHistorico>(this);
    hasHistory->Q_Historico->paramByName(QStringLiteral("ID_COTACAO_COMPRA"))
        .setValue(Q_Maintable->fieldByName(QStringLiteral("ID_COTACAO_COMPRA")).value());
    hasHistory->Q_Historico->open();
    hasHistory->showModal();
}

// The result is left in URLcriptografado, which is cleared first so that any failure leaves it
// empty. A failure while opening Q_Parametros happens outside the try block and keeps its own
// error.
void TF_CotacaoCompra::LinkCotacaoWebFornecedor(const QString &IdCotacaoCompra) {
    URLcriptografado.clear();
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(Q_Maintable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    Q_Parametros->open();
    try {
        const QString service =
            Q_Parametros->fieldByName(QStringLiteral("URL_CRIPTOGRAFIA_COTACAO")).asString();
        const QString webProcess =
            Q_Parametros->fieldByName(QStringLiteral("URL_PROCESSO_WEB")).asString();
        // A blank address is raised inside the try block, so the user sees WebProcessError like
        // every other failure here.
        if (service.trimmed().isEmpty() || webProcess.trimmed().isEmpty())
            throw plat::Error(QStringLiteral("web-process addresses not set"));
        IdHTTP1->setBasicAuth(plat::setting(WebUserSetting), plat::setting(WebPasswordSetting));
        const int timeout = plat::setting(SettingTimeoutWeb).toInt();
        IdHTTP1->setTimeout(timeout > 0 ? timeout : plat::HttpClient::DefaultTimeoutMs);
        // The quotation's ID is appended directly to the service address. The reply is read as
        // UTF-8.
        const QString reply = QString::fromUtf8(IdHTTP1->get(QUrl(service + IdCotacaoCompra)));
        // The link part stands between a delimiter at each end.
        URLcriptografado = webProcess + reply.mid(1, reply.size() - 2);
    } catch (const std::exception &) {
        URLcriptografado.clear();
        throw plat::Error(WebProcessError);
    }
}
