/*
 * Builds a printed report with one detail band for each row of Q_Relatorio, which is a
 * requisition, and two sub-detail lists under each band. Before a band prints, beforeDetail reads
 * the row's material and company. It reruns the month and stock queries and fills in the
 * consumption text, the average and the stock figures. After the band prints, afterDetail clears
 * those values and reopens the purchase and request lists for the same material. sixMonths turns
 * the month query into text and an average. The constructor lays out every element at fixed
 * positions through two small helpers.
 */
#include "U_Rel_Historico_Consumo_Compras.h"

#include "U_DORVA.h"
#include "data/Query.h"
#include "dialect/Dialect.h"
#include "format/DisplayFormat.h"
#include "reports/ReportSubDetail.h"

namespace {

// Number format shared by the monthly values, the average, the stock figures and the money
// columns: grouped thousands and two decimals.
const QString ValueFormat = QStringLiteral("##,###,###,##0.00");

// Each query is owned by the report, runs on DATA_BASE and takes the given statement lines.
plat::Query *makeQuery(QObject *owner, const char *name, const QStringList &sql) {
    auto *q = new plat::Query(owner);
    q->setObjectName(QLatin1String(name));
    q->setDatabaseName(DATA_BASE);
    q->sql() = sql;
    return q;
}

QFont boldFont() {
    QFont font;
    font.setBold(true);
    return font;
}

} // namespace

TF_Rel_Historico_Consumo_Compras::TF_Rel_Historico_Consumo_Compras(QWidget *parent)
    : TF_Relatorio_Default(parent), DetailBand1(QuickRep1.detail) {
    setObjectName(QStringLiteral("F_Rel_Historico_Consumo_Compras"));
    // The label's text and the report title below are the same string.
    QRLabel1->text = QStringLiteral("Histórico de Consumo e Compras");

    // One row per requisition from the history view, joined to its company. The company is shown
    // as "(code) name", with the code padded by the '09' format.
    Q_Relatorio = makeQuery(
        this, "Q_Relatorio",
        {QStringLiteral("SELECT V.* ,"),
         QStringLiteral("'('||TO_CHAR(E.CODIGO_EMPRESA,'09')||') '||E.RAZAO_SOCIAL RAZAO_SOCIAL"),
         QStringLiteral("  FROM DORVA_MAT.V_HISTORICO_CONSUMO_COMPRA V, DORVA_FIS.EMPRESA E"),
         QStringLiteral(" WHERE V.CODIGO_EMPRESA = E.CODIGO_EMPRESA")});
    // Output quantity summed per month for the material in the company's storerooms. Months come
    // newest first, so the first rows read are the latest months that had movement.
    Q_Mes = makeQuery(
        this, "Q_Mes",
        plat::dialect::withNlsMonths(
            QStringLiteral(
                "SELECT TO_CHAR(S.DATA_SALDO,'MON/YYYY') DATA, SUM(S.QUANTIDADE_SAIDA) VALOR\n"
                "  FROM DORVA_MAT.SALDO_ESTOQUE S, DORVA_MAT.ALMOXARIFADO A\n"
                " WHERE S.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO\n"
                "   AND A.CODIGO_EMPRESA = :EMPRESA\n"
                "   AND S.CODIGO_MATERIAL = :MATERIAL\n"
                " GROUP BY TO_CHAR(S.DATA_SALDO,'MON/YYYY')\n"
                " ORDER BY TO_DATE(TO_CHAR(S.DATA_SALDO,'MON/YYYY'),'MON/YYYY') DESC"))
            .split(u'\n'));
    // One row for the material: minimum stock, lead time, and stock at the current date for the
    // company.
    Q_Dados = makeQuery(
        this, "Q_Dados",
        plat::dialect::withSysdate(
            QStringLiteral("SELECT MATERIAL.ESTOQUE_MINIMO, MATERIAL.LEAD_TIME,\n"
                           "       DORVA_MAT.ESTOQUE_ATUAL(MATERIAL.CODIGO_MATERIAL, SYSDATE, "
                           ":EMPRESA) ESTOQUE_ATUAL\n"
                           "  FROM DORVA_MAT.MATERIAL\n"
                           " WHERE MATERIAL.CODIGO_MATERIAL = :MATERIAL"))
            .split(u'\n'));
    // Entries of the material, numbered by entry date with the newest first and the entry sequence
    // breaking ties; numbers 1 to 3 are kept, in that order. Each row carries its order, supplier,
    // price and quantity. The contact is the purchase participant's seller, or the supplier's
    // seller when no participant matches.
    Q_Ultima_Compra = makeQuery(
        this, "Q_Ultima_Compra",
        {QStringLiteral("SELECT X.* FROM ("),
         QStringLiteral("SELECT C.ANO_ORDEM_COMPRA || '/' || C.NUMERO_ORDEM_COMPRA ORDEM_COMPRA,"),
         QStringLiteral("       A.DATA_ENTRADA, B.CGC, SUBSTR(B.RAZAO_SOCIAL,1,40) FORNECEDOR,"),
         QStringLiteral("       C.PREVISAO_ENTREGA, F.VALOR_UNITARIO, F.QUANTIDADE, B.FONE,"),
         QStringLiteral("       NVL(E.VENDEDOR, B.NOME_VENDEDOR) VENDEDOR,"),
         QStringLiteral("       ROW_NUMBER() OVER (ORDER BY A.DATA_ENTRADA DESC,"),
         QStringLiteral("                          A.SEQUENCIAL_NOTA_ENTRADA DESC) NUMERO"),
         QStringLiteral("  FROM DORVA_MAT.NOTA_ENTRADA A"),
         QStringLiteral("  JOIN DORVA_MAT.ORDEM_COMPRA_ENTREGUE D"),
         QStringLiteral("    ON D.SEQUENCIAL_NOTA_ENTRADA = A.SEQUENCIAL_NOTA_ENTRADA"),
         QStringLiteral("  JOIN DORVA_MAT.ORDEM_COMPRA C"),
         QStringLiteral("    ON C.ANO_ORDEM_COMPRA = D.ANO_ORDEM_COMPRA"),
         QStringLiteral("   AND C.NUMERO_ORDEM_COMPRA = D.NUMERO_ORDEM_COMPRA"),
         QStringLiteral(
             "  JOIN DORVA_MAT.FORNECEDOR B ON B.CODIGO_FORNECEDOR = A.CODIGO_FORNECEDOR"),
         QStringLiteral("  JOIN DORVA_MAT.ITEM_ENTRADA F"),
         QStringLiteral("    ON F.SEQUENCIAL_NOTA_ENTRADA = A.SEQUENCIAL_NOTA_ENTRADA"),
         QStringLiteral("   AND F.CODIGO_MATERIAL = :MATERIAL"),
         QStringLiteral("  LEFT JOIN DORVA_MAT.PARTICIPANTE_COMPRA E"),
         QStringLiteral(
             "    ON E.ANO_PROCESSO = C.ANO_PROCESSO AND E.NUMERO_PROCESSO = C.NUMERO_PROCESSO"),
         QStringLiteral("   AND E.CODIGO_FORNECEDOR = C.CODIGO_FORNECEDOR) X"),
         QStringLiteral(" WHERE X.NUMERO BETWEEN 1 AND 3"),
         QStringLiteral(" ORDER BY X.NUMERO")});
    // The four newest: ordered by date before they are counted.
    Q_Ultimo_Pedido = makeQuery(
        this, "Q_Ultimo_Pedido",
        {QStringLiteral("SELECT X.* FROM ("),
         QStringLiteral("SELECT S.DATA, S.QUANTIDADE,"),
         QStringLiteral(
             "       'PEDIDOS SEM PROCESSO, SOLICITAÇÃO Nº:' || S.ANO_SOLICITACAO || '/' ||"),
         QStringLiteral("       S.NUMERO_SOLICITACAO SITUACAO"),
         QStringLiteral("  FROM DORVA_MAT.SOLICITACAO_COMPRA S"),
         QStringLiteral(" WHERE S.CODIGO_MATERIAL = :MATERIAL"),
         QStringLiteral("   AND S.ANO_PROCESSO IS NULL"),
         QStringLiteral("UNION ALL"),
         QStringLiteral("SELECT O.DATA_EMISSAO, SUM(S.QUANTIDADE),"),
         QStringLiteral("       'ORDEM_COMPRA NÃO ENTREGUE, Nº:' || O.ANO_ORDEM_COMPRA || '/' ||"),
         QStringLiteral("       O.NUMERO_ORDEM_COMPRA"),
         QStringLiteral("  FROM DORVA_MAT.ORDEM_COMPRA O, DORVA_MAT.SOLICITACAO_COMPRA S"),
         QStringLiteral(" WHERE S.ANO_PROCESSO = O.ANO_PROCESSO"),
         QStringLiteral("   AND S.NUMERO_PROCESSO = O.NUMERO_PROCESSO"),
         QStringLiteral("   AND S.CODIGO_MATERIAL = :MATERIAL"),
         QStringLiteral("   AND EXISTS (SELECT 1 FROM DORVA_MAT.ITEM_COMPRA I"),
         QStringLiteral("                WHERE I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA"),
         QStringLiteral("                  AND I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA"),
         QStringLiteral("                  AND I.CODIGO_MATERIAL = :MATERIAL)"),
         QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM DORVA_MAT.ORDEM_COMPRA_ENTREGUE D"),
         QStringLiteral("                    WHERE D.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA"),
         QStringLiteral("                      AND D.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA)"),
         QStringLiteral(" GROUP BY O.DATA_EMISSAO, O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA) X"),
         QStringLiteral(" ORDER BY X.DATA DESC"),
         QStringLiteral(" LIMIT 4")});

    // The report walks Q_Relatorio, and every band and sub-detail hangs off its current row.
    QuickRep1.dataSet = Q_Relatorio;
    QuickRep1.title = QStringLiteral("Histórico de Consumo e Compras");

    // The requisition: one to a page.
    plat::ReportBand &d = DetailBand1;
    // Each requisition starts on a new page.
    d.newPageBefore = true;
    // Adds a label 4.5 high at the given position and width, bold on request, and returns it so
    // callers can align it or tie it to another element.
    auto label = [&](plat::ReportBand &band, const char *name, double x, double y, double w,
                     const QString &text, bool bold = false) {
        plat::ReportElement &e = band.addLabel(QLatin1String(name), QRectF(x, y, w, 4.5), text);
        if (bold)
            e.font = boldFont();
        return &e;
    };
    // Adds a field-bound text with an optional display format. It is left and top aligned unless
    // an alignment is given.
    auto dataField = [&](plat::ReportBand &band, const char *name, double x, double y, double w,
                         const char *field, const QString &format = {},
                         Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
        plat::ReportElement &e =
            band.addDataText(QLatin1String(name), QRectF(x, y, w, 4.5), QLatin1String(field));
        e.displayFormat = format;
        e.alignment = align;
        return &e;
    };
    const Qt::Alignment rightAligned = Qt::AlignRight | Qt::AlignTop;
    label(d, "QRLabel2", 0, 2, 24, QStringLiteral("Empresa:"), true);
    dataField(d, "QRDBText1", 25, 2, 165, "RAZAO_SOCIAL");
    label(d, "QRLabel3", 0, 8, 24, QStringLiteral("Solicitação:"), true);
    // Starts empty. beforeDetail fills it with year/number for each row.
    QRLabelNumeroSolicitacao = label(d, "QRLabelNumeroSolicitacao", 25, 8, 30, QString());
    label(d, "QRLabel5b", 58, 8, 12, QStringLiteral("Data:"), true);
    dataField(d, "QRDBText2", 70, 8, 22, "DATA", QStringLiteral("dd/mm/yyyy"));
    label(d, "QRLabel6b", 96, 8, 44, QStringLiteral("Data de Necessidade:"), true);
    dataField(d, "QRDBText3", 141, 8, 25, "PREVISAO_ENTREGA", QStringLiteral("dd/mm/yyyy"));
    label(d, "QRLabel7", 0, 14, 24, QStringLiteral("Quantidade:"), true);
    dataField(d, "QRDBText4", 25, 14, 28, "QUANTIDADE", QStringLiteral("#########0.00"),
              rightAligned);
    dataField(d, "QRDBText5", 55, 14, 15, "CODIGO_UNIDADE_MEDIDA");
    label(d, "QRLabel8", 80, 14, 22, QStringLiteral("Solicitante:"), true);
    dataField(d, "QRDBText6", 103, 14, 87, "SOLICITANTE");
    label(d, "QRLabel9", 0, 20, 24, QStringLiteral("Material:"), true);
    dataField(d, "QRDBText7", 25, 20, 20, "CODIGO_MATERIAL");
    dataField(d, "QRDBText8", 47, 20, 143, "MATERIAL");
    label(d, "QRLabel10", 0, 26, 24, QStringLiteral("Família:"), true);
    dataField(d, "QRDBText9", 25, 26, 70, "FAMILIA");
    label(d, "QRLabel11", 100, 26, 14, QStringLiteral("Grupo:"), true);
    dataField(d, "QRDBText10", 115, 26, 75, "GRUPO");
    label(d, "QRLabel12", 0, 32, 28, QStringLiteral("ICMS Entrada:"), true);
    dataField(d, "QRDBText11", 29, 32, 14, "ICMS_ENTRADA", QStringLiteral("#0.00"), rightAligned);
    label(d, "QRLabel13", 47, 32, 24, QStringLiteral("IPI Entrada:"), true);
    dataField(d, "QRDBText12", 72, 32, 14, "IPI_ENTRADA", QStringLiteral("#0.00"), rightAligned);
    label(d, "QRLabel14", 92, 32, 24, QStringLiteral("ICMS Saída:"), true);
    dataField(d, "QRDBText13", 117, 32, 14, "ICMS_SAIDA", QStringLiteral("#0.00"), rightAligned);
    label(d, "QRLabel15", 138, 32, 20, QStringLiteral("IPI Saída:"), true);
    dataField(d, "QRDBText14", 159, 32, 14, "IPI_SAIDA", QStringLiteral("#0.00"), rightAligned);
    label(d, "QRLabel16", 0, 38, 24, QStringLiteral("Observação:"), true);
    // The remarks memo shows OBSERVACAO. The title and month list below it are tied to it through
    // shiftRelativeTo.
    plat::ReportElement &remarks = d.addMemo(QStringLiteral("QRDBMemo1"), QRectF(25, 38, 165, 4.5));
    remarks.fieldName = QStringLiteral("OBSERVACAO");
    plat::ReportElement *title =
        label(d, "QRLabel17", 0, 45, 80, QStringLiteral("Consumo nos últimos 6 meses"), true);
    title->shiftRelativeTo = &remarks;
    // Holds the month list that beforeDetail writes. It is tied to the memo, and every element of
    // the figures block is tied to it in turn.
    QRRichText1 = &d.addMemo(QStringLiteral("QRRichText1"), QRectF(0, 51, 190, 4.5));
    QRRichText1->shiftRelativeTo = &remarks;
    // Base line of the figures block. Its rows sit at 58, 64 for the lead time, 72 for the
    // purchases heading and 78 for the column titles.
    const double y = 58;
    // Ties an element to the month list and returns it, so it can wrap a label call.
    auto below = [&](plat::ReportElement *e) {
        e->shiftRelativeTo = QRRichText1;
        return e;
    };
    below(label(d, "QRLabel18", 0, y, 38, QStringLiteral("Média de Consumo:"), true));
    // Holds the average, right aligned. QRLabel25, QRLabel26 and QRLabel27 below take the minimum
    // stock, the current stock and the lead time.
    QRLabel21 = below(label(d, "QRLabel21", 39, y, 26, QString()));
    QRLabel21->alignment = rightAligned;
    below(label(d, "QRLabel19", 70, y, 26, QStringLiteral("Est. Mínimo:"), true));
    QRLabel25 = below(label(d, "QRLabel25", 97, y, 25, QString()));
    QRLabel25->alignment = rightAligned;
    below(label(d, "QRLabel20", 128, y, 26, QStringLiteral("Qtd Estoque:"), true));
    QRLabel26 = below(label(d, "QRLabel26", 155, y, 30, QString()));
    QRLabel26->alignment = rightAligned;
    below(label(d, "QRLabel22", 0, y + 6, 38, QStringLiteral("Lead Time:"), true));
    QRLabel27 = below(label(d, "QRLabel27", 39, y + 6, 26, QString()));
    QRLabel27->alignment = rightAligned;
    below(label(d, "QRLabel23", 0, y + 14, 80, QStringLiteral("3 Últimas Compras"), true));
    // Titles of the purchase columns. Each x and width equals those of the purchase field printed
    // under it; for example "Fornecedor" at 54, width 60, heads FORNECEDOR.
    const struct {
        const char *name;
        double x, w;
        const char *text;
        bool right;
    } purchaseTitles[] = {
        {"QRLabel24", 0, 20, "Data", false},        {"QRLabel28", 22, 30, "CNPJ / CPF", false},
        {"QRLabel29", 54, 60, "Fornecedor", false}, {"QRLabel30", 116, 20, "Prev. Ent.", false},
        {"QRLabel31", 138, 22, "Qtd. Req.", true},  {"QRLabel32", 162, 28, "Valor", true}};
    for (const auto &t : purchaseTitles) {
        plat::ReportElement *e =
            below(label(d, t.name, t.x, y + 20, t.w, QString::fromUtf8(t.text), true));
        if (t.right)
            e->alignment = rightAligned;
    }
    // y + 26 = 84: the column titles at 78, plus their 4.5 height and a small margin.
    d.height = y + 26;
    // beforeDetail fills the band's computed values from the current row. afterDetail clears them
    // and opens the lists for that row's material.
    d.beforePrint = [this](plat::ReportBand &) { beforeDetail(); };
    d.afterPrint = [this](plat::ReportBand &) { afterDetail(); };

    // The three latest purchases, and under them the open requests.
    SubDetailCompras = &d.addSubDetail(Q_Ultima_Compra);
    // Printed even with no purchases, because its footer carries the heading of the request list
    // that follows.
    SubDetailCompras->printIfEmpty = true;
    plat::ReportBand &purchase = SubDetailCompras->detail;
    // Two lines per purchase: the values at 0.5, then order, contact and phone at 5.5, within a
    // height of 11.
    purchase.height = 11;
    dataField(purchase, "QRDBText15", 0, 0.5, 20, "DATA_ENTRADA", QStringLiteral("dd/mm/yyyy"));
    dataField(purchase, "QRDBText16", 22, 0.5, 30, "CGC");
    dataField(purchase, "QRDBText17", 54, 0.5, 60, "FORNECEDOR");
    dataField(purchase, "QRDBText18", 116, 0.5, 20, "PREVISAO_ENTREGA",
              QStringLiteral("dd/mm/yyyy"));
    dataField(purchase, "QRDBText19", 138, 0.5, 22, "QUANTIDADE", QStringLiteral("######0.00"),
              rightAligned);
    dataField(purchase, "QRDBText20", 162, 0.5, 28, "VALOR_UNITARIO", ValueFormat, rightAligned);
    label(purchase, "QRLabel33", 0, 5.5, 32, QStringLiteral("Ordem Compra:"), true);
    dataField(purchase, "QRDBText21", 33, 5.5, 25, "ORDEM_COMPRA");
    label(purchase, "QRLabel34", 60, 5.5, 18, QStringLiteral("Contato:"), true);
    dataField(purchase, "QRDBText22", 79, 5.5, 45, "VENDEDOR");
    label(purchase, "QRLabel35", 126, 5.5, 20, QStringLiteral("Telefone:"), true);
    dataField(purchase, "QRDBText23", 147, 5.5, 43, "FONE");
    // The footer heads the request list. Its titles start at the same x as the request fields: 0,
    // 22 and 60.
    plat::ReportBand &footer = SubDetailCompras->footer;
    footer.height = 13;
    label(footer, "QRLabel36", 0, 2, 80, QStringLiteral("4 Últimas Solicitações"), true);
    label(footer, "QRLabel37", 0, 8, 20, QStringLiteral("Data"), true);
    label(footer, "QRLabel38", 22, 8, 30, QStringLiteral("Qtde Solicitada"), true)->alignment =
        rightAligned;
    label(footer, "QRLabel39", 60, 8, 120, QStringLiteral("Situação"), true);

    // Open requests: requisitions without a process, and undelivered purchase orders holding the
    // material, summed per order.
    SubDetailPedidos = &d.addSubDetail(Q_Ultimo_Pedido);
    // Printed even when there are no requests.
    SubDetailPedidos->printIfEmpty = true;
    plat::ReportBand &order = SubDetailPedidos->detail;
    order.height = 5;
    dataField(order, "QRDBText24", 0, 0.5, 20, "DATA", QStringLiteral("dd/mm/yyyy"));
    dataField(order, "QRDBText25", 22, 0.5, 30, "QUANTIDADE", ValueFormat, rightAligned);
    dataField(order, "QRDBText26", 60, 0.5, 130, "SITUACAO");
}

TF_Rel_Historico_Consumo_Compras::~TF_Rel_Historico_Consumo_Compras() = default;

TF_Rel_Historico_Consumo_Compras::Consumption
TF_Rel_Historico_Consumo_Compras::sixMonths(plat::Query &months) {
    // Reads at most six rows starting from the first. Each row adds "DATA: value - " to the text
    // and its value to the sum.
    Consumption consumption;
    double sum = 0;
    int read = 0;
    for (months.first(); !months.eof() && read < 6; months.next(), ++read) {
        const double value = months.fieldByName(QStringLiteral("VALOR")).asFloat();
        consumption.text +=
            months.fieldByName(QStringLiteral("DATA")).asString() + QStringLiteral(": ") +
            plat::DisplayFormat::formatNumber(value, ValueFormat) + QStringLiteral(" - ");
        sum += value;
    }
    // Always divided by 6, however many months were read. Rows of 10, 20 and 30 give 60 / 6 = 10.
    // No rows give an empty text and 0.
    consumption.average = sum / 6;
    return consumption;
}

void TF_Rel_Historico_Consumo_Compras::openLists(const QVariant &material) {
    // Each list query is closed before its MATERIAL is bound, so open runs the statement again for
    // the new material.
    for (plat::Query *q : {Q_Ultima_Compra, Q_Ultimo_Pedido}) {
        q->close();
        q->paramByName(QStringLiteral("MATERIAL")).setValue(material);
        q->open();
    }
}

void TF_Rel_Historico_Consumo_Compras::beforeDetail() {
    plat::Query &r = *Q_Relatorio;
    // Both keys come from the requisition row about to print.
    const QVariant material = r.fieldByName(QStringLiteral("CODIGO_MATERIAL")).value();
    const QVariant empresa = r.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    QRLabelNumeroSolicitacao->text = r.fieldByName(QStringLiteral("ANO_SOLICITACAO")).asString() +
                                     u'/' +
                                     r.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asString();
    // Rerun for this requisition's company and material.
    Q_Mes->close();
    Q_Mes->paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
    Q_Mes->paramByName(QStringLiteral("MATERIAL")).setValue(material);
    Q_Mes->open();
    // Because Q_Mes is newest first, the months listed are the latest six that had movement.
    const Consumption consumption = sixMonths(*Q_Mes);
    QRRichText1->text = consumption.text;
    QRLabel21->text = plat::DisplayFormat::formatNumber(consumption.average, ValueFormat);
    Q_Dados->close();
    Q_Dados->paramByName(QStringLiteral("EMPRESA")).setValue(empresa);
    Q_Dados->paramByName(QStringLiteral("MATERIAL")).setValue(material);
    Q_Dados->open();
    // A null minimum or stock prints as 0.00 rather than as an empty field.
    const auto numberOf = [&](const char *name) {
        const plat::Field &f = Q_Dados->fieldByName(QLatin1String(name));
        return f.isNull() ? 0.0 : f.asFloat();
    };
    QRLabel25->text = plat::DisplayFormat::formatNumber(numberOf("ESTOQUE_MINIMO"), ValueFormat);
    QRLabel26->text = plat::DisplayFormat::formatNumber(numberOf("ESTOQUE_ATUAL"), ValueFormat);
    // The lead time is printed as the field's text, with no number format.
    QRLabel27->text = Q_Dados->fieldByName(QStringLiteral("LEAD_TIME")).asString();
}

void TF_Rel_Historico_Consumo_Compras::afterDetail() {
    // Cleared after the band prints. beforeDetail sets them again for the next requisition.
    QRRichText1->text.clear();
    QRLabel25->text.clear();
    QRLabel26->text.clear();
    QRLabel27->text.clear();
    // Opens both lists for CODIGO_MATERIAL of Q_Relatorio's current row, the requisition just
    // printed.
    openLists(Q_Relatorio->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
}
