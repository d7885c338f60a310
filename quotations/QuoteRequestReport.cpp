/*
 * Builds and runs the quote request sent to one participant. A single QuoteRequestReport hangs
 * under each sheet as a named child, which of() finds or creates. The constructor builds two
 * layouts over the same Q_Proposta query: ppReport1 for the printed preview and ppReportMail for
 * the attached file. They differ only in their element name prefix and in the blank SEQ heading of
 * the mail layout. open() must run before preview() or writeFile(): it loads the rows and refuses
 * a process without a delivery place. While a layout prints, beforeReport sets the logo and resets
 * the row counter, the supplier group header resets it again, and beforeDetail numbers each
 * material and shows or hides its observation.
 */
#include "QuoteRequestReport.h"

#include "U_DORVA.h"
#include "U_Preview.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "reports/ReportPdfWriter.h"
#include "reports/ReportXlsWriter.h"
#include "windows/Form.h"
#include "windows/MessageBox.h"

namespace {

// One row per material of the process for the participant. Every text
// joined from columns that may be missing is built with CONCAT, which
// leaves a missing piece out as the product database's "||" does.
const char *const PropostaSql = R"SQL(SELECT /*PRG# 7131*/ P.ANO_PROCESSO,
       P.ANO_PROCESSO || '   /   ' || P.NUMERO_PROCESSO NUMERO_PROCESSO,
       P.DESCRICAO DESCRICAO_PROCESSO,
       CF.CODIGO_FORNECEDOR,
       S.CODIGO_MATERIAL,
       PKG_COTACAO_COMPRA_MATERIAL.RETORNA_UNIDADE_COTACAO(C.ID_COTACAO_COMPRA, S.CODIGO_MATERIAL,
                                                          MAX(S.CODIGO_UNIDADE_MEDIDA)) UNIDADE_COMPRA,
       PKG_SOLICITACAO_COMPRA.OBSERVACAO(P.ANO_PROCESSO, P.NUMERO_PROCESSO, S.CODIGO_MATERIAL) OBSERVACAO,
       SUM(S.QUANTIDADE) QUANTIDADE,
       CASE WHEN DORVA_MAT.F_FATOR_CONVERSAO_COMPRA(S.CODIGO_MATERIAL,
                   PKG_COTACAO_COMPRA_MATERIAL.RETORNA_UNIDADE_COTACAO(C.ID_COTACAO_COMPRA,
                       S.CODIGO_MATERIAL, MAX(S.CODIGO_UNIDADE_MEDIDA))) = 1
            THEN SUM(S.QUANTIDADE)
            ELSE SUM(S.QUANTIDADE) / DORVA_MAT.F_FATOR_CONVERSAO_COMPRA(S.CODIGO_MATERIAL,
                   PKG_COTACAO_COMPRA_MATERIAL.RETORNA_UNIDADE_COTACAO(C.ID_COTACAO_COMPRA,
                       S.CODIGO_MATERIAL, MAX(S.CODIGO_UNIDADE_MEDIDA)))
       END QUANTIDADE_COMPRA,
       CONCAT(F.ENDERECO, ' ', F.NUMERO) ENDERECO,
       CONCAT(CF.CODIGO_FORNECEDOR, ' ', F.RAZAO_SOCIAL) NOME_FORNECEDOR,
       F.FONE, F.FAX, DORVA.FORMATA_CNPJ(F.CGC) CGC, F.CIDADE, F.NOME_VENDEDOR, F.CEP,
       F.INSCRICAO_ESTADUAL,
       E.CODIGO_EMPRESA, E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,
       CONCAT(E.ENDERECO, ' ', E.NUMERO, ' - ', E.BAIRRO) ENDERECO_EMPRESA,
       CONCAT(E.FONE, '  /  ', E.FAX) FONE_FAX_EMPRESA,
       E.E_MAIL_COMPRADOR,
       CASE WHEN CONF.CODIGO_PAIS_EMPRESA = 5860
            THEN CONCAT(E.CIDADE, ' - ', E.UF)
            ELSE CONCAT(E.CEP, '   ', E.CIDADE, ' - ', E.UF) END MUNICIPIO_EMPRESA,
       CASE WHEN CONF.CODIGO_PAIS_EMPRESA = 5860
            THEN DORVA.FORMATA_CNPJ(E.CGC)
            ELSE CONCAT(DORVA.FORMATA_CNPJ(E.CGC), '   /   ', E.INSCRICAO_ESTADUAL) END CNPJ_IE_EMPRESA,
       CASE WHEN CONF.CODIGO_PAIS_EMPRESA = 5860
            THEN CONCAT('Dirección de Entrega: ', NVL2(LF.SEQUENCIAL_LOCAL_ENTREGA, LF.ENDERECO, L.ENDERECO),
                        ' - Barrio: ', NVL2(LF.SEQUENCIAL_LOCAL_ENTREGA, LF.BAIRRO, L.BAIRRO),
                        ' - ', NVL2(LF.SEQUENCIAL_LOCAL_ENTREGA, CEF.DESCRICAO, CE.DESCRICAO))
            ELSE CONCAT('Endereço de Entrega: ', NVL2(LF.SEQUENCIAL_LOCAL_ENTREGA, LF.ENDERECO, L.ENDERECO),
                        ' - Bairro: ', NVL2(LF.SEQUENCIAL_LOCAL_ENTREGA, LF.BAIRRO, L.BAIRRO),
                        ' - ', NVL2(LF.SEQUENCIAL_LOCAL_ENTREGA, CEF.DESCRICAO, CE.DESCRICAO),
                        ' CEP: ', NVL2(LF.SEQUENCIAL_LOCAL_ENTREGA, LF.CEP, L.CEP)) END ENDERECO_ENTREGA,
       CASE WHEN CONF.CODIGO_PAIS_EMPRESA = 5860
            THEN CONCAT('RUC: ', NVL2(LF.SEQUENCIAL_LOCAL_ENTREGA, LF.CGC, L.CGC))
            ELSE CONCAT('CNPJ: ', NVL2(LF.SEQUENCIAL_LOCAL_ENTREGA, LF.CGC, L.CGC),
                        ' IE: ', NVL2(LF.SEQUENCIAL_LOCAL_ENTREGA, LF.INSCRICAO_ESTADUAL,
                                      L.INSCRICAO_ESTADUAL)) END INSCRICAO_ENTREGA,
       NVL(LF.DESCRICAO_LOCAL, L.DESCRICAO_LOCAL) DESCRICAO_LOCAL,
       NVL(SUBSTR(DORVA_MAT.NOME_MATERIAL(S.CODIGO_MATERIAL, CF.CODIGO_FORNECEDOR), 1, 250),
           SUBSTR(M.NOME, 1, 250)) NOME_PRODUTO,
       P.DATA_ABERTURA + CF.PRAZO_ENTREGA DATA_ENTREGA
  FROM DORVA_MAT.PROCESSO_COMPRA P
  JOIN DORVA_MAT.COTACAO_COMPRA C
    ON C.ANO_PROCESSO = P.ANO_PROCESSO AND C.NUMERO_PROCESSO = P.NUMERO_PROCESSO
  JOIN DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF ON CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA
  JOIN DORVA_MAT.SOLICITACAO_COMPRA S
    ON S.ANO_PROCESSO = P.ANO_PROCESSO AND S.NUMERO_PROCESSO = P.NUMERO_PROCESSO
  JOIN DORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = S.CODIGO_MATERIAL
  JOIN DORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR
  JOIN DORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
  JOIN DORVA_MAT.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
  LEFT JOIN DORVA_MAT.LOCAL_ENTREGA LF ON LF.SEQUENCIAL_LOCAL_ENTREGA = CF.SEQUENCIAL_LOCAL_ENTREGA
  LEFT JOIN DORVA_FIN.CIDADE CE ON CE.CODIGO_CIDADE = L.CODIGO_CIDADE
  LEFT JOIN DORVA_FIN.CIDADE CEF ON CEF.CODIGO_CIDADE = LF.CODIGO_CIDADE
  CROSS JOIN DORVA.CONFIG_DORVA CONF
 WHERE CF.ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor
 GROUP BY P.ANO_PROCESSO, P.NUMERO_PROCESSO, P.DESCRICAO, P.DATA_ABERTURA, C.ID_COTACAO_COMPRA,
          CF.CODIGO_FORNECEDOR, CF.PRAZO_ENTREGA, S.CODIGO_MATERIAL, M.NOME,
          F.ENDERECO, F.NUMERO, F.RAZAO_SOCIAL, F.FONE, F.FAX, F.CGC, F.CIDADE, F.NOME_VENDEDOR,
          F.CEP, F.INSCRICAO_ESTADUAL, E.CODIGO_EMPRESA, E.RAZAO_SOCIAL, E.ENDERECO, E.NUMERO,
          E.BAIRRO, E.FONE, E.FAX, E.E_MAIL_COMPRADOR, E.CIDADE, E.UF, E.CEP, E.CGC,
          E.INSCRICAO_ESTADUAL, CONF.CODIGO_PAIS_EMPRESA,
          L.ENDERECO, L.BAIRRO, L.CEP, L.CGC, L.INSCRICAO_ESTADUAL, L.DESCRICAO_LOCAL,
          LF.SEQUENCIAL_LOCAL_ENTREGA, LF.ENDERECO, LF.BAIRRO, LF.CEP, LF.CGC,
          LF.INSCRICAO_ESTADUAL, LF.DESCRICAO_LOCAL, CE.DESCRICAO, CEF.DESCRICAO
 ORDER BY NOME_PRODUTO)SQL";

// The participant's process and its delivery place (null when it has none).
const char *const DeliveryPlaceSql = R"SQL(SELECT /*PRG# 7131*/ P.SEQUENCIAL_LOCAL_ENTREGA
  FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
  JOIN DORVA_MAT.COTACAO_COMPRA C ON C.ID_COTACAO_COMPRA = CF.ID_COTACAO_COMPRA
  JOIN DORVA_MAT.PROCESSO_COMPRA P
    ON P.ANO_PROCESSO = C.ANO_PROCESSO AND P.NUMERO_PROCESSO = C.NUMERO_PROCESSO
 WHERE CF.ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor)SQL";

// of() looks for a direct child of the sheet with this object name, so the constructor has to set
// it.
const QString RequestReportName = QStringLiteral("QuoteRequestReport");
// Read from Q_Proposta for each material row in beforeDetail.
const QString RemarkField = QStringLiteral("OBSERVACAO");
// The detail's heights: a material alone, and the observation's memo.
constexpr double ShortDetailBand = 7.94;
// With an observation the detail band grows to 7.94 + 7.15 + 0.5 = 15.59 mm; without one it stays
// at 7.94 mm.
constexpr double RemarkMemoHeight = 7.15;

// The raw SQL is cut at its newlines into the list of lines the query expects.
QStringList requestSqlLines(const char *text) {
    return QString::fromUtf8(text).split(u'\n');
}

// Both the size and the weight are set on every call, so bold = false also clears a bold font.
plat::ReportElement &sizedText(plat::ReportElement &e, double points, bool bold = false) {
    e.font.setPointSizeF(points);
    e.font.setBold(bold);
    return e;
}

// The item table's columns, left to right (mm from the left margin).
struct ItemColumn {
    // Used as the suffix of element names and compared by text with SupplierBoxes.
    const char *name;
    const char *title;
    // Each column starts where the previous one ends, for example Produto at 8 + 64 = 72, where
    // Quantidade starts.
    double left;
    double width;
};
// The last column ends at 184 + 13.3 = 197.3 mm, which is A4's 210 mm less the two 6.35 mm margins
// set in build.
const ItemColumn ItemColumns[] = {
    {"Seq", "SEQ", 0, 8},
    {"Produto", "Produto", 8, 64},
    {"Quantidade", "Quantidade", 72, 18},
    {"Unidade", "Unid.", 90, 10},
    {"Imposto", "Imposto", 100, 14},
    {"Marca", "Marca", 114, 22},
    {"ValorUnitario", "Valor Unitário", 136, 18},
    {"ValorTotal", "Valor Total", 154, 18},
    {"PrazoEntrega", "Prazo Entrega (dias)", 172, 12},
    {"CodigoInterno", "Cód. Interno", 184, 13.3},
};
// The boxes the supplier fills in.
const char *const SupplierBoxes[] = {"Imposto", "Marca", "ValorUnitario", "ValorTotal",
                                     "PrazoEntrega"};

} // namespace

// The query is a QObject child of the report, and its SQL is set once; only its parameter changes,
// in open().
QuoteRequestReport::QuoteRequestReport(QObject *owner) : QObject(owner) {
    setObjectName(RequestReportName);
    Q_Proposta = new plat::Query(this);
    Q_Proposta->setObjectName(QStringLiteral("Q_Proposta"));
    Q_Proposta->setDatabaseName(DATA_BASE);
    Q_Proposta->setSql(requestSqlLines(PropostaSql));
    build(ppReport1, true);
    build(ppReportMail, false);
}

QuoteRequestReport::~QuoteRequestReport() = default;

// The sheet must not be null. Later calls on the same sheet reuse the instance, and with it the
// logo that is read once.
QuoteRequestReport &QuoteRequestReport::of(QObject *sheet) {
    if (auto *found =
            sheet->findChild<QuoteRequestReport *>(RequestReportName, Qt::FindDirectChildrenOnly))
        return *found;
    return *new QuoteRequestReport(sheet);
}

QString QuoteRequestReport::noDeliveryPlaceMessage() {
    return QStringLiteral("O processo de compra não possui Local de Entrega! Informe o Local de "
                          "Entrega antes de enviar a proposta.");
}

// The name depends only on the format, so every participant's attachment gets the same file name.
QString QuoteRequestReport::attachmentName(FileFormat format) {
    return format == FileFormat::Spreadsheet ? QStringLiteral("COTACAO.XLS")
                                             : QStringLiteral("COTACAO.PDF");
}

// printed picks the prefix of every element name ("pp" or "ppMail") and whether the SEQ heading
// has text; beforeReport and beforeDetail tell the two layouts apart by these.
void QuoteRequestReport::build(plat::Report &r, bool printed) {
    r.dataSet = Q_Proposta;
    r.page.paper = plat::PaperSize::A4;
    r.page.orientation = plat::PageOrientation::Portrait;
    r.page.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    r.title = QStringLiteral("Proposta de Compra");
    r.creator = PDF_CREATOR;
    r.beforePrint = [this](plat::Report &report) { beforeReport(report); };
    const double width = r.page.bodyRect().width();
    const QString p = printed ? QStringLiteral("pp") : QStringLiteral("ppMail");

    // Grouping on the supplier code lets the group header reset the row counter, so numbering
    // starts again at 1 for each supplier.
    plat::ReportGroup &group = r.addGroup(QStringLiteral("CODIGO_FORNECEDOR"));
    plat::ReportBand &h = group.header;
    h.beforePrint = [this](plat::ReportBand &) { m_sequence = 0; };
    // Every element name gets the layout's prefix, so the same name can exist in both layouts and
    // be looked up again by beforeDetail.
    auto label = [&](plat::ReportBand &band, const QString &name, const QRectF &box,
                     const char *text, double points = 8,
                     bool bold = false) -> plat::ReportElement & {
        return sizedText(band.addLabel(p + name, box, QString::fromUtf8(text)), points, bold);
    };
    auto data = [&](plat::ReportBand &band, const char *field, const QRectF &box, double points = 8,
                    bool bold = false) -> plat::ReportElement & {
        const QString f = QString::fromLatin1(field);
        return sizedText(band.addDataText(p + QStringLiteral("DB") + f, box, f), points, bold);
    };

    // The company and the process.
    plat::ReportElement &logo = h.addImage(p + QStringLiteral("Image1"), QRectF(0, 0, 38, 20));
    logo.keepAspect = true;
    (printed ? ppImage1 : ppImage2) = &logo;
    data(h, "RAZAO_SOCIAL_EMPRESA", QRectF(40, 0, 100, 5.5), 10, true);
    const struct {
        const char *caption;
        const char *field;
    } company[] = {{"Endereço:", "ENDERECO_EMPRESA"},
                   {"Município:", "MUNICIPIO_EMPRESA"},
                   {"Fone/Fax:", "FONE_FAX_EMPRESA"},
                   {"CNPJ / I.E:", "CNPJ_IE_EMPRESA"}};
    // The four company lines are placed at 6, 10.5, 15 and 19.5 mm, each 4.2 mm tall.
    double y = 6;
    int i = 0;
    for (const auto &line : company) {
        label(h, QStringLiteral("LabelEmpresa%1").arg(++i), QRectF(40, y, 18, 4.2), line.caption,
              7.5, true);
        data(h, line.field, QRectF(58, y, 82, 4.2), 7.5);
        y += 4.5;
    }
    // The process box runs from 142 mm to the right edge, so its width follows the page body.
    h.addRect(p + QStringLiteral("ShapeProcesso"), QRectF(142, 0, width - 142, 22)).penWidth = 0.3;
    label(h, QStringLiteral("LabelProcesso"), QRectF(144, 1.5, width - 146, 5),
          "Processo Compra:", 9, true);
    plat::ReportElement &number =
        data(h, "NUMERO_PROCESSO", QRectF(144, 8, width - 146, 11), 16, true);
    number.font.setItalic(true);
    number.alignment = Qt::AlignCenter;
    h.addLine(p + QStringLiteral("Line1"), QPointF(0, 23.5), QPointF(width, 23.5));
    label(h, QStringLiteral("LabelSolicitamos"), QRectF(0, 25, width, 5),
          "Solicitamos proposta para fornecimento de materiais abaixo relacionados.", 9);
    label(h, QStringLiteral("LabelDevolver"), QRectF(0, 30, width, 5),
          "Obs: Devolver sua proposta neste mesmo impresso.", 9, true);

    // The supplier.
    h.addRect(p + QStringLiteral("ShapeFornecedor"), QRectF(0, 36, width, 26.5)).penWidth = 0.3;
    // Two columns of caption and value: the left one starts at 2 mm, the right one at 133 mm,
    // where 133 + 24 + (width − 158) ends 1 mm before the right edge.
    const struct {
        const char *caption;
        const char *field;
        double left, captionWidth, fieldWidth, top;
    } supplier[] = {
        {"Fornecedor:", "NOME_FORNECEDOR", 2, 20, 110, 37},
        {"Vendedor(a):", "NOME_VENDEDOR", 133, 24, width - 158, 37},
        {"Endereço:", "ENDERECO", 2, 20, 110, 42},
        {"Fone:", "FONE", 133, 24, width - 158, 42},
        {"Cidade:", "CIDADE", 2, 20, 70, 47},
        {"Fax:", "FAX", 133, 24, width - 158, 47},
        {"CNPJ:", "CGC", 2, 20, 45, 52},
        {"Inscr. Estadual:", "INSCRICAO_ESTADUAL", 70, 26, 38, 52},
        {"e-mail:", "E_MAIL_COMPRADOR", 2, 20, 110, 57},
        {"Data Entrega:", "DATA_ENTREGA", 133, 24, width - 158, 57},
    };
    i = 0;
    for (const auto &s : supplier) {
        label(h, QStringLiteral("LabelFornecedor%1").arg(++i),
              QRectF(s.left, s.top, s.captionWidth, 4.5), s.caption, 8, true);
        plat::ReportElement &value =
            data(h, s.field, QRectF(s.left + s.captionWidth, s.top, s.fieldWidth, 4.5), 8,
                 QLatin1String(s.field) == QLatin1String("NOME_FORNECEDOR"));
        if (QLatin1String(s.field) == QLatin1String("DATA_ENTREGA"))
            value.displayFormat = QStringLiteral("dd/mm/yyyy");
    }
    // The postal code sits beside the city, whose value box ends at 2 + 20 + 70 = 92 mm.
    data(h, "CEP", QRectF(95, 47, 38, 4.5));

    // The item table's headings.
    for (const ItemColumn &c : ItemColumns) {
        const QString name = QString::fromLatin1(c.name);
        h.addRect(p + QStringLiteral("ShapeTitulo") + name, QRectF(c.left, 64, c.width, 9))
            .penWidth = 0.3;
        // In the mail layout the SEQ heading is blank, but the sequence numbers are still printed
        // in the rows.
        const bool seq = name == QLatin1String("Seq");
        plat::ReportElement &title =
            label(h, QStringLiteral("Titulo") + name, QRectF(c.left + 0.5, 64.5, c.width - 1, 8),
                  seq && !printed ? "" : c.title, 7, true);
        title.alignment = Qt::AlignCenter;
        title.wordWrap = true;
    }
    // The header ends at 73 mm, where the 9 mm headings that start at 64 mm end.
    h.height = 73;

    // One material.
    plat::ReportBand &d = r.detail;
    d.height = ShortDetailBand;
    d.beforePrint = [this](plat::ReportBand &band) { beforeDetail(band); };
    plat::ReportElement &seq = sizedText(
        d.addLabel(p + QStringLiteral("Sequencia"), QRectF(0.5, 0.8, 7, 4), QString()), 7.5);
    seq.alignment = Qt::AlignCenter;
    // The text is taken when the element prints, from the counter that beforeDetail raises for
    // each row.
    seq.beforePrint = [this](plat::ReportElement &e) { e.text = QString::number(m_sequence); };
    plat::ReportElement &product = data(d, "NOME_PRODUTO", QRectF(8.5, 0.8, 63, 6.5), 7.5);
    product.wordWrap = true;
    plat::ReportElement &quantity = data(d, "QUANTIDADE_COMPRA", QRectF(72.5, 0.8, 17, 4), 7.5);
    quantity.alignment = Qt::AlignRight | Qt::AlignTop;
    // Shows at most four decimals, so a converted quantity of 2.5 prints as 2,5 or 2.5 depending
    // on the locale, and 3 prints as 3.
    quantity.displayFormat = QStringLiteral("#,0.####");
    data(d, "UNIDADE_COMPRA", QRectF(90.5, 0.8, 9, 4), 7.5).alignment =
        Qt::AlignHCenter | Qt::AlignTop;
    data(d, "CODIGO_MATERIAL", QRectF(184.5, 0.8, 12.3, 4), 7.5).alignment =
        Qt::AlignHCenter | Qt::AlignTop;
    // Only the columns named in SupplierBoxes get a frame for the supplier to write in, inset by
    // 0.5 mm and 7.94 − 1 = 6.94 mm tall.
    for (const ItemColumn &c : ItemColumns)
        for (const char *box : SupplierBoxes)
            if (qstrcmp(c.name, box) == 0)
                d.addRect(p + QStringLiteral("Shape") + QLatin1String(c.name),
                          QRectF(c.left + 0.5, 0.5, c.width - 1, ShortDetailBand - 1))
                    .penWidth = 0.3;
    // Drawn just above the bottom of the short band, so it separates materials whether or not an
    // observation follows.
    d.addLine(p + QStringLiteral("LineItem"), QPointF(0, ShortDetailBand - 0.1),
              QPointF(width, ShortDetailBand - 0.1));
    // Placed right at the bottom of the short band, so it only shows when beforeDetail enlarges
    // the band. Like the memo, it moves down when the product name wraps taller.
    plat::ReportElement &obsLabel =
        sizedText(d.addLabel(p + QStringLiteral("LabelObservacao"),
                             QRectF(8.5, ShortDetailBand, 20, 4), QStringLiteral("Observação:")),
                  7, true);
    obsLabel.shiftRelativeTo = &product;
    plat::ReportElement &memo =
        sizedText(d.addMemo(p + QStringLiteral("MemoObservacao"),
                            QRectF(29, ShortDetailBand, width - 29, RemarkMemoHeight)),
                  7);
    memo.shiftRelativeTo = &product;

    // The supply conditions.
    plat::ReportBand &f = group.footer;
    // The footer closes each supplier group with the delivery place and the conditions the
    // supplier fills in.
    f.height = 56;
    label(f, QStringLiteral("LabelLocal"), QRectF(0, 2, 32, 5), "Local de Entrega:", 8, true);
    data(f, "DESCRICAO_LOCAL", QRectF(32, 2, 120, 5));
    label(f, QStringLiteral("LabelObs"), QRectF(0, 7, 10, 5), "OBS:", 8, true);
    data(f, "DESCRICAO_PROCESSO", QRectF(10, 7, width - 10, 5)).wordWrap = true;
    label(f, QStringLiteral("LabelCondicoes"), QRectF(0, 13, width, 5),
          "Condições de Fornecimentos:", 9, true);
    f.addRect(p + QStringLiteral("ShapeCondicoes"), QRectF(0, 18.5, width, 25)).penWidth = 0.3;
    // A lineEnd of 0 means no writing line, which applies to the freight row because it already
    // carries its own check boxes.
    const struct {
        const char *caption;
        double left, captionWidth, top, lineEnd;
    } conditions[] = {
        {"Pagamento:", 2, 22, 20, 120},
        {"Valor Total:", 125, 22, 20, width - 2},
        {"Frete por Conta:      (  ) Emitente    (  ) Destinatário    (  ) A Retirar", 2, 150, 26,
         0},
        {"Entrega Local:", 2, 22, 32, 120},
        {"Frete:", 125, 22, 32, width - 2},
        {"Local de Entrega:", 2, 28, 38, 120},
        {"Prazo Entrega:", 125, 22, 38, width - 2},
    };
    i = 0;
    for (const auto &c : conditions) {
        ++i;
        label(f, QStringLiteral("LabelCondicao%1").arg(i), QRectF(c.left, c.top, c.captionWidth, 5),
              c.caption, 8);
        // The line runs from the end of the caption to lineEnd, 4.5 mm below the top; for
        // Pagamento, from 24 to 120 mm at 24.5 mm.
        if (c.lineEnd > 0)
            f.addLine(p + QStringLiteral("LineCondicao%1").arg(i),
                      QPointF(c.left + c.captionWidth, c.top + 4.5),
                      QPointF(c.lineEnd, c.top + 4.5));
    }
    // The delivery address wraps, because the query joins several parts into it.
    data(f, "ENDERECO_ENTREGA", QRectF(0, 45, width, 4.5), 7.5).wordWrap = true;
    data(f, "INSCRICAO_ENTREGA", QRectF(0, 50, width, 4.5), 7.5);
}

void QuoteRequestReport::beforeReport(plat::Report &report) {
    m_sequence = 0;
    // The layout is told apart by the identity of the report object, not by its name.
    plat::ReportElement *image = &report == &ppReport1 ? ppImage1 : ppImage2;
    // Without a visible logo element the logo is never read.
    if (!image || !image->visible)
        return;
    // The logo is read once in the sheet's life; a logo that cannot be
    // read leaves the request without it.
    if (!m_logoRead) {
        m_logoRead = true;
        m_logo = LogotipoEmpresa();
    }
    image->image = m_logo;
}

// Runs once per material row. It numbers the row, then sizes the band to show or hide that
// material's observation.
void QuoteRequestReport::beforeDetail(plat::ReportBand &band) {
    ++m_sequence;
    // The prefix must match the one build used, otherwise the lookups below find no element.
    const QString p = &band == &ppReport1.detail ? QStringLiteral("pp") : QStringLiteral("ppMail");
    plat::ReportElement *memo = band.element(p + QStringLiteral("MemoObservacao"));
    plat::ReportElement *caption = band.element(p + QStringLiteral("LabelObservacao"));
    const plat::Field *field = Q_Proposta->findField(RemarkField);
    // A missing or null field counts as empty, and so does an observation made only of spaces,
    // which hides the memo.
    const QString text = field && !field->isNull() ? field->asString() : QString();
    const bool shown = !text.trimmed().isEmpty();
    memo->visible = shown;
    caption->visible = shown;
    if (shown) {
        // The memo's height and the band's height are set again on every row, so a row without an
        // observation does not keep the taller band of the row before it.
        memo->geometry.setHeight(RemarkMemoHeight);
        memo->text = text;
        band.height = ShortDetailBand + RemarkMemoHeight + 0.5;
    } else {
        memo->text.clear();
        band.height = ShortDetailBand;
    }
}

// The delivery-place query and the proposal query go to the database together in one pipeline.
void QuoteRequestReport::open(const QVariant &participantId) {
    auto place = newQuery(requestSqlLines(DeliveryPlaceSql));
    place->paramByName(QStringLiteral("id_cotacao_compra_fornecedor")).setValue(participantId);
    // Closed before the new parameter is set, so the query is reopened with the new participant.
    Q_Proposta->close();
    Q_Proposta->paramByName(QStringLiteral("id_cotacao_compra_fornecedor")).setValue(participantId);
    {
        plat::Pipeline pipeline(plat::Database::named(DATA_BASE));
        place->open(pipeline);
        Q_Proposta->open(pipeline);
        pipeline.send();
    }
    // Only a process that is found but has no delivery place is refused; an id that finds no
    // process passes this check.
    if (!place->isEmpty() &&
        place->fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).isNull()) {
        // Closed so that neither layout prints rows from a refused request.
        Q_Proposta->close();
        plat::showError(noDeliveryPlaceMessage());
        plat::abort();
    }
}

// The preview always shows the printed layout.
void QuoteRequestReport::preview(QWidget *owner) {
    auto form = plat::makeForm<TF_Preview>(owner);
    form->Execute(ppReport1);
}

void QuoteRequestReport::writeFile(const QString &path, FileFormat format) {
    // The file is always laid out from the mail layout, whatever the format.
    const plat::ReportDocument document = ppReportMail.layout();
    const bool written = format == FileFormat::Spreadsheet
                             ? plat::ReportXlsWriter::write(document, path)
                             : plat::ReportPdfWriter::write(document, path);
    // A false return from either writer is raised as a plat::Error with the no-pages message.
    if (!written)
        throw plat::Error(QStringLiteral("A proposta não tem páginas para enviar."));
}
