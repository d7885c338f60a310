// The printed purchase order read back from its PDF, as the supplier
// reads it: the instalments by the company's setting (due dates, or
// days), the pages of a long order each naming the order, its item
// columns and which of the order's pages it is, and no text or figure the
// supplier must read cut short. On the demo orders (process 2026/40 of
// company 1, which prints due dates, and 2026/42 of company 2, which
// prints days), on a process of two approved orders, one of 40 items
// (2026/9350), on an order of the largest figures its columns print
// beside ordinary ones (2026/9360) and on one whose company, supplier,
// delivery place, buyer and approvers have the longest names and
// addresses their columns hold (2026/9370).

#include "LibrarySuite.h"
#include "PdfText.h"
#include "PurchaseOrderReport.h"
#include "TestDb.h"
#include "U_DORVA.h"
#include "format/DisplayFormat.h"
#include "reports/Report.h"
#include "reports/ReportPdfWriter.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The long order and the short one of process 2026/9350.
constexpr int LongProcess = 9350;
// The order of 40 items on process 9350, for supplier 1001 with freight of 35.90 and three
// instalments; its number differs from the process number, so a test can tell the order's key from
// the process's.
constexpr int LongOrder = 9340;
// The second order of process 9350, for supplier 1002: two items of units PC and CX. Those units
// are why the item pattern in everyPageNamesItsOrder, which requires UN, never collects its items.
constexpr int ShortOrder = 9341;
// The order of the largest figures.
constexpr int LargeProcess = 9360;
// The order of the longest texts, and those texts.
constexpr int LongTextsProcess = 9370;
// Used both as company 9's and as supplier 9370's name, so it must print whole in two places;
// supplierTextsWhole looks for each of its words as a whole token.
const QString LongCompany = QStringLiteral("COMPANHIA PARANAENSE DE INDÚSTRIA E COMÉRCIO DE PEÇAS, "
                                           "MÁQUINAS E EQUIPAMENTOS AGRÍCOLAS LTDA");
// Bound as the street of company 9, of delivery place 9370 and of supplier 9370.
const QString LongStreet = QStringLiteral("AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIRA, "
                                          "CONJUNTO EMPRESARIAL TORRE NORTE, BLOCO B");
// Bound as the city of company 9 and supplier 9370, and as the description of city 9370 that the
// delivery place points to.
const QString LongCity = QStringLiteral("VILA BELA DA SANTÍSSIMA TRINDADE DO MATO GROSSO DO NORTE");
// Bound only as the district of delivery place 9370.
const QString LongDistrict =
    QStringLiteral("JARDIM DAS AMÉRICAS E PARQUE INDUSTRIAL DE CAMPINA DO ARRUDA");
// Bound only as the description of delivery place 9370.
const QString LongPlace =
    QStringLiteral("ALMOXARIFADO CENTRAL DA UNIDADE FABRIL DE CAMPINA DO ARRUDA");
// The seller of supplier 9370, entity 9370, and the name of the buyer and of all three approvers.
const QString LongPerson =
    QStringLiteral("JOSÉ CARLOS DE ALBUQUERQUE CAVALCANTI FERREIRA DOS SANTOS");
// The e-mail of supplier 9370; it has no spaces, so it must come out of the PDF as a single token.
const QString LongMail = QStringLiteral(
    "departamento.comercial.vendas.corporativas@metalurgica-paranaense.example.com.br");

// The item column titles every page must carry. Two are of two words, which is why the test joins
// a page's words with single spaces before searching.
const QStringList ItemTitles{"SEQ.",           "QTDE", "UND", "COD. INTERNO", "MARCA", "PRODUTO",
                             "VALOR UNITÁRIO", "ICMS", "IPI", "ST",           "TOTAL"};

} // namespace

// prepareSuite inserts processes 9350, 9360 and 9370 on the admin connection. Each test prints a
// process's orders into m_dir and reads the PDF back through pdftext. A name reused by several
// data rows is written over in the same directory.
class tst_PurchaseOrderReport : public LibrarySuite {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Runs on the admin connection; params bind to $1, $2 and so on, in order.
    void exec(const QString &sql, const QStringList &params = {}) {
        testdb::exec(admin(), sql, params);
    }
    // Every order of a process, printed to a PDF file of this name.
    QString print(const QString &name, int process) {
        // Each row comes back as strings; column 0 is the order number.
        const QList<QStringList> orders =
            testdb::rows(admin(),
                         "SELECT numero_ordem_compra FROM dorva_mat.ordem_compra"
                         " WHERE ano_processo = 2026 AND numero_processo = $1::numeric",
                         {QString::number(process)});
        // List 1 is cleared and refilled with this process's order numbers. The same key 1 is the
        // first argument given to openOrders below.
        LimpaClausulaIn(1);
        for (const QStringList &o : orders)
            InsereClausulaIn(1, o[0].toDouble());
        // A new report for each print, so nothing from an earlier print is reused.
        PurchaseOrderReport report;
        const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
        // If either the opening or the PDF writing fails, the empty string comes back; every
        // caller checks for it with QVERIFY before reading the file.
        if (!report.openOrders(1, 0, 2026, 2026, process) ||
            !plat::ReportPdfWriter::write(report.ppReport1->layout(), pdf))
            return QString();
        return pdf;
    }
    // Reads the PDF's Pages entry; if the entry cannot be read, toInt gives 0 and the page loops
    // run no check.
    static int pages(const QString &pdf) {
        return pdftext::info(pdf, QStringLiteral("Pages")).toInt();
    }
    // Every figure the process's orders print, as the report's formats
    // write them: each item's quantity, price, taxes and total, each
    // order's totals and its instalments' values.
    QStringList figures(int process) {
        using plat::DisplayFormat::formatNumber;
        // Amounts keep a minus section for negatives; percentages have none.
        const QString amount = QStringLiteral("#,0.00;-#,0.00");
        const QString percent = QStringLiteral("#,0.00");
        const QStringList key{QString::number(process)};
        // An item's ST prints only where it has one.
        const QStringList itemFormats{
            QString(), QStringLiteral("#,0.00000;-#,0.00000"), percent, percent, amount, amount};
        // The item total adds each tax rounded to cents. For g = 1 of the long order: 3 x 10.4245
        // = 31.2735, stored as 31.27; ICMS at 18% rounds to 5.63 and IPI at 5% to 1.56; with no ST
        // the total is 38.46. A NULL column, such as a missing ST, arrives empty and is skipped.
        QStringList found;
        for (const QStringList &i : testdb::rows(
                 admin(),
                 "SELECT i.quantidade, i.valor_unitario, i.percentual_icms, i.percentual_ipi,"
                 " i.valor_icms_st, i.valor_total"
                 " + round(i.quantidade * i.valor_unitario * i.percentual_icms / 100, 2)"
                 " + round(i.quantidade * i.valor_unitario * i.percentual_ipi / 100, 2)"
                 " + coalesce(i.valor_icms_st, 0)"
                 " FROM dorva_mat.item_compra i JOIN dorva_mat.ordem_compra o"
                 " USING (ano_ordem_compra, numero_ordem_compra)"
                 " WHERE o.ano_processo = 2026 AND o.numero_processo = $1::numeric"
                 " AND i.aprovado = 1",
                 key))
            for (int c = 0; c < i.size(); ++c)
                if (!i[c].isEmpty())
                    found << formatNumber(i[c].toDouble(), itemFormats[c]);
        // Per order: items summed after trunc, freight, ICMS summed unrounded, stored IPI, ST
        // rounded, discounts, surcharges and the order total. The UNION then adds each
        // instalment's value, with NULLs that are skipped. For order 9341 the items give 551.10 +
        // 249.00 = 800.10 and the ICMS gives 99.198 + 44.82 = 144.018, printed with two decimals.
        for (const QStringList &o : testdb::rows(
                 admin(),
                 "SELECT t.items, o.frete, t.icms, o.ipi, t.st, o.valor_descontos,"
                 " o.valor_acrescimos, t.items + o.ipi + t.st + o.frete - o.valor_descontos"
                 " + o.valor_acrescimos + t.icms"
                 " FROM dorva_mat.ordem_compra o CROSS JOIN LATERAL"
                 " (SELECT sum(trunc(i.valor_total, 2)) items,"
                 " sum(i.quantidade * i.valor_unitario * i.percentual_icms / 100) icms,"
                 " sum(round(coalesce(i.valor_icms_st, 0), 2)) st"
                 " FROM dorva_mat.item_compra i WHERE i.ano_ordem_compra = o.ano_ordem_compra"
                 " AND i.numero_ordem_compra = o.numero_ordem_compra AND i.aprovado = 1) t"
                 " WHERE o.ano_processo = 2026 AND o.numero_processo = $1::numeric"
                 " UNION ALL SELECT p.valor_parcela, NULL, NULL, NULL, NULL, NULL, NULL, NULL"
                 " FROM dorva_mat.pagamento_compra p"
                 " WHERE p.ano_processo = 2026 AND p.numero_processo = $1::numeric",
                 key))
            for (const QString &value : o)
                if (!value.isEmpty())
                    found << formatNumber(value.toDouble(), amount);
        // The list can hold the same text twice; each entry is only checked for presence.
        return found;
    }

    // Only m_dir is checked here; every insert goes through exec on the admin connection.
    void prepareSuite() override {
        QVERIFY(m_dir.isValid());
        // Process 9350 of company 1 and delivery place 1.
        exec("INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo,"
             " data_abertura, descricao, situacao, codigo_usuario, codigo_empresa,"
             " sequencial_local_entrega, redespacho) VALUES (2026, 9350, current_date - 5,"
             " 'REPOSIÇÃO DA MANUTENÇÃO', 'E', 'COMPRADOR', 1, 1, 0)");
        // Both participants are closed (encerrada 1), with payment terms 4 and 2.
        exec("INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo,"
             " numero_processo) VALUES (9350, 2026, 9350)");
        exec("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
             " id_cotacao_compra, codigo_fornecedor, ordem, encerrada,"
             " id_condicao_pagamento_compra) VALUES (93501, 9350, 1001, 1, 1, 4),"
             " (93502, 9350, 1002, 2, 1, 2)");
        // Forty spare parts, every fifth with a name that takes lines; every
        // fourth of a brand longer than its column.
        exec("INSERT INTO dorva_mat.material (codigo_material, nome, codigo_familia,"
             " codigo_grupo, codigo_unidade_medida)"
             " SELECT 9300 + g, 'PEÇA DE REPOSIÇÃO ' || g || CASE WHEN g % 5 = 0"
             " THEN ' PARA A PRENSA HIDRÁULICA DA LINHA 3, COM CERTIFICADO DE ENSAIO' ELSE ''"
             " END, 2, 1, 'UN' FROM generate_series(1, 40) g");
        // Both orders are approved ('S') and unsent. 9340 carries freight, so the freight figure
        // also appears among the figures.
        exec("INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
             " ano_processo, numero_processo, codigo_empresa, codigo_fornecedor, data_emissao,"
             " previsao_entrega, aprovado, data_aprovado, enviada, usuario_criacao, frete)"
             " VALUES (2026, 9340, 2026, 9350, 1, 1001, current_date - 2, current_date + 8, 'S',"
             " current_date - 1, 0, 'COMPRADOR', 35.90), (2026, 9341, 2026, 9350, 1, 1002,"
             " current_date - 2, current_date + 12, 'S', current_date - 1, 0, 'COMPRADOR', 0)");
        // Quantities run from 2 to 8 (2 + g % 7), and prices have four decimals. The brand is long
        // every fourth item and ST is 1.25 every third. For g = 40: 7 x 414.8545 = 2903.9815,
        // stored as 2903.98. All are of unit UN with codes 9301 to 9340, which the page pattern
        // matches.
        exec("INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
             " sequencial_item_compra, codigo_material, quantidade, valor_unitario,"
             " codigo_unidade_medida, marca, percentual_icms, percentual_ipi, valor_icms_st,"
             " valor_total)"
             " SELECT 2026, 9340, g, 9300 + g, 2 + g % 7, 10.37 * g + 0.0545, 'UN',"
             " CASE WHEN g % 4 = 0 THEN 'GENERAL CABLE DO BRASIL' ELSE 'SKF' END, 18, 5,"
             " CASE WHEN g % 3 = 0 THEN 1.25 END, round((2 + g % 7) * (10.37 * g + 0.0545), 2)"
             " FROM generate_series(1, 40) g");
        // 30 x 18.37 = 551.10 and 10 x 24.9 = 249.00, stored as the totals.
        exec("INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
             " sequencial_item_compra, codigo_material, quantidade, valor_unitario,"
             " codigo_unidade_medida, marca, percentual_icms, valor_total)"
             " VALUES (2026, 9341, 1, 101, 30, 18.37, 'PC', 'CHAMEX', 18, 551.10),"
             " (2026, 9341, 2, 104, 10, 24.9, 'CX', 'BIC', 18, 249.00)");
        // Three instalments of supplier 1001 (4112.37 + 4112.37 + 4112.41 = 12337.15) and one of
        // supplier 1002.
        exec("INSERT INTO dorva_mat.pagamento_compra (ano_processo, numero_processo,"
             " codigo_fornecedor, codigo_forma_pagamento, data_vencimento, valor_parcela)"
             " VALUES (2026, 9350, 1001, 3, current_date + 38, 4112.37),"
             " (2026, 9350, 1001, 5, current_date + 68, 4112.37),"
             " (2026, 9350, 1001, 6, current_date + 98, 4112.41),"
             " (2026, 9350, 1002, 2, current_date + 40, 945.14)");

        // An order of the largest figures a real order reaches, beside an
        // ordinary item with cents: ICMS and IPI quoted as amounts on a
        // small item (100,00 and 150,00 on 3 x 0,05, held as percentages),
        // the largest unit price, the largest quantity, ten items of the
        // largest total with their taxes, and the instalments of the order's
        // total.
        exec("INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo,"
             " data_abertura, descricao, situacao, codigo_usuario, codigo_empresa,"
             " sequencial_local_entrega, redespacho) VALUES (2026, 9360, current_date - 5,"
             " 'TURBINA DA USINA', 'E', 'COMPRADOR', 1, 1, 0)");
        // The quotation of process 9360, with one closed participant, supplier 1001.
        exec("INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo,"
             " numero_processo) VALUES (9360, 2026, 9360)");
        exec("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
             " id_cotacao_compra, codigo_fornecedor, ordem, encerrada,"
             " id_condicao_pagamento_compra) VALUES (93601, 9360, 1001, 1, 1, 4)");
        // Order 9360 carries freight, discounts 44.33 and surcharges 12.50; figures() adds all
        // three into the order total it expects.
        exec("INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
             " ano_processo, numero_processo, codigo_empresa, codigo_fornecedor, data_emissao,"
             " previsao_entrega, aprovado, data_aprovado, enviada, usuario_criacao, frete,"
             " valor_descontos, valor_acrescimos) VALUES (2026, 9360, 2026, 9360, 1, 1001,"
             " current_date - 2, current_date + 30, 'S', current_date - 1, 0, 'COMPRADOR',"
             " 35.90, 44.33, 12.50)");
        // Material 102 holds the amounts as percentages on 3 x 0.05 = 0.15. 66666.6667% of it
        // gives 100.00 and 99999.99% gives 149.999985, which rounds to 150.00. The ten items after
        // it are sequences 5 to 14, each 10 x 9999999.999 with a total of 99999999.99.
        exec("INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
             " sequencial_item_compra, codigo_material, quantidade, valor_unitario,"
             " codigo_unidade_medida, marca, percentual_icms, percentual_ipi, valor_icms_st,"
             " valor_total)"
             " SELECT 2026, 9360, row_number() OVER (), m, q, p, u, 'SKF', icms, ipi, st,"
             " round(q * p, 2) FROM (VALUES (101, 12.5, 18.37, 'PC', 18, 5, 1.25),"
             " (102, 3, 0.05, 'UN', 66666.6667, 99999.99, NULL),"
             " (103, 9, 9999999.99999, 'RL', 18, 5, 9999999.99),"
             " (104, 999999.9999, 99.99999, 'CX', 12, 10, 99999999.99)) v (m, q, p, u, icms, ipi, "
             "st)"
             " UNION ALL SELECT 2026, 9360, 4 + g, 9300 + g, 10, 9999999.999, 'UN', 'SKF', 25, 300,"
             " 99999999.99, 99999999.99 FROM generate_series(1, 10) g");
        // The order's IPI is the sum of each item's IPI rounded to cents, the same rounding
        // figures() applies per item.
        exec("UPDATE dorva_mat.ordem_compra SET ipi = (SELECT sum(round(quantidade"
             " * valor_unitario * percentual_ipi / 100, 2)) FROM dorva_mat.item_compra"
             " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 9360)"
             " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 9360");
        // Each of the three instalments is a third of t, rounded to cents; t sums each item's
        // total with its ICMS and IPI rounded, plus its ST. They fall due at 60, 90 and 120 days,
        // with forms 3, 5 and 6.
        exec("INSERT INTO dorva_mat.pagamento_compra (ano_processo, numero_processo,"
             " codigo_fornecedor, codigo_forma_pagamento, data_vencimento, valor_parcela)"
             " SELECT 2026, 9360, 1001, f, current_date + d, round(t / 3, 2)"
             " FROM (SELECT sum(valor_total + round(quantidade * valor_unitario"
             " * percentual_icms / 100, 2) + round(quantidade * valor_unitario"
             " * percentual_ipi / 100, 2) + coalesce(valor_icms_st, 0)) t"
             " FROM dorva_mat.item_compra WHERE numero_ordem_compra = 9360) s,"
             " (VALUES (3, 60), (5, 90), (6, 120)) v (f, d)");

        // An order whose company, supplier, delivery place, buyer and three
        // approvers carry the longest names and addresses their columns
        // hold; the supplier's phones are of 20 digits.
        exec("INSERT INTO dorva_fis.empresa (codigo_empresa, razao_social, cgc, endereco, numero,"
             " cidade, uf, cep, fone, fax, inscricao_estadual) VALUES (9, $1, '11222333000181', $2,"
             " 'KM 12,5 SN', $3, 'MT', '78000-000', '(065) 3322-4455 R.12', '(065) 3322-4456 R.13',"
             " '101.234.567-89')",
             {LongCompany, LongStreet, LongCity});
        // City 9370, which the delivery place below refers to.
        exec("INSERT INTO dorva_fin.cidade (codigo_cidade, descricao, uf) VALUES (9370, $1, 'MT')",
             {LongCity});
        exec("INSERT INTO dorva_mat.local_entrega (sequencial_local_entrega, descricao_local,"
             " local_default, endereco, bairro, cep, codigo_cidade) VALUES (9370, $1, 0, $2, $3,"
             " '78000-000', 9370)",
             {LongPlace, LongStreet, LongDistrict});
        // Phone and fax of 20 digits, and the street number "SALA 1502B", which the test looks for
        // as a whole token.
        exec("INSERT INTO dorva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, fone, fax,"
             " nome_vendedor, endereco, numero, cidade, cep, e_mail) VALUES (9370, $1,"
             " '12345678000195', '41999999999999999999', '41999999999999999999', $2, $3,"
             " 'SALA 1502B', $4, '78000-000', $5)",
             {LongCompany, LongPerson, LongStreet, LongCity, LongMail});
        // Entity 9370 is the buyer's; funcionario 9370 links to it below.
        exec("INSERT INTO dorva_ven.entidade (id_entidade, nome) VALUES (9370, $1)", {LongPerson});
        // Buyer COMPRADOR9370 (the order's creator) and approvers APROVADOR1 to APROVADOR3, all
        // with the long name.
        exec("INSERT INTO dorva_rh.funcionario (id_funcionario, id_entidade, nome, username) VALUES"
             " (9370, 9370, $1, 'COMPRADOR9370'), (9371, NULL, $1, 'APROVADOR1'),"
             " (9372, NULL, $1, 'APROVADOR2'), (9373, NULL, $1, 'APROVADOR3')",
             {LongPerson});
        // Process 9370 of company 9 and delivery place 9370, so the long company and place texts
        // are the ones printed.
        exec("INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo,"
             " data_abertura, descricao, situacao, codigo_usuario, codigo_empresa,"
             " sequencial_local_entrega, redespacho) VALUES (2026, 9370, current_date - 5,"
             " 'PEÇAS DA COLHEDORA', 'E', 'COMPRADOR', 9, 9370, 0)");
        exec("INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo,"
             " numero_processo) VALUES (9370, 2026, 9370)");
        exec("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
             " id_cotacao_compra, codigo_fornecedor, ordem, encerrada,"
             " id_condicao_pagamento_compra) VALUES (93701, 9370, 9370, 1, 1, 4)");
        // The order names company 9, supplier 9370, creator COMPRADOR9370 and delivery place 9370,
        // tying every long text to it.
        exec("INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
             " ano_processo, numero_processo, codigo_empresa, codigo_fornecedor, data_emissao,"
             " previsao_entrega, aprovado, data_aprovado, enviada, usuario_criacao, frete,"
             " sequencial_local_entrega) VALUES (2026, 9370, 2026, 9370, 9, 9370, current_date - 2,"
             " current_date + 30, 'S', current_date - 1, 0, 'COMPRADOR9370', 12.40, 9370)");
        // 250 x 0.83 = 207.50.
        exec("INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
             " sequencial_item_compra, codigo_material, quantidade, valor_unitario,"
             " codigo_unidade_medida, marca, percentual_icms, valor_total)"
             " VALUES (2026, 9370, 1, 105, 250, 0.83, 'UN', 'CISER', 12, 207.50)");
        // One approval per level 1 to 3, answered 'A' by APROVADOR1 to APROVADOR3. It is keyed by
        // the order's sequencial_ordem_compra under id_tabela_base 2; "(APROVADOR3)" is among the
        // texts expected.
        exec("INSERT INTO dorva_ger.historico_workflow (id_tabela_base, chave, nivel, username,"
             " resposta) SELECT 2, sequencial_ordem_compra, n, 'APROVADOR' || n, 'A'"
             " FROM dorva_mat.ordem_compra, generate_series(1, 3) n"
             " WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 9370");
        // One instalment at 60 days.
        exec("INSERT INTO dorva_mat.pagamento_compra (ano_processo, numero_processo,"
             " codigo_fornecedor, codigo_forma_pagamento, data_vencimento, valor_parcela)"
             " VALUES (2026, 9370, 9370, 3, current_date + 60, 244.76)");
    }

private slots:
    void instalmentColumn_data();
    void instalmentColumn();
    void everyPageNamesItsOrder();
    void supplierTextsWhole_data();
    void supplierTextsWhole();
    void everyFigureWhole_data();
    void everyFigureWhole();
};

// The instalments' column by the setting of the order's company: 'D'
// prints each due date, anything else (another code, or none) its days,
// beside the instalment's value.
void tst_PurchaseOrderReport::instalmentColumn_data() {
    // Process 40 belongs to company 1 and process 42 to company 2.
    QTest::addColumn<int>("process");
    QTest::addColumn<QString>("setting"); // company 1's, while printing
    QTest::addColumn<bool>("dates");
    QTest::newRow("due dates") << 40 << "D" << true;
    // The setting changed is company 1's, so company 2's order shows days even with 'D'.
    QTest::newRow("days, company 2") << 42 << "D" << false;
    QTest::newRow("days, setting empty") << 40 << QString() << false;
}

void tst_PurchaseOrderReport::instalmentColumn() {
    QFETCH(int, process);
    QFETCH(QString, setting);
    QFETCH(bool, dates);
    // The setting is put back to 'D' right after printing and before any check, so a failing row
    // cannot leave it changed for the rows that follow.
    exec("UPDATE dorva_mat.parametro_materiais SET imprime_prazo_pgto_oc = $1"
         " WHERE codigo_empresa = 1",
         {setting});
    const QString pdf = print(QStringLiteral("instalments"), process);
    exec("UPDATE dorva_mat.parametro_materiais SET imprime_prazo_pgto_oc = 'D'"
         " WHERE codigo_empresa = 1");
    QVERIFY(!pdf.isEmpty());
    const QString text = pdftext::text(pdf);
    // The date format's own text must never appear in place of a date.
    QVERIFY2(!text.contains("dd/mm/yyyy"), qPrintable(text));
    // The column header tells which of the two ways was printed.
    QVERIFY2(text.contains(dates ? "Data Vencimento" : "Dias Vencimento"), qPrintable(text));
    // The join to ordem_compra keeps only instalments of suppliers holding an order in the
    // process; rows are ordered by days, with the date as DD/MM/YYYY.
    const QList<QStringList> instalments =
        testdb::rows(admin(),
                     "SELECT f.dias, to_char(p.data_vencimento, 'DD/MM/YYYY'), p.valor_parcela"
                     " FROM dorva_mat.pagamento_compra p JOIN dorva_mat.forma_pagamento f"
                     " USING (codigo_forma_pagamento) JOIN dorva_mat.ordem_compra o"
                     " ON o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo"
                     " AND o.codigo_fornecedor = p.codigo_fornecedor"
                     " WHERE p.ano_processo = 2026 AND p.numero_processo = $1::numeric"
                     " ORDER BY f.dias",
                     {QString::number(process)});
    // At least two instalments, so that one matching line alone cannot pass.
    QVERIFY(instalments.size() >= 2);
    // Values print the Brazilian way, e.g. 4112.37 as 4.112,37.
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    for (const QStringList &i : instalments) {
        // The date or the days, then whitespace, then the escaped value. The whole must fill a
        // line: a newline with optional spaces before it and a newline after. For 30 days and
        // 945.14 the pattern is 30\s+945,14.
        const QString line = (dates ? i[1] : i[0]) + QStringLiteral("\\s+") +
                             QRegularExpression::escape(brazil.toString(i[2].toDouble(), 'f', 2));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\n\\s*") + line + u'\n')),
                 qPrintable(line + u'\n' + text));
    }
}

// A long order's pages: each names the order and shows the item titles
// and which of the order's pages it is; the next order counts its own.
void tst_PurchaseOrderReport::everyPageNamesItsOrder() {
    const QString pdf = print(QStringLiteral("long"), LongProcess);
    QVERIFY(!pdf.isEmpty());
    const int count = pages(pdf);
    // Three pages at least: the long order over two or more, the short order on one.
    QVERIFY2(count >= 3, qPrintable(QString::number(count)));
    const QString longKey = QStringLiteral("2026/%1").arg(LongOrder);
    const QString shortKey = QStringLiteral("2026/%1").arg(ShortOrder);
    // The short order is taken to fill only the last page; every earlier page belongs to the long
    // order.
    const int longPages = count - 1; // the short order fits its page
    QStringList items;
    for (int page = 1; page <= count; ++page) {
        const QString text = pdftext::text(pdf, page);
        const bool isLong = page <= longPages;
        const QString key = isLong ? longKey : shortKey;
        // Each page names its own order and never the other one.
        QVERIFY2(text.contains(key) && !text.contains(isLong ? shortKey : longKey),
                 qPrintable(text));
        // The counter restarts per order: "Página p de count-1" on the long order's pages, "Página
        // 1 de 1" on the short one's.
        QVERIFY2(text.contains(QStringLiteral("Página %1 de %2")
                                   .arg(isLong ? page : 1)
                                   .arg(isLong ? longPages : 1)),
                 qPrintable(text));
        // The words are joined with single spaces, so two-word titles match however the text
        // layout spaces them.
        const QList<pdftext::Word> words = pdftext::words(pdf, page);
        QStringList printed;
        for (const pdftext::Word &w : words)
            printed << w.text;
        const QString joined = printed.join(u' ');
        for (const QString &title : ItemTitles)
            QVERIFY2(joined.contains(title), qPrintable(title + u'\n' + text));
        // No word printed over another on the page.
        QVERIFY2(pdftext::overprints(words).isEmpty(),
                 qPrintable(pdftext::overprints(words).join(u'\n')));
        // Each item once, in order, whichever page it lands on.
        if (isLong)
            for (const QString &line : text.split(u'\n'))
                if (const auto m = QRegularExpression(
                                       QStringLiteral("^\\s*(\\d+)\\s+\\d+\\s+UN\\s+(93\\d\\d)\\b"))
                                       .match(line);
                    m.hasMatch())
                    items << m.captured(1) + u':' + m.captured(2);
    }
    // Expected 1:9301 to 40:9340. Any item lost at a page break, repeated or out of order breaks
    // the comparison.
    QStringList expected;
    for (int i = 1; i <= 40; ++i)
        expected << QStringLiteral("%1:%2").arg(i).arg(9300 + i);
    QCOMPARE(items, expected);
}

// Brands and materials print whole, wrapped in their columns: the demo's
// cable of Global Bearings and the long order's long names; no text of
// either print is cut short.
void tst_PurchaseOrderReport::supplierTextsWhole_data() {
    QTest::addColumn<int>("process");
    QTest::addColumn<QStringList>("texts");
    // Process 40 is the demo order holding the cable.
    QTest::newRow("demo") << 40 << QStringList{"GENERAL CABLE", "CABO FLEXÍVEL 2,5MM"};
    QTest::newRow("long order")
        << LongProcess
        << QStringList{"GENERAL CABLE DO BRASIL",
                       "PARA A PRENSA HIDRÁULICA DA LINHA 3, COM CERTIFICADO DE ENSAIO"};
    QTest::newRow("long names and addresses")
        << LongTextsProcess
        << QStringList{LongCompany,
                       LongStreet,
                       LongCity,
                       LongDistrict,
                       LongPlace,
                       LongPerson,
                       LongMail,
                       "KM 12,5 SN",
                       "SALA 1502B",
                       "(APROVADOR3)",
                       "(065) 3322-4455 R.12 / (065) 3322-4456 R.13",
                       "41999999999999999999"};
}

void tst_PurchaseOrderReport::supplierTextsWhole() {
    QFETCH(int, process);
    QFETCH(QStringList, texts);
    const QString pdf = print(QStringLiteral("whole"), process);
    QVERIFY(!pdf.isEmpty());
    const QString text = pdftext::text(pdf);
    // 0x2026 is the horizontal ellipsis; finding it means a text was printed shortened.
    QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
    // Splitting on any whitespace keeps a text wrapped over lines comparable word by word. Each
    // word must be a whole token, not part of a longer one.
    const QStringList printed = text.split(QRegularExpression(QStringLiteral("\\s+")));
    // Texts are split on single spaces, so even the "/" between the two phones must print as its
    // own word.
    for (const QString &whole : texts)
        for (const QString &word : whole.split(u' '))
            QVERIFY2(printed.contains(word), qPrintable(word + u'\n' + text));
    // Overprints are checked on every page, not only the first.
    for (int page = 1; page <= pages(pdf); ++page) {
        const QStringList over = pdftext::overprints(pdftext::words(pdf, page));
        QVERIFY2(over.isEmpty(), qPrintable(over.join(u'\n')));
    }
}

// Every figure prints whole, in the largest size its column holds it:
// the largest an order's columns reach as well as the demo's ordinary
// ones, none cut short, none printed over its neighbour.
void tst_PurchaseOrderReport::everyFigureWhole_data() {
    QTest::addColumn<int>("process");
    QTest::newRow("largest figures") << LargeProcess;
    QTest::newRow("demo") << 40;
    QTest::newRow("long order") << LongProcess;
}

// Each figure from figures() must appear as a whole token.
void tst_PurchaseOrderReport::everyFigureWhole() {
    QFETCH(int, process);
    const QString pdf = print(QStringLiteral("figures"), process);
    QVERIFY(!pdf.isEmpty());
    const QString text = pdftext::text(pdf);
    QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
    const QStringList printed = text.split(QRegularExpression(QStringLiteral("\\s+")));
    const QStringList expected = figures(process);
    // More than ten figures shows the queries found the process's items and orders, so the loop
    // below tests something.
    QVERIFY(expected.size() > 10);
    for (const QString &figure : expected)
        QVERIFY2(printed.contains(figure), qPrintable(figure + u'\n' + text));
    for (int page = 1; page <= pages(pdf); ++page) {
        const QStringList over = pdftext::overprints(pdftext::words(pdf, page));
        QVERIFY2(over.isEmpty(), qPrintable(over.join(u'\n')));
    }
}

// QTEST_MAIN supplies the program's main, which runs the slots.
QTEST_MAIN(tst_PurchaseOrderReport)
#include "tst_PurchaseOrderReport.moc"
