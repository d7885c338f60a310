/*
 * Builds and feeds the purchase-order report, with one group per order (ORDEM_COMPRA). The group
 * header carries the company and supplier and hosts an instalments sub-report, whose footer holds
 * the observation, delivery place and item titles. Each approved item gets a detail row with its
 * requisitions as a sub-report, and the group footer has conditions, totals and approval. The
 * constructor lays out every band once. openOrders binds and opens the selection and the per-order
 * reads in pipelined round trips, storing them in m_reads, where the band handlers later find each
 * order's queries by its text.
 */
#include "PurchaseOrderReport.h"

#include "U_CotacaoCompraDetalhe.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "data/Database.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "dialect/Dialect.h"
#include "lang/LangDispatcher.h"
#include "reports/Report.h"
#include "reports/ReportSubDetail.h"
#include "reports/TextMeasurer.h"

#include <QFont>
#include <QHash>
#include <algorithm>
#include <initializer_list>

namespace {

// The selected orders' approved items. Texts are joined with CONCAT, which
// reads a missing piece as empty, as the product's database does with
// "||": a supplier without a fax still shows its phone. The order's totals
// are window sums over its rows, so only the printed orders' items are
// added up; the optional single values (payment term, delivery city,
// buyer, the company's parameters) are looked up beside the join, which
// keeps it quick to plan.
const char *const ReportOrdersSql =
    R"SQL(SELECT O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA ORDEM_COMPRA,
       O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.ANO_PROCESSO, O.NUMERO_PROCESSO,
       O.CODIGO_FORNECEDOR, O.CODIGO_EMPRESA, I.CODIGO_MATERIAL,
       O.ANO_PROCESSO || '/' || O.NUMERO_PROCESSO PROCESSO,
       COALESCE(SUBSTR(DORVA_MAT.F_CONDICAO_PAGAMENTO(O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA), 1, 400),
           (SELECT CPC.DESCRICAO FROM DORVA_MAT.CONDICAO_PAGAMENTO_COMPRA CPC
             WHERE CPC.ID_CONDICAO_PAGAMENTO_COMPRA = CCF.ID_CONDICAO_PAGAMENTO_COMPRA))
           CONDICAO_PAGAMENTO,
       O.DATA_EMISSAO, O.FRETE, O.OBSERVACAO, O.DATA_APROVADO, O.VALOR_TOTAL, O.ENVIADA,
       O.IPI TOTAL_IPI, O.VALOR_DESCONTOS VALOR_DESCONTO, O.VALOR_ACRESCIMOS VALOR_ACRESCIMO,
       SUM(TRUNC(I.VALOR_TOTAL, 2)) OVER PEDIDO TOTAL_ITEM,
       SUM(I.QUANTIDADE * I.VALOR_UNITARIO * I.PERCENTUAL_ICMS / 100) OVER PEDIDO TOTAL_ICMS,
       SUM(ROUND(COALESCE(I.VALOR_ICMS_ST, 0), 2)) OVER PEDIDO TOTAL_ST,
       SUM(TRUNC(I.VALOR_TOTAL, 2)) OVER PEDIDO + O.IPI
           + SUM(ROUND(COALESCE(I.VALOR_ICMS_ST, 0), 2)) OVER PEDIDO + O.FRETE - O.VALOR_DESCONTOS
           + O.VALOR_ACRESCIMOS
           + SUM(I.QUANTIDADE * I.VALOR_UNITARIO * I.PERCENTUAL_ICMS / 100) OVER PEDIDO
           VALOR_TOTAL_ORDEM,
       I.QUANTIDADE, I.CODIGO_UNIDADE_MEDIDA UNIDADE_MEDIDA, I.MARCA, I.VALOR_UNITARIO,
       I.PERCENTUAL_ICMS, I.PERCENTUAL_IPI, I.VALOR_ICMS_ST, I.APROVADO,
       COALESCE(DORVA_MAT.NOME_MATERIAL(I.CODIGO_MATERIAL, O.CODIGO_FORNECEDOR), M.NOME) MATERIAL,
       I.VALOR_TOTAL + ROUND(I.QUANTIDADE * I.VALOR_UNITARIO * I.PERCENTUAL_ICMS / 100, 2)
           + ROUND(I.QUANTIDADE * I.VALOR_UNITARIO * I.PERCENTUAL_IPI / 100, 2)
           + COALESCE(I.VALOR_ICMS_ST, 0) VALOR,
       CONCAT(F.CODIGO_FORNECEDOR, ' - ', F.RAZAO_SOCIAL) FORNECEDOR,
       F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR,
       CONCAT(F.ENDERECO, ' ', F.NUMERO) FOR_ENDERECO,
       REPLACE(REPLACE(REPLACE(F.CGC, '.', ''), '/', ''), '-', '') FOR_CGC,
       REPLACE(REPLACE(REPLACE(F.INSCRICAO_ESTADUAL, '.', ''), '/', ''), '-', '') FOR_INSCRICAO_ESTADUAL,
       F.CIDADE FOR_CIDADE, F.CEP FOR_CEP, F.FONE FOR_FONE, F.FAX FOR_FAX,
       F.E_MAIL E_MAIL_FORNECEDOR, F.NOME_VENDEDOR, '' VENDEDOR_NOVO,
       E.RAZAO_SOCIAL EMPRESA, E.NOME_FANTASIA EMP_FANTASIA,
       CONCAT(E.ENDERECO, ' ', E.NUMERO) EMP_ENDERECO,
       CONCAT(E.CEP, '   ', E.CIDADE, ' - ', E.UF) EMP_MUNICIPIO,
       CONCAT(E.FONE, '  /  ', E.FAX) EMP_FONE_FAX,
       REPLACE(REPLACE(REPLACE(E.CGC, '.', ''), '/', ''), '-', '') EMP_CNPJ,
       REPLACE(REPLACE(REPLACE(E.INSCRICAO_ESTADUAL, '.', ''), '/', ''), '-', '') EMP_IE,
       CONCAT(ROUND(CAST(O.PREVISAO_ENTREGA AS pg_catalog.date)
                    - CAST(CASE NVL((SELECT PM.METODO_CALC_PRAZO_ENTREGA_OC
                                       FROM DORVA_MAT.PARAMETRO_MATERIAIS PM
                                      WHERE PM.CODIGO_EMPRESA = O.CODIGO_EMPRESA), 'E')
                                WHEN 'A' THEN NVL(O.DATA_APROVADO, O.DATA_EMISSAO)
                                WHEN 'V' THEN %1
                                ELSE O.DATA_EMISSAO END AS pg_catalog.date)),
              ' Dia(s) (', TO_CHAR(O.PREVISAO_ENTREGA, 'DD/MM/YYYY'), ')') PREVISAO,
       CASE O.TIPO_FRETE WHEN 'C' THEN 'CIF' WHEN 'F' THEN 'FOB' WHEN 'R' THEN 'A Retirar'
            ELSE '' END TIPO_FRETE,
       L.DESCRICAO_LOCAL, L.ENDERECO ENDERECO_ENTREGA, L.BAIRRO BAIRRO_ENTREGA, L.CEP CEP_ENTREGA,
       (SELECT CI.DESCRICAO FROM DORVA_FIN.CIDADE CI WHERE CI.CODIGO_CIDADE = L.CODIGO_CIDADE)
           CIDADE_ENTREGA,
       (SELECT CI.UF FROM DORVA_FIN.CIDADE CI WHERE CI.CODIGO_CIDADE = L.CODIGO_CIDADE) UF_ENTREGA,
       N.DESCRICAO DESCRICAO_MOEDA, N.CIFRA CIFRA_MOEDA,
       (SELECT EN.NOME FROM DORVA_RH.FUNCIONARIO FU
          JOIN DORVA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = FU.ID_ENTIDADE
         WHERE FU.USERNAME = O.USUARIO_CRIACAO) FANTASIA,
       M.CODIGO_GRUPO, M.CODIGO_FAMILIA, '' LOCAL_PAGAMENTO,
       COALESCE((SELECT WM_CONCAT(CONCAT(FA.NOME, ' (', H.USERNAME, ') - ',
                                    TO_CHAR(O.DATA_APROVADO, 'DD/MM/YYYY HH24:MI'))
                             ORDER BY H.DATA, H.ID_HISTORICO_WORKFLOW)
              FROM DORVA_GER.HISTORICO_WORKFLOW H
              JOIN DORVA_RH.FUNCIONARIO FA ON TRIM(FA.USERNAME) = TRIM(H.USERNAME)
             WHERE H.ID_TABELA_BASE = 2 AND H.RESPOSTA = 'A'
               AND H.CHAVE = O.SEQUENCIAL_ORDEM_COMPRA),
           (SELECT FB.NOME
              FROM DORVA_MAT.APROVACAO_ORDEM_COMPRA A
              JOIN DORVA_RH.FUNCIONARIO FB ON TRIM(FB.USERNAME) = TRIM(A.NOME_USUARIO)
             WHERE A.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA
               AND A.NUMERO_ORDEM_COMPRA = O.SEQUENCIAL_ORDEM_COMPRA
             ORDER BY A.DATA DESC LIMIT 1)) USUARIO_APROVACAO,
       (SELECT PM.IMPRIME_PRAZO_PGTO_OC FROM DORVA_MAT.PARAMETRO_MATERIAIS PM
         WHERE PM.CODIGO_EMPRESA = O.CODIGO_EMPRESA) IMPRIME_PRAZO_PGTO_OC
  FROM DORVA_MAT.ORDEM_COMPRA O
  JOIN DORVA_MAT.ITEM_COMPRA I
    ON I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA
   AND I.APROVADO = 1
  JOIN DORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR
  JOIN DORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
  JOIN DORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = O.CODIGO_EMPRESA
  JOIN DORVA_MAT.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = O.SEQUENCIAL_LOCAL_ENTREGA
  JOIN DORVA_FIN.INDICE N ON N.CODIGO_INDICE = O.CODIGO_INDICE
  JOIN DORVA_MAT.COTACAO_COMPRA C
    ON C.ANO_PROCESSO = O.ANO_PROCESSO AND C.NUMERO_PROCESSO = O.NUMERO_PROCESSO
  JOIN DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CCF
    ON CCF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA AND CCF.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR
 WHERE O.ANO_ORDEM_COMPRA = COALESCE(CAST(:ano AS NUMERIC), O.ANO_ORDEM_COMPRA)
   AND O.ANO_PROCESSO = :ano_processo
   AND O.NUMERO_PROCESSO = :numero_processo
   AND O.NUMERO_ORDEM_COMPRA IN (SELECT CI2.NUMERO FROM DORVA.CLAUSULA_IN CI2
                                  WHERE CI2.CHAVE = :chave
                                    AND CI2.NUMERO = %2)
 WINDOW PEDIDO AS (PARTITION BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA)
 ORDER BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, I.CODIGO_MATERIAL)SQL";

// The requisitions an order's items buy, by material: one statement for
// the whole order, each item listing the rows of its material. The account shown:
// with the unified chart of accounts and a stock requisition of the
// material in the order, the ledger account of the material's group (or
// of its group's accounts of the company, a branch of it or none);
// otherwise the commitment.
const char *const ReportRequisitionsSql =
    R"SQL(SELECT /*PRG# 7410*/ I.CODIGO_MATERIAL,
       S.ANO_SOLICITACAO || ' / ' || S.NUMERO_SOLICITACAO SOLICITACAO,
       S.QUANTIDADE, CONCAT(S.CODIGO_OBJETO_CUSTO, ' - ', OC.DESCRICAO) OBJETO,
       CASE WHEN CFG.PLANO_CONTAS_UNIFICADO = 1
                 AND EXISTS (SELECT 1 FROM DORVA_MAT.SOLICITACAO_COMPRA S2
                              WHERE S2.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA AND S2.TIPO = 1)
            THEN (SELECT CONCAT(CC.CONTA, ' - ', CC.DESCRICAO)
                    FROM (SELECT G.CONTA_CONTABIL CODIGO_CONTA_CONTABIL
                            FROM DORVA_MAT.GRUPO G
                           WHERE COALESCE(CFG.UTILIZA_GRUPO_CONTAS, 0) = 0
                             AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA
                             AND G.CODIGO_GRUPO = M.CODIGO_GRUPO
                          UNION ALL
                          SELECT GC.CONTA_ESTOQUE
                            FROM DORVA_MAT.GRUPO_CONTA_CONTABIL GC
                           WHERE CFG.UTILIZA_GRUPO_CONTAS = 1
                             AND GC.CODIGO_FAMILIA = M.CODIGO_FAMILIA
                             AND GC.CODIGO_GRUPO = M.CODIGO_GRUPO
                             AND (GC.CODIGO_EMPRESA = S.CODIGO_EMPRESA
                                  OR GC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA
                                                             FROM DORVA_FIS.FILIAL FI
                                                            WHERE FI.CODIGO_EMPRESA_FILIAL = S.CODIGO_EMPRESA)
                                  OR GC.CODIGO_EMPRESA IS NULL)) X
                    JOIN DORVA_FIS.CONTA_CONTABIL CC
                      ON CC.CODIGO_CONTA_CONTABIL = X.CODIGO_CONTA_CONTABIL
                   LIMIT 1)
            ELSE CONCAT(EM.CODIGO_EMPENHO, ' - ', EM.DESCRICAO) END EMPENHO,
       S.OBSERVACAO, FS.NOME NOME_SOLICITANTE, S.AUTORIZANTE, S.CODIGO_USUARIO,
       CASE WHEN S.AUTORIZANTE <> S.CODIGO_USUARIO THEN S.AUTORIZANTE ELSE '' END APROV_ELETRONICAMENTE_POR
  FROM DORVA_MAT.ITEM_COMPRA I
  JOIN DORVA_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA
  JOIN DORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = S.CODIGO_MATERIAL
  CROSS JOIN DORVA.CONFIG_DORVA CFG
  LEFT JOIN DORVA_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = S.CODIGO_OBJETO_CUSTO
  LEFT JOIN DORVA_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = S.CODIGO_EMPENHO
  LEFT JOIN DORVA_RH.FUNCIONARIO FS ON FS.CODIGO_FUNCIONARIO = S.CODIGO_FUNCIONARIO
 WHERE I.ANO_ORDEM_COMPRA = :ano_ordem_compra
   AND I.NUMERO_ORDEM_COMPRA = :numero_ordem_compra
 ORDER BY I.CODIGO_MATERIAL, S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO)SQL";

// The configuration the report follows, read in one statement.
const char *const ReportSettingsSql =
    R"SQL(SELECT CODIGO_PAIS_EMPRESA, MASCARA_CNPJ, PLANO_CONTAS_UNIFICADO FROM DORVA.CONFIG_DORVA)SQL";

// The instalments belong to the process and supplier rather than to one order, listed in ascending
// days so the nearest due comes first.
const char *const ReportInstalmentsSql = R"SQL(SELECT F.DIAS, P.DATA_VENCIMENTO, P.VALOR_PARCELA
  FROM DORVA_MAT.PAGAMENTO_COMPRA P
  JOIN DORVA_MAT.FORMA_PAGAMENTO F ON F.CODIGO_FORMA_PAGAMENTO = P.CODIGO_FORMA_PAGAMENTO
 WHERE P.ANO_PROCESSO = :ano_processo
   AND P.NUMERO_PROCESSO = :numero_processo
   AND P.CODIGO_FORNECEDOR = :codigo_fornecedor
 ORDER BY F.DIAS)SQL";

// The company's conditions tied to a special approval that prints them,
// of the family and group of a material the order buys.
const char *const ReportSpecialConditionsSql =
    R"SQL(SELECT DISTINCT SUBSTR(CONCAT(CC.CODIGO_CONDICAO_COMPRA, ' - ', CC.DESCRICAO), 1, 255) TEXTO
  FROM DORVA_MAT.CONDICOES_COMPRA CC
  JOIN DORVA_MAT.ALCADA_ESPECIAL AE
    ON AE.ID_ALCADA_ESPECIAL = CC.ID_ALCADA_ESPECIAL AND AE.CODIGO_EMPRESA = CC.CODIGO_EMPRESA
 WHERE CC.CODIGO_EMPRESA = :empresa
   AND AE.IMPRIME_CONDICOES = 1
   AND EXISTS (SELECT 1 FROM DORVA_MAT.ITEM_COMPRA I
                 JOIN DORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
                WHERE I.ANO_ORDEM_COMPRA = :ano AND I.NUMERO_ORDEM_COMPRA = :numero
                  AND M.CODIGO_FAMILIA = AE.CODIGO_FAMILIA AND M.CODIGO_GRUPO = AE.CODIGO_GRUPO)
 ORDER BY 1)SQL";

// The company's general conditions, when its approval settings print them.
const char *const ReportGeneralConditionsSql =
    R"SQL(SELECT DISTINCT SUBSTR(CONCAT(CC.CODIGO_CONDICAO_COMPRA, ' - ', CC.DESCRICAO), 1, 255) TEXTO
  FROM DORVA_MAT.CONDICOES_COMPRA CC
 WHERE CC.CODIGO_EMPRESA = :empresa
   AND CC.ID_ALCADA_ESPECIAL IS NULL
   AND EXISTS (SELECT 1 FROM DORVA_MAT.ALCADA A
                WHERE A.CODIGO_EMPRESA = CC.CODIGO_EMPRESA AND A.IMPRIME = 1)
 ORDER BY 1)SQL";

// The negative section repeats the pattern with a leading minus, so negatives print as -1.234,50
// rather than in parentheses.
const QString ReportAmountFormat = QStringLiteral("#,0.00;-#,0.00");
// Unit prices keep five decimals, matching the unit-price column's widest figure, 9.999.999,99999.
const QString ReportUnitPriceFormat = QStringLiteral("#,0.00000;-#,0.00000");
const QString ReportPercentFormat = QStringLiteral("#,0.00");
// Only the part before the first ';' is used: its twelve zeros are the digit places maskedText
// fills, so a registration needs exactly twelve digits to be shaped.
const QString ReportStateRegistrationMask = QStringLiteral("000.000.000.000;0;");
// One text row's height in millimetres, the unit of every position here; inch-based figures are
// converted with 25.4.
constexpr double ReportLineHeight = 4.2;
// The right-hand border of the supply conditions: from 0.1667 in below the
// footer's top, just left of the totals.
constexpr double ConditionsBorderTop = 0.1667 * 25.4;
// The border stands at x 137, between the conditions memo (0 to 135) and the totals captions
// starting at 142.
constexpr double ConditionsBorderX = 137;
// Brazil's state registration and postal code, which the Spanish and
// English pages leave out: the supplier's "I.E.:" and "Cep:" with their
// values, and the company's registration with its "/".
const char *const BrazilianRegistrationItems[] = {"L_ForIe",   "ppForIe",      "L_ForCep",
                                                  "DB_ForCep", "L_EmpIeBarra", "ppEmpIe"};

// The query is owned by owner and freed with it, set on DATA_BASE with its SQL and left closed;
// the object name is how the report refers to it.
plat::Query *newReportQuery(QObject *owner, const char *name, const QString &sql) {
    auto *q = new plat::Query(owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setDatabaseName(DATA_BASE);
    q->setSql(sql);
    return q;
}

// Bold at the default size unless a positive point size is given.
QFont reportBold(double points = 0) {
    QFont font;
    font.setBold(true);
    if (points > 0)
        font.setPointSizeF(points);
    return font;
}

QFont reportSmall() {
    QFont font;
    font.setPointSizeF(7.5);
    return font;
}

// A caption and, right of it, its field.
plat::ReportElement &reportCaptioned(plat::ReportBand &band, const char *name, double x, double y,
                                     double captionWidth, const QString &caption, const char *field,
                                     double fieldWidth) {
    // Caption and field share the name after their L_ and DB_ prefixes; fitReportCaptions relies
    // on this pairing to find the field it must move.
    band.addLabel(QStringLiteral("L_") + QLatin1String(name),
                  QRectF(x, y, captionWidth, ReportLineHeight), caption)
        .font = reportBold();
    return band.addDataText(QStringLiteral("DB_") + QLatin1String(name),
                            QRectF(x + captionWidth, y, fieldWidth, ReportLineHeight),
                            QLatin1String(field));
}

// Widens each caption of the band ("L_" + name) to its text and moves its
// field ("DB_" + name, or the one partners names) right by as much, so no
// caption is cut in whatever font it prints.
void fitReportCaptions(plat::ReportBand &band, const QHash<QString, QString> &partners) {
    // Only labels named L_ are widened; the item titles (L_Item…) keep their column boxes so the
    // columns stay aligned with the values.
    for (const auto &owned : band.elements()) {
        plat::ReportElement &caption = *owned;
        if (caption.kind() != plat::ReportElement::Kind::Label ||
            !caption.name().startsWith(QLatin1String("L_")) ||
            caption.name().startsWith(QLatin1String("L_Item")))
            continue;
        // The measured text plus 0.8 of slack, minus the box: a caption measuring 25 in a 24-wide
        // box grows by 1.8, and one that already fits is left unchanged.
        const double grow = plat::TextMeasurer::textWidth(caption.text, caption.font) + 0.8 -
                            caption.geometry.width();
        if (grow <= 0)
            continue;
        caption.geometry.setWidth(caption.geometry.width() + grow);
        // The partner defaults to DB_ plus the caption's name after L_; the map covers fields
        // named otherwise, such as L_ForCgc with ppForCgc.
        const QString partner =
            partners.value(caption.name(), QStringLiteral("DB_") + caption.name().mid(2));
        // The field's left edge moves right by the growth but stops 5 short of its right edge, so
        // it keeps some width; a partner not in the band is left alone.
        if (plat::ReportElement *field = band.element(partner))
            field->geometry.setLeft(
                std::min(field->geometry.left() + grow, field->geometry.right() - 5));
    }
}

// Hangs the named elements of the band below anchor: they move down as
// far as the anchor grew and moved, so a text that wraps takes the rows
// under it along.
void hangBelow(plat::ReportBand &band, const char *anchor,
               std::initializer_list<const char *> names) {
    plat::ReportElement *above = band.element(QLatin1String(anchor));
    // Both the anchor and every named element must exist in the band; each named element's shift
    // follows the anchor.
    for (const char *name : names)
        band.element(QLatin1String(name))->shiftRelativeTo = above;
}

// The named texts of the band wrap in their boxes and grow downwards.
void wrapTexts(plat::ReportBand &band, std::initializer_list<const char *> names) {
    for (const char *name : names)
        band.element(QLatin1String(name))->wordWrap = true;
}

// A captioned field of a band: its name, caption, field, place and the
// widths of caption and field.
struct ReportCaptionedField {
    const char *name, *caption, *field;
    // cw and fw are the caption's and the field's widths; the field starts at x + cw.
    double x, y, cw, fw;
};

// The item columns, side by side across the page, with the field each
// shows under its title. Each figure prints whole in the largest size its
// column holds it, down to FigureFloor; the columns are as wide as the
// largest figures an order reaches need at that size (a unit price of
// 9.999.999,99999, a quantity of 999999,9999, a tax of 99.999,99 %, an
// ST of 99.999.999,99, an item's total of 999.999.999,99), the product's
// name, which wraps, taking what is left. The unit shrinks as a figure
// does; the brand and the product wrap.
struct ItemColumn {
    // A null field marks the sequence column, printed from m_itemCount rather than from a dataset
    // field.
    const char *title, *field;
    double x, w;
    // Text shrinks down to FigureFloor but stays left-aligned, Wrapped wraps and never shrinks,
    // and Figure shrinks and aligns right.
    enum Kind { Text, Wrapped, Figure } kind;
    // Display format for the figures that have one; the quantity prints with none.
    const QString *format = nullptr;
};
// The smallest point size any shrinking text is allowed to reach.
constexpr double FigureFloor = 6;
// Each x is the sum of the widths before it: 0, then 0 + 7.5 = 7.5, 7.5 + 16 = 23.5, and so on, up
// to 177 + 20.3 = 197.3. That final edge is the full width the page's lines and strips use.
const ItemColumn ItemColumns[] = {
    {"SEQ.", nullptr, 0, 7.5, ItemColumn::Text},
    {"QTDE", "QUANTIDADE", 7.5, 16, ItemColumn::Figure},
    {"UND", "UNIDADE_MEDIDA", 23.5, 10, ItemColumn::Text},
    {"COD. INTERNO", "CODIGO_MATERIAL", 33.5, 20, ItemColumn::Text},
    {"MARCA", "MARCA", 53.5, 19, ItemColumn::Wrapped},
    {"PRODUTO", "MATERIAL", 72.5, 40.5, ItemColumn::Wrapped},
    {"VALOR UNITÁRIO", "VALOR_UNITARIO", 113, 23, ItemColumn::Figure, &ReportUnitPriceFormat},
    {"ICMS", "PERCENTUAL_ICMS", 136, 12, ItemColumn::Figure, &ReportPercentFormat},
    {"IPI", "PERCENTUAL_IPI", 148, 12, ItemColumn::Figure, &ReportPercentFormat},
    {"ST", "VALOR_ICMS_ST", 160, 17, ItemColumn::Figure, &ReportAmountFormat},
    {"TOTAL", "VALOR", 177, 20.3, ItemColumn::Figure, &ReportAmountFormat}};

// A column's box for its title and values: half a millimetre inside the
// edges it shares with its neighbours, so two figures never touch.
QRectF itemBox(const ItemColumn &c, double y, double height) {
    // First and last are found by address within ItemColumns, so c must be an element of that
    // array. QTDE, at 7.5 and 16 wide, gets the box from 8 to 23; SEQ keeps its left edge at 0 and
    // TOTAL its right edge at 197.3.
    const bool first = &c == std::begin(ItemColumns), last = &c == std::end(ItemColumns) - 1;
    const double left = c.x + (first ? 0 : 0.5), right = c.x + c.w - (last ? 0 : 0.5);
    return QRectF(left, y, right - left, height);
}

bool isFigure(const ItemColumn &c) {
    return c.kind == ItemColumn::Figure;
}

// The titles of the item columns on a grey strip, at y in the band, each
// named prefix and its column's number; they move down with
// shiftRelativeTo when given.
void addItemTitles(plat::ReportBand &band, const QString &prefix, double y,
                   plat::ReportElement *shiftRelativeTo) {
    // An unbordered strip 5 high across the full width, which moves with the titles when they
    // shift.
    plat::ReportElement &strip =
        band.addRect(prefix + QStringLiteral("Strip"), QRectF(0, y, 197.3, 5));
    strip.fill = QColor(225, 225, 225);
    strip.penWidth = 0;
    strip.shiftRelativeTo = shiftRelativeTo;
    // Titles are named prefix plus 1 to 11 in column order, e.g. L_Item1 for SEQ;
    // fitReportCaptions skips the L_Item ones.
    int n = 0;
    for (const ItemColumn &c : ItemColumns) {
        plat::ReportElement &e = band.addLabel(prefix + QString::number(++n), itemBox(c, y, 5),
                                               QString::fromUtf8(c.title));
        e.font = reportBold(6.5);
        // Titles align like the values beneath them: right over figures, left over texts.
        e.alignment = (isFigure(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        e.shiftRelativeTo = shiftRelativeTo;
    }
}

} // namespace

// What the bands of the orders read besides their rows.
struct PurchaseOrderReport::OrderReads {
    // Owns every query of one openOrders. The hashes below point into this vector, so they are
    // valid only while this object lives in m_reads.
    std::vector<std::unique_ptr<plat::Query>> queries;
    // By order (ORDEM_COMPRA): the instalments of its process and
    // supplier, its special conditions and its items' requisitions; by
    // company, the general conditions.
    QHash<QString, plat::Query *> instalments, special, requisitions, general;
    // By order and material: the rows of the order's requisitions that
    // are that material's (first row, count).
    QHash<QString, std::pair<int, int>> materialRows;

    // Order text and material joined with '|': order "2/7" and material 123 give "2/7|123".
    static QString materialKey(const QVariant &order, const QVariant &material) {
        return order.toString() + u'|' + material.toString();
    }

    // The query is owned by the vector, not by a Qt parent; add returns it unopened so the caller
    // binds and pipelines it.
    plat::Query &add(const char *name, const char *sql) {
        queries.push_back(std::make_unique<plat::Query>());
        plat::Query &q = *queries.back();
        q.setObjectName(QLatin1String(name));
        q.setDatabaseName(DATA_BASE);
        q.setSql(QString::fromUtf8(sql));
        q.setKeepPlan(true); // read again for every order
        return q;
    }
};

// Bands are built in this order because buildInstalments, buildGroupFooter and the fitting below
// all reach the group that buildGroupHeader adds.
PurchaseOrderReport::PurchaseOrderReport(QObject *parent)
    : QObject(parent), ppReport1(std::make_unique<plat::Report>()) {
    setObjectName(QStringLiteral("ppReport1"));
    // %1 becomes the dialect's current date, used when the company's delivery-term method is 'V'.
    // %2 becomes the text plat::dialect::decodeZero builds from the numero parameter and
    // CI2.NUMERO, which narrows the CLAUSULA_IN selection.
    Q_Relatorio = newReportQuery(
        this, "Q_Relatorio",
        QString::fromUtf8(ReportOrdersSql)
            .arg(plat::dialect::sysdate, plat::dialect::decodeZero(QStringLiteral("numero"),
                                                                   QStringLiteral("CI2.NUMERO"))));
    m_settings = newReportQuery(this, "Q_Configuracao", QString::fromUtf8(ReportSettingsSql));
    // Opened again for every order of a send.
    Q_Relatorio->setKeepPlan(true);

    plat::Report &r = *ppReport1;
    r.title = QStringLiteral("Ordem de Compra");
    r.creator = PDF_CREATOR;
    r.dataSet = Q_Relatorio;
    r.page.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    r.beforePrint = [this](plat::Report &) { beforeReport(); };

    buildGroupHeader();
    buildInstalments();
    buildDetail();
    buildGroupFooter();
    buildPageBands();
    // The front group is the only one, the ORDEM_COMPRA group.
    plat::ReportGroup &group = *ppReport1->groups().front();
    const QHash<QString, QString> partners = {
        {QStringLiteral("L_EmpCnpj"), QStringLiteral("ppEmpCnpj")},
        {QStringLiteral("L_ForCgc"), QStringLiteral("ppForCgc")},
        {QStringLiteral("L_ForIe"), QStringLiteral("ppForIe")},
        {QStringLiteral("L_AprovadaEletronicamente"), QStringLiteral("DB_UsuarioAprovacao")},
        {QStringLiteral("L_Comprador"), QStringLiteral("DB_Fantasia")}};
    // Captions are fitted only after every band exists, so each caption finds its partner field;
    // the item row and the page bands keep their layout.
    for (plat::ReportBand *band :
         {&group.header, &SubReportParcelas->footer, &SubReportSolicitacao->detail, &group.footer})
        fitReportCaptions(*band, partners);
}

PurchaseOrderReport::~PurchaseOrderReport() = default;

// Reads the current row of Q_Relatorio, so every band handler sees whichever order row the report
// is printing.
QVariant PurchaseOrderReport::value(const char *field) const {
    return Q_Relatorio->fieldByName(QLatin1String(field)).value();
}

void PurchaseOrderReport::buildGroupHeader() {
    // Grouped on the order text, and each order starts on a new page.
    plat::ReportGroup &group = ppReport1->addGroup(QStringLiteral("ORDEM_COMPRA"));
    plat::ReportBand &h = group.header;
    h.newPageBefore = true;
    h.height = 57;
    // The image is filled once, by beforeReport.
    h.addImage(QStringLiteral("ppImage1"), QRectF(0, 0, 32, 20)).keepAspect = true;
    const double x = 35;
    reportCaptioned(h, "Empresa", x, 0, 24, QStringLiteral("Faturar para:"), "EMPRESA", 80);
    reportCaptioned(h, "EmpEndereco", x, 4.5, 24, QStringLiteral("Endereço:"), "EMP_ENDERECO", 80);
    reportCaptioned(h, "EmpMunicipio", x, 9, 24, QStringLiteral("Município:"), "EMP_MUNICIPIO", 80);
    reportCaptioned(h, "EmpFoneFax", x, 13.5, 24, QStringLiteral("Fone/Fax:"), "EMP_FONE_FAX", 80)
        .minimumPointSize = FigureFloor;
    h.addLabel(QStringLiteral("L_EmpCnpj"), QRectF(x, 18, 24, ReportLineHeight),
               QStringLiteral("CNPJ / I.E."))
        .font = reportBold();
    // Filled at print time so the CNPJ can be shaped by m_cnpjMask, which takeSettings reads from
    // MASCARA_CNPJ.
    h.addLabel(QStringLiteral("ppEmpCnpj"), QRectF(x + 24, 18, 34, ReportLineHeight), QString())
        .beforePrint = [this](plat::ReportElement &e) {
        e.text = maskedText(value("EMP_CNPJ").toString(), m_cnpjMask);
    };
    // The slash between CNPJ and state registration; beforeReport hides it together with the
    // registration on non-Brazilian pages.
    h.addLabel(QStringLiteral("L_EmpIeBarra"), QRectF(x + 58, 18, 3, ReportLineHeight),
               QStringLiteral("/"));
    h.addLabel(QStringLiteral("ppEmpIe"), QRectF(x + 61, 18, 34, ReportLineHeight), QString())
        .beforePrint = [this](plat::ReportElement &e) {
        e.text = maskedText(value("EMP_IE").toString(), ReportStateRegistrationMask);
    };

    plat::ReportElement &numberCaption =
        h.addLabel(QStringLiteral("L_OrdemCompra"), QRectF(142, 0, 55, 5),
                   QStringLiteral("Ordem de Compra Nº"));
    numberCaption.font = reportBold(11);
    numberCaption.alignment = Qt::AlignRight | Qt::AlignTop;
    plat::ReportElement &number = h.addDataText(
        QStringLiteral("DB_OrdemCompra"), QRectF(142, 5.5, 55, 6), QStringLiteral("ORDEM_COMPRA"));
    number.font = reportBold(13);
    number.alignment = Qt::AlignRight | Qt::AlignTop;
    reportCaptioned(h, "Emissao", 155, 13.5, 16, QStringLiteral("Emissão:"), "DATA_EMISSAO", 26)
        .displayFormat = QStringLiteral("dd/mm/yyyy");
    // The rule under the company block, hung below the phone/fax, so it moves down when the texts
    // above wrap.
    h.addLine(QStringLiteral("ppLine1"), QPointF(0, 23.5), QPointF(197.3, 23.5));

    reportCaptioned(h, "Fornecedor", 0, 25, 22, QStringLiteral("Fornecedor:"), "FORNECEDOR", 175.3);
    reportCaptioned(h, "ForEndereco", 0, 29.5, 22, QStringLiteral("Endereço:"), "FOR_ENDERECO",
                    100);
    h.addLabel(QStringLiteral("L_ForCgc"), QRectF(125, 29.5, 12, ReportLineHeight),
               QStringLiteral("CNPJ:"))
        .font = reportBold();
    h.addLabel(QStringLiteral("ppForCgc"), QRectF(137, 29.5, 60, ReportLineHeight), QString())
        .beforePrint = [this](plat::ReportElement &e) {
        e.text = maskedText(value("FOR_CGC").toString(), m_cnpjMask);
    };
    reportCaptioned(h, "ForCidade", 0, 34, 22, QStringLiteral("Cidade:"), "FOR_CIDADE", 60);
    reportCaptioned(h, "ForCep", 85, 34, 10, QStringLiteral("Cep:"), "FOR_CEP", 28);
    h.addLabel(QStringLiteral("L_ForIe"), QRectF(125, 34, 12, ReportLineHeight),
               QStringLiteral("I.E.:"))
        .font = reportBold();
    h.addLabel(QStringLiteral("ppForIe"), QRectF(137, 34, 60, ReportLineHeight), QString())
        .beforePrint = [this](plat::ReportElement &e) {
        e.text =
            maskedText(value("FOR_INSCRICAO_ESTADUAL").toString(), ReportStateRegistrationMask);
    };
    reportCaptioned(h, "Vendedor", 0, 38.5, 22, QStringLiteral("Vendedor(a):"), "NOME_VENDEDOR",
                    60);
    reportCaptioned(h, "ForFone", 85, 38.5, 10, QStringLiteral("Fone:"), "FOR_FONE", 29)
        .minimumPointSize = FigureFloor;
    reportCaptioned(h, "ForFax", 125, 38.5, 12, QStringLiteral("Fax:"), "FOR_FAX", 40)
        .minimumPointSize = FigureFloor;
    reportCaptioned(h, "ForEmail", 0, 43, 22, QStringLiteral("E-Mail:"), "E_MAIL_FORNECEDOR",
                    175.3);
    h.addLine(QStringLiteral("ppLine2"), QPointF(0, 47.5), QPointF(197.3, 47.5));

    reportCaptioned(h, "Previsao", 0, 48.5, 32, QStringLiteral("Prazo de Entrega:"), "PREVISAO",
                    50);
    reportCaptioned(h, "TipoFrete", 85, 48.5, 12, QStringLiteral("Frete:"), "TIPO_FRETE", 25);
    reportCaptioned(h, "Moeda", 125, 48.5, 14, QStringLiteral("Moeda:"), "DESCRICAO_MOEDA", 58);
    reportCaptioned(h, "Condicao", 0, 53, 42, QStringLiteral("Condições de Pagamento:"),
                    "CONDICAO_PAGAMENTO", 155);
    // Names, addresses and contacts wrap, phones of 20 digits print
    // smaller; each row hangs below the growing text of the row above it.
    wrapTexts(h,
              {"DB_Empresa", "DB_EmpEndereco", "DB_EmpMunicipio", "DB_Fornecedor", "DB_ForEndereco",
               "DB_ForCidade", "DB_Vendedor", "DB_ForEmail", "DB_Moeda", "DB_Condicao"});
    hangBelow(h, "DB_Empresa", {"L_EmpEndereco", "DB_EmpEndereco"});
    hangBelow(h, "DB_EmpEndereco", {"L_EmpMunicipio", "DB_EmpMunicipio"});
    hangBelow(h, "DB_EmpMunicipio", {"L_EmpFoneFax", "DB_EmpFoneFax"});
    hangBelow(h, "DB_EmpFoneFax", {"L_EmpCnpj", "ppEmpCnpj", "L_EmpIeBarra", "ppEmpIe", "ppLine1"});
    hangBelow(h, "ppLine1", {"L_Fornecedor", "DB_Fornecedor"});
    hangBelow(h, "DB_Fornecedor", {"L_ForEndereco", "DB_ForEndereco", "L_ForCgc", "ppForCgc"});
    hangBelow(h, "DB_ForEndereco",
              {"L_ForCidade", "DB_ForCidade", "L_ForCep", "DB_ForCep", "L_ForIe", "ppForIe"});
    hangBelow(h, "DB_ForCidade",
              {"L_Vendedor", "DB_Vendedor", "L_ForFone", "DB_ForFone", "L_ForFax", "DB_ForFax"});
    hangBelow(h, "DB_Vendedor", {"L_ForEmail", "DB_ForEmail"});
    hangBelow(h, "DB_ForEmail",
              {"ppLine2", "L_Previsao", "DB_Previsao", "L_TipoFrete", "DB_TipoFrete", "L_Moeda",
               "DB_Moeda"});
    hangBelow(h, "DB_Moeda", {"L_Condicao", "DB_Condicao"});
    h.beforePrint = [this](plat::ReportBand &) { beforeGroupHeader(); };
    // After the header prints, the order's text is remembered for the page header, and its key is
    // added once to m_produced, the orders this run printed.
    h.afterPrint = [this](plat::ReportBand &) {
        m_headerOrder = value("ORDEM_COMPRA").toString();
        const OrderKey key{value("ANO_ORDEM_COMPRA"), value("NUMERO_ORDEM_COMPRA")};
        if (!m_produced.contains(key))
            m_produced << key;
    };
}

void PurchaseOrderReport::buildInstalments() {
    plat::ReportBand &h = ppReport1->groups().front()->header;
    // The instalments sub-report hangs off the group header without a dataset; beforeGroupHeader
    // assigns each order's instalments.
    SubReportParcelas = &h.addSubDetail(nullptr);
    // Printing when empty keeps the footer with observation, delivery place and item titles on
    // orders that have no instalments.
    SubReportParcelas->printIfEmpty = true;
    plat::ReportBand &title = SubReportParcelas->header;
    title.height = 5;
    LabelTituloParcela =
        &title.addLabel(QStringLiteral("LabelTituloParcela"), QRectF(10, 0.5, 35, ReportLineHeight),
                        QStringLiteral("Dias Vencimento"));
    LabelTituloParcela->font = reportBold();
    title
        .addLabel(QStringLiteral("L_ValorParcela"), QRectF(48, 0.5, 30, ReportLineHeight),
                  QStringLiteral("Valor Parcela"))
        .font = reportBold();
    // The titles hide when the order has no instalments query, an inactive one, or no rows.
    title.beforePrint = [this](plat::ReportBand &band) {
        const plat::Query *instalments = SubReportParcelas->dataSet;
        band.visible = instalments && instalments->isActive() && !instalments->isEmpty();
    };
    plat::ReportBand &row = SubReportParcelas->detail;
    row.height = ReportLineHeight;
    DBTextParcela = &row.addDataText(QStringLiteral("DBTextParcela"),
                                     QRectF(10, 0, 35, ReportLineHeight), QStringLiteral("DIAS"));
    plat::ReportElement &valor =
        row.addDataText(QStringLiteral("DB_ValorParcela"), QRectF(48, 0, 30, ReportLineHeight),
                        QStringLiteral("VALOR_PARCELA"));
    valor.displayFormat = ReportAmountFormat;
    valor.alignment = Qt::AlignRight | Qt::AlignTop;
    valor.minimumPointSize = FigureFloor;

    // Below the instalments, as far down as they reach: the order's
    // observation, process and delivery place, and the item titles. The
    // place's texts wrap, each on a row of its own but for the city, whose
    // postal code and state stay short.
    plat::ReportBand &f = SubReportParcelas->footer;
    f.height = 40.5;
    const ReportCaptionedField lines[] = {
        {"Observacao", "Observação:", "OBSERVACAO", 0, 1, 22, 175.3},
        {"Processo", "Processo de Compra:", "PROCESSO", 0, 6, 36, 40},
        {"LocalEntrega", "Local Entrega:", "DESCRICAO_LOCAL", 0, 10.5, 36, 161.3},
        {"EnderecoEntrega", "Endereço Entrega:", "ENDERECO_ENTREGA", 0, 15, 36, 161.3},
        {"BairroEntrega", "Bairro Entrega:", "BAIRRO_ENTREGA", 0, 19.5, 36, 161.3},
        {"CidadeEntrega", "Município Entrega:", "CIDADE_ENTREGA", 0, 24, 36, 70},
        {"CepEntrega", "Cep Entrega:", "CEP_ENTREGA", 110, 24, 28, 25},
        {"UfEntrega", "Estado Entrega:", "UF_ENTREGA", 165, 24, 28, 8},
    };
    // These fields read from Q_Relatorio, not from the sub-report's instalments dataset.
    for (const ReportCaptionedField &l : lines)
        reportCaptioned(f, l.name, l.x, l.y, l.cw, QString::fromUtf8(l.caption), l.field, l.fw)
            .dataSet = Q_Relatorio;
    wrapTexts(f, {"DB_Observacao", "DB_LocalEntrega", "DB_EnderecoEntrega", "DB_BairroEntrega",
                  "DB_CidadeEntrega"});
    hangBelow(f, "DB_Observacao", {"L_Processo", "DB_Processo"});
    hangBelow(f, "DB_Processo", {"L_LocalEntrega", "DB_LocalEntrega"});
    hangBelow(f, "DB_LocalEntrega", {"L_EnderecoEntrega", "DB_EnderecoEntrega"});
    hangBelow(f, "DB_EnderecoEntrega", {"L_BairroEntrega", "DB_BairroEntrega"});
    hangBelow(f, "DB_BairroEntrega",
              {"L_CidadeEntrega", "DB_CidadeEntrega", "L_CepEntrega", "DB_CepEntrega",
               "L_UfEntrega", "DB_UfEntrega"});
    // The item titles sit at 35 and move with the city field, the lowest row of the wrapping
    // delivery texts.
    addItemTitles(f, QStringLiteral("L_Item"), 35, f.element(QStringLiteral("DB_CidadeEntrega")));
}

void PurchaseOrderReport::buildDetail() {
    plat::ReportBand &d = ppReport1->detail;
    // Half a unit above the text separates consecutive item rows.
    d.height = ReportLineHeight + 0.5;
    for (const ItemColumn &c : ItemColumns) {
        const QRectF box = itemBox(c, 0.5, ReportLineHeight);
        // A column with a field becomes a data text named DB_ plus the field; the sequence column
        // is the label ppItem.
        plat::ReportElement &e = c.field
                                     ? d.addDataText(QStringLiteral("DB_") + QLatin1String(c.field),
                                                     box, QLatin1String(c.field))
                                     : d.addLabel(QStringLiteral("ppItem"), box, QString());
        e.font = reportSmall();
        // Wrapped columns grow downwards instead of shrinking, so only the others get the
        // FigureFloor minimum.
        e.wordWrap = c.kind == ItemColumn::Wrapped;
        if (c.kind != ItemColumn::Wrapped)
            e.minimumPointSize = FigureFloor;
        if (c.format)
            e.displayFormat = *c.format;
        if (isFigure(c))
            e.alignment = Qt::AlignRight | Qt::AlignTop;
    }
    // The sequence shown is m_itemCount, which beforeItem increments for each item and
    // beforeGroupHeader resets for each order.
    d.element(QStringLiteral("ppItem"))->beforePrint = [this](plat::ReportElement &e) {
        e.text = QString::number(m_itemCount);
    };
    d.beforePrint = [this](plat::ReportBand &) { beforeItem(); };

    // Each item's requisitions hang under it; beforeItem gives the sub-report the order's
    // requisitions and the row window of the item's material.
    SubReportSolicitacao = &d.addSubDetail(nullptr);
    plat::ReportBand &s = SubReportSolicitacao->detail;
    s.height = 13;
    const ReportCaptionedField fields[] = {
        {"Solicitacao", "Solicitação:", "SOLICITACAO", 8, 0, 18, 24},
        {"QtdeSolicitacao", "Quantidade:", "QUANTIDADE", 52, 0, 18, 18},
        {"Objeto", "Obj. Custo:", "OBJETO", 90, 0, 17, 90},
        {"Empenho", "Empenho:", "EMPENHO", 8, 4, 18, 80},
        {"Solicitante", "Solicitante:", "NOME_SOLICITANTE", 110, 4, 18, 69},
        {"AprovEletronico", "Aprovado Eletronicamente por:", "APROV_ELETRONICAMENTE_POR", 8, 8, 42,
         60},
        {"ObsSolicitacao", "Observação:", "OBSERVACAO", 8, 8, 18, 171},
    };
    for (const ReportCaptionedField &f : fields) {
        plat::ReportElement &field =
            reportCaptioned(s, f.name, f.x, f.y, f.cw, QString::fromUtf8(f.caption), f.field, f.fw);
        field.font = reportSmall();
        // Captions are bold at 7.5 and fields small, so a requisition reads smaller than its item.
        s.element(QStringLiteral("L_") + QLatin1String(f.name))->font = reportBold(7.5);
    }
    s.element(QStringLiteral("DB_ObsSolicitacao"))->wordWrap = true;
    plat::ReportElement &quantidade = *s.element(QStringLiteral("DB_QtdeSolicitacao"));
    quantidade.displayFormat = QStringLiteral("#,0.####");
    quantidade.minimumPointSize = FigureFloor;
    // The account caption follows the chart setting. The approval line shows only when
    // APROV_ELETRONICAMENTE_POR is non-empty, and the observation only when it is not null.
    s.beforePrint = [this](plat::ReportBand &band) {
        band.element(QStringLiteral("L_Empenho"))->text =
            m_unifiedChart ? QStringLiteral("Conta Contábil:") : QStringLiteral("Empenho:");
        plat::Query &requisition = *SubReportSolicitacao->dataSet;
        const bool approvedOnline =
            !requisition.fieldByName(QStringLiteral("APROV_ELETRONICAMENTE_POR"))
                 .asString()
                 .isEmpty();
        const bool hasRemarks = !requisition.fieldByName(QStringLiteral("OBSERVACAO")).isNull();
        for (const char *name : {"L_AprovEletronico", "DB_AprovEletronico"})
            band.element(QLatin1String(name))->visible = approvedOnline;
        // The observation takes the line under the approval, or its place.
        const double y = approvedOnline ? 12 : 8;
        for (const char *name : {"L_ObsSolicitacao", "DB_ObsSolicitacao"}) {
            plat::ReportElement *e = band.element(QLatin1String(name));
            e->visible = hasRemarks;
            e->geometry.moveTop(y);
        }
        // Approved online with remarks gives 8 + 4 + 4 + 0.5 = 16.5; with neither the band is 8.5
        // high.
        band.height = 8 + (approvedOnline ? 4 : 0) + (hasRemarks ? 4 : 0) + 0.5;
    };
}

void PurchaseOrderReport::buildGroupFooter() {
    plat::ReportBand &f = ppReport1->groups().front()->footer;
    f.height = 62;
    f.addLine(QStringLiteral("ppLine3"), QPointF(0, 0.5), QPointF(197.3, 0.5));
    f.addLabel(QStringLiteral("L_Condicoes"), QRectF(0, 1.5, 135, ReportLineHeight),
               QStringLiteral("LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO"))
        .font = reportBold(8);
    // The memo starts one line high; beforeGroupFooter fills it, and the approval area shifts down
    // as it grows.
    MemoCondicoes =
        &f.addMemo(QStringLiteral("ppMemoCondicoes"), QRectF(0, 6, 135, ReportLineHeight));
    MemoCondicoes->font = reportSmall();
    // The border runs from ConditionsBorderTop (about 4.23) to the memo's first line at 10.2;
    // beforeGroupFooter lengthens it to the conditions' height.
    LinhaCondicoes = &f.addLine(QStringLiteral("ppLineCondicoes"),
                                QPointF(ConditionsBorderX, ConditionsBorderTop),
                                QPointF(ConditionsBorderX, 6 + ReportLineHeight));

    struct Total {
        const char *name, *caption, *field;
    };
    // Seven totals are stacked from 1.5 in steps of 4.2, so the Total line lands at 1.5 + 7 × 4.2
    // + 0.5 = 31.4.
    const Total totals[] = {{"SubTotal", "Sub Total:", "TOTAL_ITEM"},
                            {"Frete", "Frete:", "FRETE"},
                            {"Icms", "ICMS:", "TOTAL_ICMS"},
                            {"Ipi", "IPI:", "TOTAL_IPI"},
                            {"St", "ST:", "TOTAL_ST"},
                            {"Descontos", "Descontos:", "VALOR_DESCONTO"},
                            {"Acrescimos", "Acréscimos:", "VALOR_ACRESCIMO"}};
    // Wide enough for an order of 9.999.999.999,99 in bold; a larger one
    // prints smaller.
    constexpr double captionWidth = 22.5, fieldX = 142 + captionWidth, fieldWidth = 197.3 - fieldX;
    double y = 1.5;
    for (const Total &t : totals) {
        // Every total field spans from 164.5 to 197.3, 32.8 wide, right-aligned.
        plat::ReportElement &field = reportCaptioned(
            f, t.name, 142, y, captionWidth, QString::fromUtf8(t.caption), t.field, fieldWidth);
        field.displayFormat = ReportAmountFormat;
        field.alignment = Qt::AlignRight | Qt::AlignTop;
        field.minimumPointSize = FigureFloor;
        y += ReportLineHeight;
    }
    LabelTotal = &f.addLabel(QStringLiteral("LabelTotal"), QRectF(142, y + 0.5, captionWidth, 5),
                             QStringLiteral("Total:"));
    LabelTotal->font = reportBold(9);
    plat::ReportElement &total =
        f.addDataText(QStringLiteral("DB_ValorTotalOrdem"), QRectF(fieldX, y + 0.5, fieldWidth, 5),
                      QStringLiteral("VALOR_TOTAL_ORDEM"));
    total.font = reportBold(9);
    total.displayFormat = ReportAmountFormat;
    total.alignment = Qt::AlignRight | Qt::AlignTop;
    total.minimumPointSize = FigureFloor;

    // The approval area, under the conditions however long they run.
    const double top = 38;
    // Elements passed through here move with the conditions memo, so the approval area stays below
    // however many conditions print.
    auto shifted = [this](plat::ReportElement &e) -> plat::ReportElement & {
        e.shiftRelativeTo = MemoCondicoes;
        return e;
    };
    shifted(f.addLabel(QStringLiteral("L_AprovadaEletronicamente"),
                       QRectF(0, top, 78, ReportLineHeight),
                       QStringLiteral("Ordem de Compra Aprovada Eletronicamente por: ")))
        .font = reportBold();
    // A memo, so several approvers' names, joined by the query, can run over more than one line.
    shifted(
        f.addMemo(QStringLiteral("DB_UsuarioAprovacao"), QRectF(78, top, 119.3, ReportLineHeight)))
        .beforePrint = [this](plat::ReportElement &e) {
        e.text = value("USUARIO_APROVACAO").toString();
    };
    // The buyer under the approvers, however many lines they take.
    f.addLabel(QStringLiteral("L_Comprador"), QRectF(0, top + 9, 24, ReportLineHeight),
               QStringLiteral("Comprador(a):"))
        .font = reportBold();
    f.addDataText(QStringLiteral("DB_Fantasia"), QRectF(24, top + 9, 173.3, ReportLineHeight),
                  QStringLiteral("FANTASIA"))
        .wordWrap = true;
    // The buyer hangs below the approvers' memo, which itself moves with the conditions.
    hangBelow(f, "DB_UsuarioAprovacao", {"L_Comprador", "DB_Fantasia"});
    // Blank signature fields: the date to fill in, and three lines with
    // their captions (positions from the top of the area, in inches as the
    // form was drawn).
    constexpr double inch = 25.4;
    // With top 38 the date blank sits at 28 + 13.76 ≈ 41.76, the lines at 28 + 16.66 ≈ 44.66, and
    // the captions at 28 + 19.31 ≈ 47.31.
    const double blanks = top - 10 + 0.5417 * inch, lines = top - 10 + 0.656 * inch,
                 captions = top - 10 + 0.7604 * inch;
    const char *const signatures[] = {"Data", "Gerente", "Aprovação"};
    for (int i = 0; i < 3; ++i) {
        // Three blocks 50 wide at x 8, 74 and 140; the date blank goes only above the first one.
        const double x = 8 + i * 66;
        if (i == 0)
            shifted(f.addLabel(QStringLiteral("ppDataAssinatura"),
                               QRectF(x, blanks, 50, ReportLineHeight),
                               QStringLiteral("       /       /           ")))
                .alignment = Qt::AlignHCenter | Qt::AlignTop;
        shifted(f.addLine(QStringLiteral("ppLinhaAssinatura%1").arg(i + 1), QPointF(x, lines),
                          QPointF(x + 50, lines)));
        plat::ReportElement &caption = shifted(f.addLabel(
            QStringLiteral("L_Assinatura%1").arg(i + 1), QRectF(x, captions, 50, ReportLineHeight),
            QString::fromUtf8(signatures[i])));
        caption.alignment = Qt::AlignHCenter | Qt::AlignTop;
    }
    f.beforePrint = [this](plat::ReportBand &) { beforeGroupFooter(); };
}

// Every page of an order says which order it is and which of its pages:
// the pages after its first carry its number and the item titles above
// the items they go on with, and every page ends with its page of the
// order's pages.
void PurchaseOrderReport::buildPageBands() {
    // Page numbering restarts with each order's group, so "Página n de m" counts within the order.
    ppReport1->groups().front()->resetPageNumber = true;
    plat::ReportBand &h = ppReport1->pageHeader;
    h.height = 13.5;
    plat::ReportElement &order =
        h.addLabel(QStringLiteral("ContinuedOrder"), QRectF(97.3, 0, 100, 6), QString());
    order.font = reportBold(11);
    order.alignment = Qt::AlignRight | Qt::AlignTop;
    order.beforePrint = [this](plat::ReportElement &e) {
        e.text = QStringLiteral("Ordem de Compra Nº ") + value("ORDEM_COMPRA").toString();
    };
    // These titles take no anchor: the page header has nothing above them that grows.
    addItemTitles(h, QStringLiteral("ContinuedItemTitle"), 7.5, nullptr);
    // Only on the pages an order goes on to: the first one has its own header.
    h.beforePrint = [this](plat::ReportBand &band) {
        // m_headerOrder is set only after an order's group header prints. This band therefore
        // shows on that order's later pages and stays hidden on every order's first page, where
        // the row is a new order or nothing has printed yet.
        band.visible =
            !m_headerOrder.isEmpty() && value("ORDEM_COMPRA").toString() == m_headerOrder;
    };

    plat::ReportBand &f = ppReport1->pageFooter;
    f.height = 5;
    plat::ReportElement &page =
        f.addSystemValue(QStringLiteral("OrderPage"), QRectF(137.3, 1, 60, 4), QString());
    page.font = reportSmall();
    page.alignment = Qt::AlignRight | Qt::AlignTop;
    // The value is built from the page number and page count the report supplies.
    page.expression = [](int number, int count) {
        return QStringLiteral("Página %1 de %2").arg(number).arg(count);
    };
}

// Returns false when the selection yields no approved item rows, leaving nothing to print;
// otherwise the query sits on its first row.
bool PurchaseOrderReport::openOrders(int key, const QVariant &number, const QVariant &year,
                                     const QVariant &processYear, const QVariant &processNumber,
                                     const OrderBands *expected) {
    // Closed first so the new parameters take effect. A null year takes every year through the
    // COALESCE in the SQL.
    Q_Relatorio->close();
    Q_Relatorio->paramByName(QStringLiteral("chave")).setAsInteger(key);
    Q_Relatorio->paramByName(QStringLiteral("numero")).setValue(number);
    Q_Relatorio->paramByName(QStringLiteral("ano")).setValue(year);
    Q_Relatorio->paramByName(QStringLiteral("ano_processo")).setValue(processYear);
    Q_Relatorio->paramByName(QStringLiteral("numero_processo")).setValue(processNumber);
    // The last run's reads are dropped before new ones are built, so no handler meets a query of
    // an earlier selection.
    m_reads.reset();
    plat::Database &db = plat::Database::named(DATA_BASE);
    std::unique_ptr<OrderReads> expectedReads;
    {
        plat::Pipeline pipeline(db);
        // Settings are read only while inactive: on the first call, or after rereadSettings closed
        // them.
        const bool settings = !m_settings->isActive();
        if (settings)
            m_settings->open(pipeline);
        Q_Relatorio->open(pipeline);
        // When the caller names the one order it expects, that order's band reads travel in the
        // same round trip as the orders query, always with requisitions. They are used only if
        // every row turns out to belong to that order.
        if (expected) {
            expectedReads = std::make_unique<OrderReads>();
            queueBandReads(*expectedReads, pipeline, *expected, true);
        }
        pipeline.send();
        // Taken after send, once the pipelined results have arrived.
        if (settings)
            takeSettings();
    }
    if (Q_Relatorio->isEmpty())
        return false;
    // Otherwise the speculative reads are discarded and readOrders queues every order's reads
    // again from the rows in a second round trip.
    if (expectedReads && rowsAreOf(*expected)) {
        // The requisitions were queued regardless of the setting and are dropped here when it is
        // off, so no item gets a requisitions dataset.
        if (!m_printRequisitions)
            expectedReads->requisitions.clear();
        takeReads(std::move(expectedReads));
    } else {
        readOrders(db);
    }
    // Rewound because rowsAreOf or readOrders left the query at its end.
    Q_Relatorio->first();
    // "D" prints instalments by due date, with a date format; any other value prints them by days,
    // as plain numbers.
    const bool byDate = value("IMPRIME_PRAZO_PGTO_OC").toString() == QLatin1String("D");
    LabelTituloParcela->text =
        byDate ? QStringLiteral("Data Vencimento") : QStringLiteral("Dias Vencimento");
    DBTextParcela->fieldName = byDate ? QStringLiteral("DATA_VENCIMENTO") : QStringLiteral("DIAS");
    // The days print as the number they are.
    DBTextParcela->displayFormat = byDate ? QStringLiteral("dd/mm/yyyy") : QString();
    return true;
}

void PurchaseOrderReport::beforeReport() {
    // Reset on every run, so m_produced lists only this run's orders and the first page header
    // stays hidden.
    m_produced.clear();
    m_headerOrder.clear();
    // The logo is loaded at most once per report object, even when the load throws and the picture
    // stays empty.
    if (!m_logoLoaded) {
        m_logoLoaded = true;
        try {
            ppReport1->groups().front()->header.element(QStringLiteral("ppImage1"))->image =
                LogotipoEmpresa();
        } catch (const std::exception &) {
            // A logo that cannot be read leaves the picture empty.
        }
    }
    const plat::LangDispatcher *dispatcher = MainLangDispatcher();
    // Without a dispatcher the language counts as 1. Languages 2 and 3 hide the Brazilian
    // registration items, and every other language shows them.
    const int language = dispatcher ? dispatcher->activeLanguage() : 1;
    const bool brazilian = language != 2 && language != 3;
    plat::ReportBand &header = ppReport1->groups().front()->header;
    for (const char *name : BrazilianRegistrationItems)
        header.element(QLatin1String(name))->visible = brazilian;
}

void PurchaseOrderReport::rereadSettings() {
    // Closing is enough: openOrders reopens inactive settings on its next call.
    m_settings->close();
}

void PurchaseOrderReport::takeSettings() {
    // An empty settings table yields nulls. Requisitions then print, because a null reads as 0,
    // the mask is empty, so maskedText returns the raw text, and the unified chart is off.
    auto setting = [this](const char *field) {
        return m_settings->isEmpty() ? QVariant()
                                     : m_settings->fieldByName(QLatin1String(field)).value();
    };
    m_printRequisitions = setting("CODIGO_PAIS_EMPRESA").toDouble() != 5860;
    m_cnpjMask = setting("MASCARA_CNPJ").toString();
    m_unifiedChart = setting("PLANO_CONTAS_UNIFICADO").toDouble() == 1;
}

void PurchaseOrderReport::readOrders(plat::Database &db) {
    auto reads = std::make_unique<OrderReads>();
    // Every order's and item's reads travel together, in one round trip.
    plat::Pipeline pipeline(db);
    // Reads are queued once per distinct order, and the instalments hash marks orders already
    // queued. Orders of the same company share one general-conditions query.
    for (Q_Relatorio->first(); !Q_Relatorio->eof(); Q_Relatorio->next())
        if (!reads->instalments.contains(value("ORDEM_COMPRA").toString()))
            queueBandReads(*reads, pipeline,
                           {value("ORDEM_COMPRA").toString(), value("ANO_ORDEM_COMPRA"),
                            value("NUMERO_ORDEM_COMPRA"), value("ANO_PROCESSO"),
                            value("NUMERO_PROCESSO"), value("CODIGO_FORNECEDOR"),
                            value("CODIGO_EMPRESA")},
                           m_printRequisitions);
    pipeline.send();
    takeReads(std::move(reads));
}

// Queues the order's instalments and special conditions, its requisitions when asked, and the
// company's general conditions unless that company already has them. Each query opens in the
// pipeline and is keyed for the band handlers; nothing is read until the caller sends.
void PurchaseOrderReport::queueBandReads(OrderReads &reads, plat::Pipeline &pipeline,
                                         const OrderBands &o, bool requisitions) const {
    const QString &order = o.order;
    plat::Query &instalments = reads.add("Q_PagamentoCompra", ReportInstalmentsSql);
    instalments.paramByName(QStringLiteral("ano_processo")).setValue(o.processYear);
    instalments.paramByName(QStringLiteral("numero_processo")).setValue(o.processNumber);
    instalments.paramByName(QStringLiteral("codigo_fornecedor")).setValue(o.supplier);
    instalments.open(pipeline);
    reads.instalments.insert(order, &instalments);
    plat::Query &special = reads.add("Q_CondicaoFE", ReportSpecialConditionsSql);
    special.paramByName(QStringLiteral("empresa")).setValue(o.company);
    special.paramByName(QStringLiteral("numero")).setValue(o.number);
    special.paramByName(QStringLiteral("ano")).setValue(o.year);
    special.open(pipeline);
    reads.special.insert(order, &special);
    if (requisitions) {
        plat::Query &requisitions = reads.add("Q_Solicitacao", ReportRequisitionsSql);
        requisitions.paramByName(QStringLiteral("ano_ordem_compra")).setValue(o.year);
        requisitions.paramByName(QStringLiteral("numero_ordem_compra")).setValue(o.number);
        requisitions.open(pipeline);
        reads.requisitions.insert(order, &requisitions);
    }
    // The company is keyed by its text, so the same code held as different number types still
    // matches.
    const QString company = o.company.toString();
    if (!reads.general.contains(company)) {
        plat::Query &general = reads.add("Q_CondicaoF", ReportGeneralConditionsSql);
        general.paramByName(QStringLiteral("empresa")).setValue(o.company);
        general.open(pipeline);
        reads.general.insert(company, &general);
    }
}

// True when every row carries the expected order in all seven keys; the caller has already ruled
// out an empty query.
bool PurchaseOrderReport::rowsAreOf(const OrderBands &o) {
    // As text: the caller may hold the keys as other number types.
    auto same = [this](const char *field, const QVariant &expected) {
        return value(field).toString() == expected.toString();
    };
    for (Q_Relatorio->first(); !Q_Relatorio->eof(); Q_Relatorio->next())
        if (!same("ORDEM_COMPRA", o.order) || !same("ANO_ORDEM_COMPRA", o.year) ||
            !same("NUMERO_ORDEM_COMPRA", o.number) || !same("ANO_PROCESSO", o.processYear) ||
            !same("NUMERO_PROCESSO", o.processNumber) || !same("CODIGO_FORNECEDOR", o.supplier) ||
            !same("CODIGO_EMPRESA", o.company))
            return false;
    return true;
}

void PurchaseOrderReport::takeReads(std::unique_ptr<OrderReads> reads) {
    // Builds materialRows from the requisitions, which come ordered by material, so each
    // material's rows are contiguous. Rows of materials 10, 10, 12 give 10 → (0, 2) and 12 → (2,
    // 1).
    for (auto order = reads->requisitions.cbegin(); order != reads->requisitions.cend(); ++order) {
        plat::Query &q = *order.value();
        for (int row = 0; row < q.recordCount(); ++row) {
            const QString key = OrderReads::materialKey(order.key(), q.valueAt(row, 0));
            auto found = reads->materialRows.find(key);
            if (found == reads->materialRows.end())
                reads->materialRows.insert(key, {row, 1});
            else
                ++found->second;
        }
    }
    // Ownership moves into m_reads, which frees the previous run's queries.
    m_reads = std::move(reads);
}

void PurchaseOrderReport::beforeGroupHeader() {
    // The sequence numbering restarts for each order.
    m_itemCount = 0;
    // Without reads the sub-report gets no data; an order missing from the hash also yields null.
    SubReportParcelas->dataSet =
        m_reads ? m_reads->instalments.value(value("ORDEM_COMPRA").toString()) : nullptr;
}

void PurchaseOrderReport::beforeItem() {
    ++m_itemCount;
    const QVariant order = value("ORDEM_COMPRA");
    // The dataset is the whole order's requisitions; firstRow and rowCount narrow it to the item's
    // material, and a material without requisitions gets (0, 0), no rows.
    SubReportSolicitacao->dataSet =
        m_reads ? m_reads->requisitions.value(order.toString()) : nullptr;
    const auto rows = m_reads
                          ? m_reads->materialRows.value(
                                OrderReads::materialKey(order, value("CODIGO_MATERIAL")), {0, 0})
                          : std::pair<int, int>(0, 0);
    SubReportSolicitacao->firstRow = rows.first;
    SubReportSolicitacao->rowCount = rows.second;
}

void PurchaseOrderReport::beforeGroupFooter() {
    // This order's own conditions and currency, whichever order came first.
    plat::Query *special =
        m_reads ? m_reads->special.value(value("ORDEM_COMPRA").toString()) : nullptr;
    // The order's special conditions win when it has any; otherwise the company's general
    // conditions print, and with neither the memo is empty.
    plat::Query *conditions =
        special && !special->isEmpty()
            ? special
            : (m_reads ? m_reads->general.value(value("CODIGO_EMPRESA").toString()) : nullptr);
    QStringList texts;
    if (conditions)
        for (conditions->first(); !conditions->eof(); conditions->next())
            texts << conditions->fieldByName(QStringLiteral("TEXTO")).asString();
    MemoCondicoes->text = texts.join(u'\n');
    // The border runs beside the conditions shown, however many lines they
    // take.
    const double conditionsHeight =
        std::max(MemoCondicoes->geometry.height(),
                 plat::TextMeasurer::wrap(MemoCondicoes->text, MemoCondicoes->font,
                                          MemoCondicoes->geometry.width())
                         .size() *
                     plat::TextMeasurer::lineHeight(MemoCondicoes->font));
    // The border ends at the memo's top plus the larger of its box height and its wrapped lines ×
    // line height. From top 6, three lines of height h end at 6 + 3h, unless the box is taller.
    LinhaCondicoes->geometry.setBottom(MemoCondicoes->geometry.top() + conditionsHeight);

    const QString currency = value("DESCRICAO_MOEDA").toString();
    // Currency names are matched exactly; any other currency prints a plain "Total:".
    LabelTotal->text = currency == QLatin1String("DOLAR")     ? QStringLiteral("Total USD:")
                       : currency == QLatin1String("GUARANI") ? QStringLiteral("Total GS:")
                                                              : QStringLiteral("Total:");

    // A non-blank approver shows the approval line and the buyer and hides the blank signature
    // fields; otherwise the reverse. A name of blanks only counts as none.
    const bool approvedOnline = !value("USUARIO_APROVACAO").toString().trimmed().isEmpty();
    plat::ReportBand &f = ppReport1->groups().front()->footer;
    for (const auto &owned : f.elements()) {
        const QString &name = owned->name();
        if (name.startsWith(QLatin1String("L_Assinatura")) ||
            name.startsWith(QLatin1String("ppLinhaAssinatura")) ||
            name == QLatin1String("ppDataAssinatura"))
            owned->visible = !approvedOnline;
        else if (name == QLatin1String("L_AprovadaEletronicamente") ||
                 name == QLatin1String("DB_UsuarioAprovacao") ||
                 name == QLatin1String("L_Comprador") || name == QLatin1String("DB_Fantasia"))
            owned->visible = approvedOnline;
    }
}

// Queues the update that marks the order as sent with the truncated current date. When the detail
// sheet's process shows "Aprovado", it also moves SITUACAO_COMPRA to "Aguardando Recebimento" and
// posts it.
void PurchaseOrderReport::AtualizarOrdemCompra(double Numero, double Ano) {
    auto q = newQuery(
        {QStringLiteral("update dorva_mat.ordem_compra"),
         QStringLiteral("set enviada = 1, data_envio = trunc(%1)").arg(plat::dialect::sysdate),
         QStringLiteral("where ano_ordem_compra = :ano_ordem_compra"),
         QStringLiteral("and numero_ordem_compra = :numero_ordem_compra")});
    q->paramByName(QStringLiteral("ano_ordem_compra")).setAsFloat(Ano);
    q->paramByName(QStringLiteral("numero_ordem_compra")).setAsFloat(Numero);
    // In a pipeline it travels with the commit of the send's transaction.
    q->queueSQL();
    // The detail sheet is reached through its global. With no sheet, no active process or an empty
    // one, only the queued update happens.
    TF_CotacaoCompraDetalhe *sheet = F_CotacaoCompraDetalhe;
    plat::Query *process = sheet ? sheet->MainTable : nullptr;
    if (!process || !process->isActive() || process->isEmpty())
        return;
    plat::Field &situacao = process->fieldByName(QStringLiteral("SITUACAO_COMPRA"));
    if (situacao.asString() != QLatin1String("Aprovado"))
        return;
    if (!process->isEditing())
        process->edit();
    situacao.setValue(QStringLiteral("Aguardando Recebimento"));
    process->post();
}

QString PurchaseOrderReport::maskedText(const QString &value, const QString &mask) {
    const QString pattern = mask.section(u';', 0, 0);
    if (pattern.isEmpty())
        return value;
    QString digits;
    for (const QChar c : value)
        if (c.isDigit())
            digits += c;
    const qsizetype places = pattern.count(u'0') + pattern.count(u'9');
    if (digits.size() != places)
        return value;
    QString out;
    qsizetype next = 0;
    for (const QChar c : pattern)
        out += (c == u'0' || c == u'9') ? digits.at(next++) : c;
    return out;
}
