/*
 * Shows the purchase orders generated for a process, one tab each, and lets the user adjust
 * instalment due dates, send every order for approval or undo the closing. Choosing a tab reloads
 * the order's header, approved items and instalments from three queries. Each action first calls
 * checkClosingState, which compares the server's orders and state with the tabs. It refuses and
 * aborts when they differ, when the orders were released or when the server refuses an undo.
 * Process fields and purchase parameters are read from the enclosing quotation sheet form, found
 * through the parent chain. Status changes are written back to that sheet's row.
 */
#include "U_CotacaoCompraDetalheFechamento.h"

#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheFechamentoCondicao.h"
#include "U_CotacaoCompraDetalheFechamentoDadosBancarios.h"
#include "U_DORVA.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "data/UpdateSQL.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "format/DisplayFormat.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/Glyphs.h"
#include "windows/LayoutBuilder.h"
#include "windows/MessageBox.h"
#include "windows/Panel.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabBar>

#include <cmath>

namespace {

const QString FormName = QStringLiteral("F_CotacaoCompraDetalheFechamento");
// Compared with and written to SITUACAO_COMPRA as they stand, so they must match the sheet's
// values character for character.
const QString Pendente = QStringLiteral("Pendente");
const QString LiberadoAprovacao = QStringLiteral("Liberado Aprovação");

// One row per order, with every total summed over its items. TOTAL_ORDEM is subtotal + IPI + ICMS
// + ST + freight − discount + additions, rounded to cents. For example 1000 + 50 + 0 + 0 + 20 − 10
// + 0 gives 1060. The delivery text follows the company parameter: a date for 'E' or none,
// otherwise the days counted from approval or sending.
const char *const PurchaseOrderSql = R"SQL(SELECT X.*,
       ROUND(X.SUBTOTAL + X.VALOR_IPI + X.TOTAL_ICMS + X.TOTAL_ST + X.VALOR_FRETE
             - X.VALOR_DESCONTO + X.VALOR_ACRESCIMO, 2) AS TOTAL_ORDEM
  FROM (SELECT OC.ANO_ORDEM_COMPRA || '/' || OC.NUMERO_ORDEM_COMPRA AS OC,
               OC.ANO_PROCESSO || ' / ' || OC.NUMERO_PROCESSO AS PROCESSO,
               F.CODIGO_FORNECEDOR || ' - ' || F.RAZAO_SOCIAL AS FORNECEDOR,
               I.DESCRICAO,
               DECODE(OC.TIPO_FRETE, 'C', 'CIF', 'F', 'FOB', 'A Retirar') AS TIPO_FRETE,
               OC.DATA_EMISSAO,
               OC.PRAZO_ENTREGA || ' Dia(s)' AS PREVISAO,
               CASE NVL(PM.METODO_CALC_PRAZO_ENTREGA_OC, 'E')
                    WHEN 'E' THEN TO_CHAR(OC.PREVISAO_ENTREGA, 'DD/MM/YYYY')
                    WHEN 'A' THEN OC.PRAZO_ENTREGA || ' dias a contar da Data Aprovação da O.C.'
                    WHEN 'V' THEN OC.PRAZO_ENTREGA || ' dias a contar da Data Envio da O.C.'
                    ELSE OC.PRAZO_ENTREGA || 'dias' END AS DESCRICAO_PREVISAO_ENTREGA,
               OC.OBSERVACAO,
               SUM(ROUND(IC.VALOR_TOTAL, 2)) AS SUBTOTAL,
               OC.FRETE AS VALOR_FRETE,
               OC.IPI AS VALOR_IPI,
               SUM(ROUND(IC.QUANTIDADE * IC.VALOR_UNITARIO * IC.PERCENTUAL_ICMS / 100, 2)) AS TOTAL_ICMS,
               SUM(NVL(IC.VALOR_ICMS_ST, 0)) AS TOTAL_ST,
               OC.VALOR_DESCONTOS AS VALOR_DESCONTO,
               OC.VALOR_ACRESCIMOS AS VALOR_ACRESCIMO,
               (SELECT SUBSTR(MAX(CP.DESCRICAO), 1, 100)
                  FROM DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA CP,
                       DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CCF,
                       DORVA_MAT.COTACAO_COMPRA CC
                 WHERE CP.ID_CONDICAO_PAGAMENTO_COMPRA = CCF.ID_CONDICAO_PAGAMENTO_COMPRA
                   AND CCF.ID_COTACAO_COMPRA = CC.ID_COTACAO_COMPRA
                   AND CCF.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR
                   AND CC.ANO_PROCESSO = OC.ANO_PROCESSO
                   AND CC.NUMERO_PROCESSO = OC.NUMERO_PROCESSO) AS CONDICAO_PAGAMENTO,
               OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA,
               OC.PREVISAO_ENTREGA AS DATA_ENTREGA,
               OC.VALOR_DESCONTOS AS DESCONTO,
               OC.VALOR_ACRESCIMOS AS ACRESCIMOS,
               SUM(ROUND(IC.VALOR_TOTAL, 2)
                   + ROUND(IC.QUANTIDADE * IC.VALOR_UNITARIO * IC.PERCENTUAL_IPI / 100, 2)
                   + NVL(IC.VALOR_ICMS_ST, 0)) AS TOTAL_ITEM_IMPOSTO
          FROM DORVA_MAT.ORDEM_COMPRA OC
          JOIN DORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR
          JOIN DORVA_FIN.INDICE I ON I.CODIGO_INDICE = OC.CODIGO_INDICE
          JOIN DORVA_MAT.ITEM_COMPRA IC
            ON IC.ANO_ORDEM_COMPRA = OC.ANO_ORDEM_COMPRA
           AND IC.NUMERO_ORDEM_COMPRA = OC.NUMERO_ORDEM_COMPRA
          LEFT JOIN DORVA_MAT.PARAMETRO_MATERIAIS PM ON PM.CODIGO_EMPRESA = OC.CODIGO_EMPRESA
         WHERE OC.ANO_ORDEM_COMPRA = :ano_ordem_compra
           AND OC.NUMERO_ORDEM_COMPRA = :numero_ordem_compra
         GROUP BY OC.ANO_ORDEM_COMPRA, OC.NUMERO_ORDEM_COMPRA, F.CODIGO_FORNECEDOR,
                  I.CODIGO_INDICE, PM.ID_PARAMETRO_MATERIAIS) X)SQL";

// Only approved items of one order. VALOR adds IPI, ICMS and ST to the item's total, each tax
// rounded to cents as the header's sums are. The inner joins drop an item whose company, delivery
// place, index or quotation row is missing.
const char *const MaterialsSql = R"SQL(SELECT IC.CODIGO_MATERIAL,
       NVL(SUBSTR(DORVA_MAT.NOME_MATERIAL(IC.CODIGO_MATERIAL, F.CODIGO_FORNECEDOR), 1, 100),
           M.NOME::TEXT) AS MATERIAL,
       IC.MARCA, IC.QUANTIDADE, IC.CODIGO_UNIDADE_MEDIDA, IC.VALOR_UNITARIO,
       IC.PERCENTUAL_ICMS, IC.PERCENTUAL_IPI, IC.VALOR_ICMS_ST,
       IC.VALOR_TOTAL
       + ROUND(IC.QUANTIDADE * IC.VALOR_UNITARIO * IC.PERCENTUAL_IPI / 100, 2)
       + ROUND(IC.QUANTIDADE * IC.VALOR_UNITARIO * IC.PERCENTUAL_ICMS / 100, 2)
       + NVL(IC.VALOR_ICMS_ST, 0) AS VALOR
  FROM DORVA_MAT.ITEM_COMPRA IC
  JOIN DORVA_MAT.ORDEM_COMPRA OC
    ON OC.ANO_ORDEM_COMPRA = IC.ANO_ORDEM_COMPRA
   AND OC.NUMERO_ORDEM_COMPRA = IC.NUMERO_ORDEM_COMPRA
  JOIN DORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR
  JOIN DORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IC.CODIGO_MATERIAL
  JOIN DORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA
  JOIN DORVA_MAT.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = OC.SEQUENCIAL_LOCAL_ENTREGA
  JOIN DORVA_FIN.INDICE I ON I.CODIGO_INDICE = OC.CODIGO_INDICE
  JOIN DORVA_MAT.COTACAO_COMPRA CC
    ON CC.ANO_PROCESSO = OC.ANO_PROCESSO
   AND CC.NUMERO_PROCESSO = OC.NUMERO_PROCESSO
 WHERE IC.NUMERO_ORDEM_COMPRA = :numero_ordem_compra
   AND IC.ANO_ORDEM_COMPRA = :ano
   AND IC.APROVADO = 1
 ORDER BY IC.CODIGO_MATERIAL)SQL";

// The instalments of the order's process and supplier, by due date. DIAS is the payment form's
// days, or 0 for none. MEDIA is their average over all rows returned: 30 and 60 give 45. The date
// check uses it as the base of a percentage tolerance.
const char *const InstalmentsSql = R"SQL(SELECT P.*,
       (SELECT MAX(CP.DESCRICAO)
          FROM DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA CP,
               DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CCF,
               DORVA_MAT.COTACAO_COMPRA CC
         WHERE CP.ID_CONDICAO_PAGAMENTO_COMPRA = CCF.ID_CONDICAO_PAGAMENTO_COMPRA
           AND CCF.ID_COTACAO_COMPRA = CC.ID_COTACAO_COMPRA
           AND CC.ANO_PROCESSO = P.ANO_PROCESSO
           AND CC.NUMERO_PROCESSO = P.NUMERO_PROCESSO) AS DESCRICAO_PAGAMENTO,
       NVL(FP.DIAS, 0) AS DIAS,
       SUM(NVL(FP.DIAS, 0)) OVER () / COUNT(*) OVER () AS MEDIA
  FROM DORVA_MAT.PAGAMENTO_COMPRA P
  JOIN DORVA_MAT.ORDEM_COMPRA OC
    ON OC.NUMERO_PROCESSO = P.NUMERO_PROCESSO
   AND OC.ANO_PROCESSO = P.ANO_PROCESSO
   AND OC.CODIGO_FORNECEDOR = P.CODIGO_FORNECEDOR
  JOIN DORVA_MAT.FORMA_PAGAMENTO FP ON FP.CODIGO_FORMA_PAGAMENTO = P.CODIGO_FORMA_PAGAMENTO
 WHERE OC.ANO_ORDEM_COMPRA = :ANO
   AND OC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA
 ORDER BY P.DATA_VENCIMENTO)SQL";

// An instalment is its process, supplier and payment form.
const char *const ModificaParcelaSql = R"SQL(UPDATE DORVA_MAT.PAGAMENTO_COMPRA
   SET DATA_VENCIMENTO = :DATA_VENCIMENTO,
       VALOR_PARCELA = :VALOR_PARCELA
 WHERE ANO_PROCESSO = :OLD_ANO_PROCESSO
   AND NUMERO_PROCESSO = :OLD_NUMERO_PROCESSO
   AND CODIGO_FORNECEDOR = :OLD_CODIGO_FORNECEDOR
   AND CODIGO_FORMA_PAGAMENTO = :OLD_CODIGO_FORMA_PAGAMENTO)SQL";

// The instalments' sum for one process and supplier, rounded to cents. Null when there are none.
const char *const TotalCheckSql = R"SQL(SELECT ROUND(SUM(VALOR_PARCELA), 2) AS TOTAL
  FROM DORVA_MAT.PAGAMENTO_COMPRA
 WHERE NUMERO_PROCESSO = :NUMERO_PROCESSO
   AND ANO_PROCESSO = :ANO_PROCESSO
   AND CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)SQL";

// The process as it stands now: its orders ("year/number, ..."), whether
// they were released, and the refusals the form may show.
const char *const ClosingStateSql = R"SQL(SELECT
       PKG_COTACAO_COMPRA.CONCATENA_ORDEM_COMPRA(P.ANO_PROCESSO, P.NUMERO_PROCESSO) AS ORDERS,
       P.SITUACAO,
       PKG_COTACAO_COMPRA.CLOSING_UNDONE_MESSAGE() AS UNDONE,
       PKG_COTACAO_COMPRA.ORDERS_RELEASED_MESSAGE() AS RELEASED,
       PKG_COTACAO_COMPRA.UNDO_REFUSAL(P.ANO_PROCESSO, P.NUMERO_PROCESSO) AS UNDO_REFUSAL
  FROM DORVA_MAT.PROCESSO_COMPRA P
 WHERE P.ANO_PROCESSO = :ano_processo
   AND P.NUMERO_PROCESSO = :numero_processo)SQL";

// Orders of the process whose supplier still has payment preference or bank data pending, with
// their key as "year/number".
const char *const PendenciaSql =
    R"SQL(SELECT OC.CODIGO_FORNECEDOR, OC.NUMERO_ORDEM_COMPRA, OC.ANO_PROCESSO,
       OC.NUMERO_PROCESSO, OC.ANO_ORDEM_COMPRA || '/' || OC.NUMERO_ORDEM_COMPRA AS ORDEM_COMPRA
  FROM DORVA_MAT.ORDEM_COMPRA OC
 WHERE OC.ANO_PROCESSO = :ano_processo
   AND OC.NUMERO_PROCESSO = :numero_processo
   AND PKG_FORNECEDOR.VERIFICA_PENDENCIA_FORMA_PAGTO(OC.CODIGO_FORNECEDOR) = 1
 ORDER BY OC.NUMERO_ORDEM_COMPRA)SQL";

// The query belongs to its owner, so it goes when the form goes.
plat::Query *createQuery(QObject *owner, const QString &name, const char *sql) {
    auto *q = new plat::Query(owner);
    q->setObjectName(name);
    q->setDatabaseName(DATA_BASE);
    q->setSql(QString::fromUtf8(sql));
    return q;
}

// Fields the query lacks are skipped, so one call may name fields of any of the queries.
void formata(plat::Query &q, std::initializer_list<const char *> campos, const QString &formato) {
    for (const char *field : campos)
        if (plat::Field *f = q.findField(QString::fromLatin1(field)))
            f->setDisplayFormat(formato);
}

// Runs one server routine with the process's year and number.
void executa(const QString &rotina, const QVariant &year, const QVariant &numero) {
    // The routine's name is concatenated into the statement, and execSQL reads no result.
    plat::Query q;
    q.setDatabaseName(DATA_BASE);
    q.setSql(QStringLiteral("SELECT ") + rotina +
             QStringLiteral("(:ano_processo, :numero_processo)"));
    q.paramByName(QStringLiteral("ano_processo")).setValue(year);
    q.paramByName(QStringLiteral("numero_processo")).setValue(numero);
    q.execSQL();
}

// An amount as the screens show it ("1.247,74"); empty for null.
QString amountText(const plat::Field &f) {
    return f.isNull() ? QString()
                      : plat::DisplayFormat::formatNumber(f.asFloat(), QStringLiteral(",0.00"));
}

} // namespace

// The queries are built before the layout, which binds data sources and grids to them.
TF_CotacaoCompraDetalheFechamento::TF_CotacaoCompraDetalheFechamento(QWidget *parent)
    : TF_Single_Form5(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Fechamento Cotação de Compra"));
    buildDataSets();
    buildLayout();
}

void TF_CotacaoCompraDetalheFechamento::buildDataSets() {
    Q_OrdemCompra = createQuery(this, QStringLiteral("Q_OrdemCompra"), PurchaseOrderSql);
    DS_OrdemCompra = new plat::DataSource(Q_OrdemCompra, this);
    DS_OrdemCompra->setObjectName(QStringLiteral("DS_OrdemCompra"));
    // Runs on each reopen. The group box takes the order's payment condition as its title only
    // when a row and a condition exist.
    Q_OrdemCompra->afterOpen = [this](plat::Query &q) {
        formata(q,
                {"SUBTOTAL", "VALOR_FRETE", "VALOR_IPI", "TOTAL_ICMS", "TOTAL_ST", "VALOR_DESCONTO",
                 "VALOR_ACRESCIMO", "TOTAL_ORDEM"},
                QStringLiteral(",0.00"));
        formata(q, {"DATA_EMISSAO"}, QStringLiteral("dd/mm/yyyy"));
        const plat::Field *c = q.findField(QStringLiteral("CONDICAO_PAGAMENTO"));
        gbCondicaoPagamento->setTitle(c && !c->isNull() && !q.isEmpty()
                                          ? c->asString()
                                          : QStringLiteral("Condição Pagamento"));
    };

    Q_Materiais = createQuery(this, QStringLiteral("Q_Materiais"), MaterialsSql);
    DS_Materiais = new plat::DataSource(Q_Materiais, this);
    DS_Materiais->setObjectName(QStringLiteral("DS_Materiais"));
    // The grids measured the rows before the formats were set; every row
    // is measured again as now shown.
    Q_Materiais->afterOpen = [this](plat::Query &q) {
        formata(q, {"QUANTIDADE", "PERCENTUAL_ICMS", "PERCENTUAL_IPI", "VALOR_ICMS_ST", "VALOR"},
                QStringLiteral(",0.00"));
        formata(q, {"VALOR_UNITARIO"}, QStringLiteral(",0.00000"));
        cxGridMateriaisDBTableView1->fitColumns();
    };

    // Instalment edits are cached and written through ModificaParcelaSql. It finds the row by its
    // OLD_ key values, so the key columns must stay unedited.
    updCondicaoPagamento = new plat::UpdateSQL(this);
    updCondicaoPagamento->setObjectName(QStringLiteral("updCondicaoPagamento"));
    updCondicaoPagamento->setModifySQL(QString::fromUtf8(ModificaParcelaSql).split('\n'));
    Q_CondicaoPagamento = createQuery(this, QStringLiteral("Q_CondicaoPagamento"), InstalmentsSql);
    Q_CondicaoPagamento->setCachedUpdates(true);
    Q_CondicaoPagamento->setUpdateObject(updCondicaoPagamento);
    DS_CondicaoPagamento = new plat::DataSource(Q_CondicaoPagamento, this);
    DS_CondicaoPagamento->setObjectName(QStringLiteral("DS_CondicaoPagamento"));
    Q_CondicaoPagamento->afterOpen = [this](plat::Query &q) {
        formata(q, {"VALOR_PARCELA"}, QStringLiteral(",0.00"));
        formata(q, {"DATA_VENCIMENTO"}, QStringLiteral("dd/mm/yyyy"));
        cxGridCondicaoDBTableView1->fitColumns();
    };
    // The date checks run before the row is posted, and the write to the server happens after.
    Q_CondicaoPagamento->beforePost = [this](plat::Query &q) { Q_CondicaoPagamentoBeforePost(q); };
    Q_CondicaoPagamento->afterPost = [this](plat::Query &q) { Q_CondicaoPagamentoAfterPost(q); };

    // Reopened per order while sending, and compared with the order's TOTAL_ORDEM.
    Q_ValidaTotalOC = createQuery(this, QStringLiteral("Q_ValidaTotalOC"), TotalCheckSql);
    Qr_ExistePendenciaFormaPagamento =
        createQuery(this, QStringLiteral("Qr_ExistePendenciaFormaPagamento"), PendenciaSql);
}

void TF_CotacaoCompraDetalheFechamento::buildLayout() {
    using namespace plat::layout;
    btnDesfazerFechamento = new plat::ToolButton(ToolBar1, QStringLiteral("btnDesfazerFechamento"),
                                                 QStringLiteral("&Desfazer Fechamento"),
                                                 QStringLiteral("Desfazer Fechamento"));
    btnDesfazerFechamento->setGlyph(plat::glyph(plat::Glyph::Cancel));
    btnDesfazerFechamento->setGlyphLayout(plat::GlyphLayout::Top);
    btnEnviarParaAprovacao = new plat::ToolButton(
        ToolBar1, QStringLiteral("btnEnviarParaAprovacao"), QStringLiteral("&Enviar Aprovação"),
        QStringLiteral("Enviar para Aprovação"));
    btnEnviarParaAprovacao->setGlyph(plat::glyph(plat::Glyph::Ok));
    btnEnviarParaAprovacao->setGlyphLayout(plat::GlyphLayout::Top);
    // "&Desfazer Fechamento", "&Enviar Aprovação", then "&Sair".
    ToolBar1->insertControl(0, btnDesfazerFechamento);
    ToolBar1->insertControl(1, btnEnviarParaAprovacao);

    // A placeholder tab until setOrders puts in the real order keys.
    tabOC = new QTabBar(clientArea());
    tabOC->setObjectName(QStringLiteral("tabOC"));
    tabOC->setDrawBase(false);
    tabOC->setExpanding(false);
    tabOC->addTab(QStringLiteral("OC"));

    auto *cabecalho = new QWidget(clientArea());
    cabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    auto texto = [cabecalho](plat::DataSource *ds, const char *name, const char *field) {
        auto *t = new plat::DBText(ds, QString::fromLatin1(field), cabecalho);
        t->setObjectName(QString::fromLatin1(name));
        return t;
    };
    auto rotulo = [cabecalho](const char *name, const QString &caption) {
        auto *l = new QLabel(caption, cabecalho);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    plat::DataSource *oc = DS_OrdemCompra;
    DBTxtProcesso = texto(oc, "DBTxtProcesso", "PROCESSO");
    DBTxtFornecedor = texto(oc, "DBTxtFornecedor", "FORNECEDOR");
    DBTxtOC = texto(oc, "DBTxtOC", "OC");
    DBTxtMoeda = texto(oc, "DBTxtMoeda", "DESCRICAO");
    DBTxtTipoFrete = texto(oc, "DBTxtTipoFrete", "TIPO_FRETE");
    DBTxtDataEmissao = texto(oc, "DBTxtDataEmissao", "DATA_EMISSAO");
    DBTxtPrazoEntrega = texto(oc, "DBTxtPrazoEntrega", "PREVISAO");
    DBTxtPrevisaoEntrega = texto(oc, "DBTxtPrevisaoEntrega", "DESCRICAO_PREVISAO_ENTREGA");
    // The same bold font marks the order key and the purchase total.
    QFont negrito = DBTxtOC->font();
    negrito.setBold(true);
    DBTxtOC->setFont(negrito);
    DBMObservacao = new plat::DBMemo(oc, QStringLiteral("OBSERVACAO"), cabecalho);
    DBMObservacao->setObjectName(QStringLiteral("DBMObservacao"));
    DBMObservacao->setReadOnly(true);
    // Two text lines high, plus 12 pixels.
    DBMObservacao->setFixedHeight(DBMObservacao->fontMetrics().lineSpacing() * 2 + 12);

    cxGridMateriais = new plat::Grid(clientArea(), QStringLiteral("cxGridMateriais"));
    cxGridMateriaisDBTableView1 =
        cxGridMateriais->createTableView(QStringLiteral("cxGridMateriaisDBTableView1"));
    cxGridMateriaisDBTableView1->setDataSet(Q_Materiais);
    cxGridMateriaisDBTableView1->setReadOnly(true);
    {
        const QString view = cxGridMateriaisDBTableView1->objectName();
        const struct {
            const char *field;
            const char *titulo;
            bool numero;
        } colunas[] = {
            {"CODIGO_MATERIAL", "Material", false},
            {"MATERIAL", "Descrição", false},
            {"MARCA", "Marca", false},
            {"QUANTIDADE", "Qtde", true},
            {"CODIGO_UNIDADE_MEDIDA", "Und", false},
            {"VALOR_UNITARIO", "Vlr. Unit.", true},
            {"PERCENTUAL_ICMS", "%ICMS", true},
            {"PERCENTUAL_IPI", "%IPI", true},
            {"VALOR_ICMS_ST", "ST", true},
            {"VALOR", "Valor Total", true},
        };
        // Columns are named by the view's name plus the field, and numeric ones are aligned right.
        for (const auto &c : colunas) {
            const QString field = QString::fromLatin1(c.field);
            plat::GridColumn *col = cxGridMateriaisDBTableView1->createColumn(
                view + field, field, QString::fromUtf8(c.titulo));
            if (c.numero)
                col->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    gbCondicaoPagamento = new QGroupBox(QStringLiteral("Condição Pagamento"), clientArea());
    gbCondicaoPagamento->setObjectName(QStringLiteral("gbCondicaoPagamento"));
    // Read-only: due dates change only through the condition form opened by B_AlteraServico.
    cxGridCondicao = new plat::Grid(gbCondicaoPagamento, QStringLiteral("cxGridCondicao"));
    cxGridCondicaoDBTableView1 =
        cxGridCondicao->createTableView(QStringLiteral("cxGridCondicaoDBTableView1"));
    cxGridCondicaoDBTableView1->setDataSet(Q_CondicaoPagamento);
    cxGridCondicaoDBTableView1->setReadOnly(true);
    {
        const QString view = cxGridCondicaoDBTableView1->objectName();
        cxGridCondicaoDBTableView1->createColumn(view + QStringLiteral("DATA_VENCIMENTO"),
                                                 QStringLiteral("DATA_VENCIMENTO"),
                                                 QStringLiteral("Data Pagamento"));
        plat::GridColumn *valor = cxGridCondicaoDBTableView1->createColumn(
            view + QStringLiteral("VALOR_PARCELA"), QStringLiteral("VALOR_PARCELA"),
            QStringLiteral("Valor Parcela"));
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The footer sums the instalments, the figure the send compares with the order total.
        valor->setFooterSummary(plat::GridColumn::Summary::Sum, QStringLiteral("##,###,##0.00"));
    }
    // An icon-only button whose hint is its sole text.
    B_AlteraServico = new plat::ToolButton(gbCondicaoPagamento, QStringLiteral("B_AlteraServico"),
                                           QString(), QStringLiteral("Alterar Vencimentos"));
    B_AlteraServico->setGlyph(plat::glyph(plat::Glyph::Edit));
    // A few instalments; the items take the window's height.
    cxGridCondicao->setMaximumHeight(fontMetrics().lineSpacing() * 9);

    auto *totais = new QWidget(clientArea());
    totais->setObjectName(QStringLiteral("pnlTotais"));
    // Each total a row: its caption, its sign and its value.
    Items linhasTotais;
    // Each call appends four layout items: caption, sign, value and a row break. The row stretch
    // below counts the rows by dividing by four.
    auto total = [&](const char *name, const char *field, const QString &rotulo,
                     const QString &sinal) {
        auto *l = new QLabel(rotulo, totais);
        l->setObjectName(QStringLiteral("lb") + QString::fromLatin1(name).mid(6));
        auto *s = new QLabel(sinal, totais);
        s->setObjectName(QStringLiteral("lbSinal") + QString::fromLatin1(name).mid(6));
        auto *t = new plat::DBText(DS_OrdemCompra, QString::fromLatin1(field), totais);
        t->setObjectName(QString::fromLatin1(name));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Wide enough for "000.000.000,00", so amounts up to hundreds of millions fit.
        t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")));
        linhasTotais.insert(linhasTotais.end(), {l, s, t, br});
        return t;
    };
    DBTxtSubTotal = total("DBTxtSubTotal", "SUBTOTAL", QStringLiteral("SubTotal"), QString());
    DBTxtValorFrete = total("DBTxtValorFrete", "VALOR_FRETE", QStringLiteral("Valor Frete"), "(+)");
    DBTxtIPI = total("DBTxtIPI", "VALOR_IPI", QStringLiteral("IPI"), "(+)");
    DBTxtICMS = total("DBTxtICMS", "TOTAL_ICMS", QStringLiteral("ICMS"), "(+)");
    DBTxtST = total("DBTxtST", "TOTAL_ST", QStringLiteral("ST"), "(+)");
    DBTxtDesconto = total("DBTxtDesconto", "VALOR_DESCONTO", QStringLiteral("Desconto"), "(- )");
    DBTxtAcrescimo = total("DBTxtAcrescimo", "VALOR_ACRESCIMO", QStringLiteral("Acréscimo"), "(+)");
    DBTxtTotalCompra =
        total("DBTxtTotalCompra", "TOTAL_ORDEM", QStringLiteral("Total Compra"), QString());
    DBTxtTotalCompra->setFont(negrito);

    // clang-format off
    Grid{noMargin, ColumnStretch{3, 1}, ColumnStretch{5, 1},
        rotulo("lbProcesso", QStringLiteral("Processo")), DBTxtProcesso,
        rotulo("lbFornecedor", QStringLiteral("Fornecedor")), Span(3, DBTxtFornecedor),
        rotulo("lbOC", QStringLiteral("OC")), DBTxtOC, br,
        rotulo("lbMoeda", QStringLiteral("Moeda")), DBTxtMoeda,
        rotulo("lbTipoFrete", QStringLiteral("Tipo Frete")), DBTxtTipoFrete,
        rotulo("lbDataEmissao", QStringLiteral("Data Emissão OC")), DBTxtDataEmissao, br,
        rotulo("lbPrazoEntrega", QStringLiteral("Prazo Entrega")), DBTxtPrazoEntrega,
        rotulo("lbPrevisaoEntrega", QStringLiteral("Previsão Entrega")),
            Span(3, DBTxtPrevisaoEntrega), br,
        Align(Qt::AlignTop, rotulo("lbObservacao", QStringLiteral("Observação"))),
            Span(7, DBMObservacao),
    }.attachTo(cabecalho);
    Row{
        Grow(cxGridCondicao),
        Column{B_AlteraServico, st},
    }.attachTo(gbCondicaoPagamento);
    // The rows below the totals (four items each) take the spare height.
    Grid{noMargin, RowStretch{int(linhasTotais.size() / 4), 1},
        linhasTotais,
    }.attachTo(totais);
    Column{
        tabOC,
        cabecalho,
        Grow(cxGridMateriais),
        Row{Grow(gbCondicaoPagamento), totais},
    }.attachTo(clientArea());
    // clang-format on
    setClientSize(900, 600);

    // Every tab change reloads the three queries of the order chosen.
    connect(tabOC, &QTabBar::currentChanged, this,
            [this](int) { plat::guarded(this, [&] { tabOCChange(tabOC); }); });
    B_AlteraServico->OnClick = [this](QObject *sender) { B_AlteraServicoClick(sender); };
    btnEnviarParaAprovacao->OnClick = [this](QObject *sender) {
        btnEnviarParaAprovacaoClick(sender);
    };
    btnDesfazerFechamento->OnClick = [this](QObject *sender) {
        btnDesfazerFechamentoClick(sender);
    };
}

// The condition form is created as a child of this form. FormDestroy frees it and clears the
// pointer.
void TF_CotacaoCompraDetalheFechamento::FormCreate(QObject *sender) {
    TF_Single_Form5::FormCreate(sender);
    F_CotacaoCompraDetalheFechamentoCondicao =
        plat::createForm<TF_CotacaoCompraDetalheFechamentoCondicao>(this);
}

void TF_CotacaoCompraDetalheFechamento::FormDestroy(QObject *sender) {
    TF_Single_Form5::FormDestroy(sender);
    if (F_CotacaoCompraDetalheFechamentoCondicao)
        F_CotacaoCompraDetalheFechamentoCondicao->free();
    F_CotacaoCompraDetalheFechamentoCondicao = nullptr;
}

// The blocker keeps removing and adding tabs from reloading data at each step. The callers reload
// once the tabs are complete.
void TF_CotacaoCompraDetalheFechamento::setOrders(const QStringList &ordens) {
    const QSignalBlocker bloqueio(tabOC);
    while (tabOC->count() > 0)
        tabOC->removeTab(0);
    for (const QString &ordem : ordens)
        tabOC->addTab(ordem);
}

// Null when no ancestor is the sheet form. Then process values and parameters come back invalid
// and setStatus does nothing.
TF_CotacaoCompraDetalhe *TF_CotacaoCompraDetalheFechamento::sheetForm() const {
    for (QObject *o = parent(); o; o = o->parent())
        if (auto *d = qobject_cast<TF_CotacaoCompraDetalhe *>(o))
            return d;
    return nullptr;
}

QVariant TF_CotacaoCompraDetalheFechamento::processValue(const char *field) const {
    TF_CotacaoCompraDetalhe *d = sheetForm();
    return d ? TF_CotacaoCompraDetalhe::currentValue(d->MainTable, QString::fromLatin1(field))
             : QVariant();
}

QVariant TF_CotacaoCompraDetalheFechamento::parameterValue(const char *field) const {
    TF_CotacaoCompraDetalhe *d = sheetForm();
    return d ? TF_CotacaoCompraDetalhe::currentValue(d->Q_Parametros, QString::fromLatin1(field))
             : QVariant();
}

// The row is posted, then put back into edit mode. Nothing happens without an active, non-empty
// row.
void TF_CotacaoCompraDetalheFechamento::setStatus(const QString &situacao) {
    TF_CotacaoCompraDetalhe *d = sheetForm();
    plat::Query *linha = d ? d->MainTable : nullptr;
    if (!linha || !linha->isActive() || linha->isEmpty())
        return;
    if (!linha->isEditing())
        linha->edit();
    linha->fieldByName(QStringLiteral("SITUACAO_COMPRA")).setValue(situacao);
    linha->post();
    linha->edit();
}

// The keys of the tabs, in tab order.
QStringList TF_CotacaoCompraDetalheFechamento::shownOrders() const {
    QStringList orders;
    for (int tab = 0; tab < tabOC->count(); ++tab)
        orders << tabOC->tabText(tab);
    return orders;
}

// Undone means the process row is gone or the server's orders differ from the tabs, compared as
// sorted sets. For example, tabs "1234/56, 1234/57" against a server holding only "1234/57". An
// undone state picks UNDONE; otherwise an undo picks the server's UNDO_REFUSAL, and a released
// process picks RELEASED. An empty text refuses nothing, and the action goes on.
void TF_CotacaoCompraDetalheFechamento::checkClosingState(ClosingAction action) {
    plat::Query q;
    q.setDatabaseName(DATA_BASE);
    q.setSql(QString::fromUtf8(ClosingStateSql));
    q.paramByName(QStringLiteral("ano_processo")).setValue(processValue("ANO_PROCESSO"));
    q.paramByName(QStringLiteral("numero_processo")).setValue(processValue("NUMERO_PROCESSO"));
    q.open();
    auto text = [&q](const char *field) {
        return q.fieldByName(QString::fromLatin1(field)).asString();
    };
    const QStringList orders = text("ORDERS").split(QStringLiteral(", "), Qt::SkipEmptyParts);
    QStringList current = orders, shown = shownOrders();
    current.sort();
    shown.sort();
    // Sorting makes the comparison ignore the order of the tabs.
    const bool undone = q.isEmpty() || current != shown;
    const bool released = text("SITUACAO") == QLatin1String("E");
    QString refusal;
    if (undone)
        refusal = text("UNDONE");
    else if (action == ClosingAction::Undo)
        refusal = text("UNDO_REFUSAL");
    else if (released)
        refusal = text("RELEASED");
    if (refusal.isEmpty())
        return;
    if (undone || released) {
        // Not the orders nor the state this form opened on: only the undo
        // (or leaving) is left.
        btnEnviarParaAprovacao->setEnabled(false);
        B_AlteraServico->setEnabled(false);
    }
    // The tabs of orders gone go with them (not while an instalment of the
    // order shown is being posted).
    if (undone && action != ClosingAction::SaveInstalment) {
        setOrders(orders);
        {
            const QSignalBlocker blocker(tabOC);
            tabOC->setCurrentIndex(0);
        }
        // The tabs were rebuilt with signals blocked, so the first order is loaded here
        // explicitly.
        atualizaDados(0);
    }
    plat::showError(refusal);
    // The refusal is shown before the abort, so the user sees why the action stopped.
    plat::abort();
}

// The tab text is split as "year/number": "1234/56" gives year 1234 and number 56. A text that
// does not parse gives zeros, and the queries find no rows. Each query is closed before its
// parameters change.
void TF_CotacaoCompraDetalheFechamento::atualizaDados(int indice) {
    const QString chave = tabOC->tabText(indice);
    const QVariant year = chave.left(4).toInt();
    const QVariant numero = chave.mid(5).trimmed().toLongLong();
    Q_OrdemCompra->close();
    Q_OrdemCompra->paramByName(QStringLiteral("ano_ordem_compra")).setValue(year);
    Q_OrdemCompra->paramByName(QStringLiteral("numero_ordem_compra")).setValue(numero);
    Q_OrdemCompra->open();
    Q_Materiais->close();
    Q_Materiais->paramByName(QStringLiteral("numero_ordem_compra")).setValue(numero);
    Q_Materiais->paramByName(QStringLiteral("ano")).setValue(year);
    Q_Materiais->open();
    Q_CondicaoPagamento->close();
    Q_CondicaoPagamento->paramByName(QStringLiteral("ANO")).setValue(year);
    Q_CondicaoPagamento->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setValue(numero);
    Q_CondicaoPagamento->open();
}

// The first tab is selected with signals blocked and then loaded once. Sending and date changes
// are allowed only while pending.
void TF_CotacaoCompraDetalheFechamento::FormShow(QObject *sender) {
    TF_Single_Form5::FormShow(sender);
    {
        const QSignalBlocker bloqueio(tabOC);
        tabOC->setCurrentIndex(0);
    }
    atualizaDados(0);
    const QString situacao = processValue("SITUACAO_COMPRA").toString();
    const bool pendente = situacao == Pendente;
    btnEnviarParaAprovacao->setEnabled(pendente);
    B_AlteraServico->setEnabled(pendente);
    // Orders approved, sent or received can no longer be undone.
    btnDesfazerFechamento->setEnabled(pendente || situacao == LiberadoAprovacao);
}

void TF_CotacaoCompraDetalheFechamento::tabOCChange(QObject *) {
    atualizaDados(tabOC->currentIndex());
}

// Refuses on a changed state or on no instalments. Otherwise the condition form edits the current
// instalment, and posting it runs the checks below.
void TF_CotacaoCompraDetalheFechamento::B_AlteraServicoClick(QObject *) {
    checkClosingState(ClosingAction::OpenInstalment);
    if (!Q_CondicaoPagamento->isActive() || Q_CondicaoPagamento->isEmpty()) {
        plat::showInformation(
            QStringLiteral("Atenção! Não existem Parcelas cadastradas para a Condição de "
                           "Pagamento informada. Por favor, verifique!"));
        plat::abort();
    }
    F_CotacaoCompraDetalheFechamentoCondicao->AlteraRegistro(*Q_CondicaoPagamento);
}

void TF_CotacaoCompraDetalheFechamento::Q_CondicaoPagamentoBeforePost(plat::Query &q) {
    checkClosingState(ClosingAction::SaveInstalment);
    // Only the day counts. A due date whose day equals vDataOld skips every check and keeps its
    // time.
    const QDateTime isNew = q.fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDateTime();
    if (isNew.date() == vDataOld.date())
        return;
    if (isNew.isNull()) {
        plat::showWarning(QStringLiteral("Atenção! Informe a data de vencimento da parcela."));
        plat::abort();
    }

    // The due date the order's delivery and the payment form's days give.
    plat::Query expected;
    expected.setDatabaseName(DATA_BASE);
    expected.setSql(QStringLiteral(
        "SELECT PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(CODIGO_EMPRESA,"
        " DATA_EMISSAO + CAST(:dias_pagto AS INTEGER) + (PREVISAO_ENTREGA - DATA_EMISSAO))"
        " AS VENCIMENTO,"
        " PREVISAO_ENTREGA"
        " FROM DORVA_MAT.ORDEM_COMPRA"
        " WHERE ANO_ORDEM_COMPRA = :ano_ordem_compra"
        " AND NUMERO_ORDEM_COMPRA = :numero_ordem_compra"));
    expected.paramByName(QStringLiteral("dias_pagto"))
        .setValue(q.fieldByName(QStringLiteral("DIAS")).asInteger());
    expected.paramByName(QStringLiteral("ano_ordem_compra"))
        .setValue(Q_OrdemCompra->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value());
    expected.paramByName(QStringLiteral("numero_ordem_compra"))
        .setValue(Q_OrdemCompra->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value());
    expected.open();
    // Without a delivery date the expected due date would be null. Posting is refused instead.
    if (expected.isEmpty() || expected.fieldByName(QStringLiteral("PREVISAO_ENTREGA")).isNull()) {
        plat::showWarning(QStringLiteral("Atenção! A Ordem de Compra não tem Previsão de Entrega; "
                                         "o vencimento não pode ser conferido."));
        plat::abort();
    }
    const QDate previsto = expected.fieldByName(QStringLiteral("VENCIMENTO")).asDateTime().date();
    // The deviation counts in both directions: five days early or five days late both give 5.
    const qint64 desvio = std::llabs(previsto.daysTo(isNew.date()));

    // 'D' reads the tolerance as days; any other type reads it as a percentage of the average
    // instalment days. For example, a tolerance of 10 with MEDIA 45 allows 4.5 days, and a
    // deviation of 5 is refused. A null tolerance allows no deviation at all.
    const bool inDays =
        parameterValue("TIPO_TOLERANCIA_PRAZO_PAGTO").toString() == QLatin1String("D");
    const QVariant tolerancia = parameterValue("VALOR_TOLERANCIA_PRAZO_PAGTO");
    const double valor = tolerancia.isNull() ? 0.0 : tolerancia.toDouble();
    const double media = q.fieldByName(QStringLiteral("MEDIA")).asFloat();
    const double allowed = inDays ? valor : valor * media / 100.0;
    if (double(desvio) > allowed) {
        plat::showWarning(QStringLiteral("Atenção! O prazo médio dos vencimentos ultrapassou o "
                                         "limite de dias de tolerância parametrizado (") +
                          plat::DisplayFormat::numberText(valor) +
                          (inDays ? QStringLiteral(" dias) nos parâmetros de Compra.")
                                  : QStringLiteral(" %) nos parâmetros de Compra.")));
        plat::abort();
    }

    // The accepted date is stored as the server's extension routine gives it for the process's
    // company. That company may differ from the order's company used for the expected date.
    plat::Query prorrogado;
    prorrogado.setDatabaseName(DATA_BASE);
    prorrogado.setSql(QStringLiteral(
        "SELECT PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:codigo_empresa, :data) AS VENCIMENTO"
        " FROM DUAL"));
    prorrogado.paramByName(QStringLiteral("codigo_empresa"))
        .setValue(processValue("CODIGO_EMPRESA"));
    prorrogado.paramByName(QStringLiteral("data")).setValue(isNew);
    prorrogado.open();
    q.fieldByName(QStringLiteral("DATA_VENCIMENTO"))
        .setValue(prorrogado.fieldByName(QStringLiteral("VENCIMENTO")).value());
}

// The cached change goes to the server through ModificaParcelaSql, and the cache is then cleared.
void TF_CotacaoCompraDetalheFechamento::Q_CondicaoPagamentoAfterPost(plat::Query &q) {
    q.applyUpdates();
    q.commitUpdates();
}

// Sending needs confirmation first, then an unchanged state, then complete supplier payment data
// when that parameter is 1. Every order's instalments must also add up to its total.
void TF_CotacaoCompraDetalheFechamento::btnEnviarParaAprovacaoClick(QObject *) {
    if (!plat::confirm(QStringLiteral("Todas as Ordens de Compra relacionadas a esse processo "
                                      "serão enviados para aprovação! Confirma?")))
        return;
    checkClosingState(ClosingAction::Send);
    const QVariant year = processValue("ANO_PROCESSO");
    const QVariant numero = processValue("NUMERO_PROCESSO");

    if (parameterValue("ATIVA_VALIDACAO_PAGAMENTO_OC").toInt() == 1) {
        plat::Query &p = *Qr_ExistePendenciaFormaPagamento;
        p.close();
        p.paramByName(QStringLiteral("ano_processo")).setValue(year);
        p.paramByName(QStringLiteral("numero_processo")).setValue(numero);
        p.open();
        if (!p.isEmpty()) {
            auto dialogo = plat::makeForm<TF_CotacaoCompraDetalheFechamentoDadosBancarios>(
                &plat::Application::instance());
            QStringList ordens, suppliers;
            for (p.first(); !p.eof(); p.next()) {
                ordens << p.fieldByName(QStringLiteral("ORDEM_COMPRA")).asString();
                suppliers << p.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).asString();
            }
            dialogo->setOrders(ordens);
            const QString separador = QStringLiteral(" ,");
            const QString keys = ordens.join(separador);
            const QString codes = suppliers.join(separador);
            if (ordens.size() == 1)
                plat::showWarning(
                    QStringLiteral("Não foi possível Enviar a Ordem de Compra para Aprovação "
                                   "porque o Fornecedor ") +
                    codes +
                    QStringLiteral(" está com a Preferência de Pagamento e Dados Bancários "
                                   "incompletos! Por favor preencha essas informações para "
                                   "prosseguir!"));
            else
                plat::showWarning(QStringLiteral("Não foi possível Enviar as Ordens de Compra ") +
                                  keys + QStringLiteral(" para aprovação porque os Fornecedores ") +
                                  codes +
                                  QStringLiteral(" estão com a Preferência de Pagamento e Dados "
                                                 "Bancários incompletos! Por favor preencha "
                                                 "essas informações para prosseguir!"));
            // The pending query is read again after the dialog closes, even on an exception. The
            // check right after it sees whatever the user filled in.
            struct Reabre {
                plat::Query &p;
                ~Reabre() {
                    p.close();
                    p.open();
                }
            } reabre{p};
            dialogo->showModal();
        }
        // Orders whose data is still pending after the dialog stop the send.
        if (!p.isEmpty())
            plat::abort();
    }

    // Each order is loaded in turn without moving the tab. Only a failing order's tab is selected,
    // with signals blocked, so the bar matches the data shown with the warning.
    for (int aba = 0; aba < tabOC->count(); ++aba) {
        atualizaDados(aba);
        plat::Query &v = *Q_ValidaTotalOC;
        v.close();
        const plat::Query &parcelas = *Q_CondicaoPagamento;
        // The first instalment supplies the process and supplier whose instalments are summed.
        auto primeira = [&parcelas](const char *field) {
            return TF_CotacaoCompraDetalhe::currentValue(&parcelas, QString::fromLatin1(field));
        };
        Q_CondicaoPagamento->first();
        v.paramByName(QStringLiteral("NUMERO_PROCESSO")).setValue(primeira("NUMERO_PROCESSO"));
        v.paramByName(QStringLiteral("ANO_PROCESSO")).setValue(primeira("ANO_PROCESSO"));
        v.paramByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(primeira("CODIGO_FORNECEDOR"));
        v.open();
        const plat::Field &soma = v.fieldByName(QStringLiteral("TOTAL"));
        const plat::Field &total = Q_OrdemCompra->fieldByName(QStringLiteral("TOTAL_ORDEM"));
        // Compared in cents: 1060.004 and 1059.996 both round to 106000. A null sum or total
        // fails.
        const bool check =
            !soma.isNull() && !total.isNull() &&
            std::llround(soma.asFloat() * 100) == std::llround(total.asFloat() * 100);
        if (!check) {
            {
                const QSignalBlocker bloqueio(tabOC);
                tabOC->setCurrentIndex(aba);
            }
            plat::showWarning(
                QStringLiteral("Atenção! Ordem de Compra (") +
                Q_OrdemCompra->fieldByName(QStringLiteral("OC")).asString() +
                QStringLiteral("), não confere os valores das parcelas com os valores da compra, "
                               "total das parcelas (") +
                amountText(soma) + QStringLiteral("), total da compra (") + amountText(total) +
                QStringLiteral(")."));
            plat::abort();
        }
    }

    // The release runs on the server before the local status is set, and the form closes.
    executa(QStringLiteral("PKG_COTACAO_COMPRA.LIBERAR_ORDEM_COMPRA"), year, numero);
    setStatus(LiberadoAprovacao);
    close();
}

void TF_CotacaoCompraDetalheFechamento::btnDesfazerFechamentoClick(QObject *) {
    if (!plat::confirm(QStringLiteral("Este processo, cancelará as ordens de compra que foram "
                                      "liberadas para aprovação, deseja continuar ?")))
        return;
    // The server's undo refusal decides here, not the released state.
    checkClosingState(ClosingAction::Undo);
    TF_CotacaoCompraDetalhe *d = sheetForm();
    const QVariant year = processValue("ANO_PROCESSO");
    const QVariant numero = processValue("NUMERO_PROCESSO");
    {
        // Inside the caller's transaction when one is open, committed here
        // either way; a failure rolls the whole of it back.
        plat::TransactionScope transacao(TF_CotacaoCompraDetalhe::sheetDatabase(),
                                         plat::TransactionPolicy::JoinAndCommit);
        // The items are reread inside the same transaction, so the sheet shows them without the
        // deleted orders.
        executa(QStringLiteral("PKG_COTACAO_COMPRA.EXCLUIR_ORDEM_COMPRA"), year, numero);
        if (d && d->Q_Material->isActive()) {
            d->Q_Material->close();
            d->Q_Material->open();
        }
        transacao.commit();
    }

    // The orders shown, which the server held when the undo was checked.
    const QStringList undoneOrders = shownOrders();
    // The sheet's own query lists the orders the server holds after the commit.
    plat::Query *ordens = d ? d->Q_ExisteOrdemCompra : nullptr;
    QStringList restantes;
    if (ordens) {
        ordens->close();
        ordens->paramByName(QStringLiteral("ano_processo")).setValue(year);
        ordens->paramByName(QStringLiteral("numero_processo")).setValue(numero);
        ordens->open();
        for (ordens->first(); !ordens->eof(); ordens->next())
            restantes << ordens->fieldByName(QStringLiteral("ORDEM_COMPRA")).asString();
        ordens->first();
    }
    if (!restantes.isEmpty()) {
        // Closed again by another session since the undo committed.
        setOrders(restantes);
        atualizaDados(0);
        plat::showError(TF_CotacaoCompraDetalhe::purchaseClosedMessage());
        return;
    }

    // The audit entry names the process and the orders the undo removed, joined by "; ".
    QString log = QStringLiteral("Reaberto a cotaçao do Processo de Compra: ") +
                  processValue("PROCESSO_COMPRA").toString() + QStringLiteral(".") + QChar(13) +
                  QStringLiteral("Excluída as ordens de compra: ") +
                  undoneOrders.join(QStringLiteral("; "));
    GravaLogAuditoria(log, QStringLiteral("UPDATE"), QStringLiteral("F_CotacaoCompraDetalhe"));

    // The sheet goes back to its open state. Each participant's buttons are enabled and its
    // end-quotation button disabled; components not found are skipped.
    if (d) {
        d->lbOrdemCompra->hide();
        d->DBTxtOrdemCompra->hide();
        const int participantes = d->TotalFornecedores(true);
        for (int n = 1; n <= participantes; ++n) {
            if (auto *painel = qobject_cast<QWidget *>(d->BuscaComponenteFornecedor(
                    QStringLiteral("PanelFornecedorBotoes_") + QString::number(n))))
                painel->setEnabled(true);
            if (auto *encerra = qobject_cast<QWidget *>(d->BuscaComponenteFornecedor(
                    QStringLiteral("btnEncerrarCotacao_") + QString::number(n))))
                encerra->setEnabled(false);
        }
        // The closing caption goes back on the sheet's button, and the winner button is enabled
        // again.
        d->b_FecharCotacao->setCaption(QStringLiteral("&Fechar Compra"));
        d->b_vencedor->setEnabled(true);
    }
    // The status goes back to pending only after every screen change, and the form closes.
    setStatus(Pendente);
    close();
}
