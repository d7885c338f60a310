// The request for quotation of one participant on the demo database
// (process 2026/41: gloves asked for twice, once with a remark, and
// detergent without one): its data, the bands that follow the remark, the
// texts of a company in country 5860, and the files it is sent as.

#include "LibrarySuite.h"
#include "PdfText.h"
#include "QuoteRequestReport.h"
#include "TestDb.h"
#include "data/Query.h"
#include "reports/ReportPrimitive.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Used by every test that checks the printed layout or the company's and supplier's texts; the
// joinedTexts rows that change the supplier edit supplier 1005, so that must be this participant's
// supplier.
constexpr int Printed = 4101; // Papelaria Central, at the process's place
constexpr int Web = 4103;     // Química Limpa, at the branch's works

// Collapses each run of whitespace to one space, so line breaks and column gaps in extracted PDF
// text compare as single spaces. For example, the field's "Bairro:  - LONDRINA" in joinedTexts
// reads "Bairro: - LONDRINA" in files.
QString simplified(const QString &text) {
    return text.simplified();
}

} // namespace

// Each test builds its own QuoteRequestReport, parented to m_sheet, and opens it for one
// participant. Tests that change shared rows put them back before comparing anything.
class tst_QuoteRequestReport : public LibrarySuite {
    Q_OBJECT
    QObject m_sheet;

    // Runs a statement on the suite's admin connection. Tests use it to change the data a report
    // reads and then to restore it.
    void exec(const QString &text) { testdb::exec(m_lib->admin(), text); }
    // Reads from whatever record Q_Proposta's cursor is on, so callers position the cursor first
    // with first() or next().
    QString field(QuoteRequestReport &report, const char *name) {
        return report.Q_Proposta->fieldByName(QLatin1String(name)).asString();
    }

private slots:
    void rows();
    void joinedTexts_data();
    void joinedTexts();
    void spanishTexts();
    void bandsFollowTheRemark();
    void files_data();
    void files();
};

// One row per material, by product name, in the quotation unit.
void tst_QuoteRequestReport::rows() {
    QuoteRequestReport report(&m_sheet);
    // Loads the report's query for this participant; every later field read depends on this call.
    report.open(Printed);
    // Only two rows, even though the gloves are asked for twice, because the query gives one row
    // per material.
    QCOMPARE(report.Q_Proposta->recordCount(), 2);
    // Detergent comes first because rows are sorted by product name.
    report.Q_Proposta->first();
    QCOMPARE(field(report, "NOME_PRODUTO"), QStringLiteral("DETERGENTE NEUTRO 5L"));
    QVERIFY(report.Q_Proposta->fieldByName("OBSERVACAO").isNull());
    report.Q_Proposta->next();
    QCOMPARE(field(report, "NOME_PRODUTO"), QStringLiteral("LUVA DE VAQUETA"));
    QCOMPARE(report.Q_Proposta->fieldByName("QUANTIDADE_COMPRA").asFloat(), 60.0);
    QCOMPARE(field(report, "OBSERVACAO"), QStringLiteral("Tamanho G, com punho de malha."));
    // The process number is checked exactly as the query formats it, spaces around the slash
    // included.
    QCOMPARE(field(report, "NUMERO_PROCESSO"), QStringLiteral("2026   /   41"));
    QCOMPARE(field(report, "CGC"), QStringLiteral("33.444.555/0001-01"));
    QCOMPARE(field(report, "DESCRICAO_LOCAL"), QStringLiteral("ALMOXARIFADO CENTRAL"));
}

// Texts joined from pieces: a missing piece leaves the rest whole, as the
// product database joins them. "change" runs before, "restore" after.
void tst_QuoteRequestReport::joinedTexts_data() {
    QTest::addColumn<int>("participant");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("restore");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    // The branch's works have no district on record.
    QTest::newRow("delivery without district")
        << Web << ""
        << ""
        << "ENDERECO_ENTREGA"
        << "Endereço de Entrega: Rodovia PR-445, km 12 - Bairro:  - LONDRINA CEP: 86010-000";
    QTest::newRow("participant's place registrations") << Web << ""
                                                       << ""
                                                       << "INSCRICAO_ENTREGA"
                                                       << "CNPJ: 11222333000262 IE: 101.234.568-70";
    QTest::newRow("company without fax")
        << Printed << "UPDATE dorva_fis.empresa SET fax = NULL WHERE codigo_empresa = 1"
        << "UPDATE dorva_fis.empresa SET fax = '4133224456' WHERE codigo_empresa = 1"
        << "FONE_FAX_EMPRESA"
        << "%1  /  ";
    QTest::newRow("supplier without number")
        << Printed << "UPDATE dorva_mat.fornecedor SET numero = NULL WHERE codigo_fornecedor = 1005"
        << "UPDATE dorva_mat.fornecedor SET numero = '880' WHERE codigo_fornecedor = 1005"
        << "ENDERECO"
        << "Rua XV de Novembro ";
    QTest::newRow("company without registration")
        << Printed
        << "UPDATE dorva_fis.empresa SET inscricao_estadual = NULL WHERE codigo_empresa = 1"
        << "UPDATE dorva_fis.empresa SET inscricao_estadual = '101.234.567-89' WHERE "
           "codigo_empresa = 1"
        << "CNPJ_IE_EMPRESA"
        << "11.222.333/0001-81   /   ";
}

void tst_QuoteRequestReport::joinedTexts() {
    QFETCH(int, participant);
    QFETCH(QString, change);
    QFETCH(QString, restore);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    // The change must come before open(), because the report reads its data when it is opened.
    if (!change.isEmpty())
        exec(change);
    QuoteRequestReport report(&m_sheet);
    report.open(participant);
    // The phone is read after the change. This lets the "company without fax" row expect "%1  /  "
    // filled with it: the phone, the separator and nothing for the null fax.
    const QString phone = testdb::scalar(
        m_lib->admin(), "SELECT fone FROM dorva_fis.empresa WHERE codigo_empresa = 1");
    const QString got = field(report, column.toLatin1().constData());
    // The restore runs before QCOMPARE, because a failing QCOMPARE returns at once and would leave
    // the changed row behind for later tests.
    if (!restore.isEmpty())
        exec(restore);
    QCOMPARE(got, expected.contains("%1") ? expected.arg(phone) : expected);
}

// Country 5860 prints the delivery in Spanish, the RUC, and the company's
// municipality without its postal code.
void tst_QuoteRequestReport::spanishTexts() {
    // The country is set before open() and writeFile(), so both the loaded fields and the written
    // PDF use the texts for country 5860.
    exec("UPDATE dorva.config_dorva SET codigo_pais_empresa = 5860");
    QuoteRequestReport report(&m_sheet);
    report.open(Printed);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pedido.pdf");
    report.writeFile(pdf, QuoteRequestReport::FileFormat::Pdf);
    // This is restored before any check can fail. The fields read next still hold what was loaded
    // under country 5860.
    exec("UPDATE dorva.config_dorva SET codigo_pais_empresa = NULL");
    QCOMPARE(field(report, "MUNICIPIO_EMPRESA"), QStringLiteral("CURITIBA - PR"));
    // Under this country the company line keeps the CNPJ without the " / " and state registration
    // shown in the joinedTexts row.
    QCOMPARE(field(report, "CNPJ_IE_EMPRESA"), QStringLiteral("11.222.333/0001-81"));
    const QString text = simplified(pdftext::text(pdf));
    QVERIFY2(text.contains("Dirección de Entrega: Rua das Indústrias, 1500 - Barrio: Cidade "
                           "Industrial - CURITIBA"),
             qPrintable(text));
    QVERIFY(text.contains("RUC: 11222333000181"));
    QVERIFY(!text.contains("Endereço de Entrega"));
    QVERIFY(!text.contains("CEP:"));
}

// A material without a remark takes a short band without the memo; one
// with a remark shows it under its name.
void tst_QuoteRequestReport::bandsFollowTheRemark() {
    QuoteRequestReport report(&m_sheet);
    report.open(Printed);
    // The print and mail layouts must follow the remark in the same way, so both are laid out and
    // checked alike.
    for (plat::Report *r : {&report.ppReport1, &report.ppReportMail}) {
        const plat::ReportDocument document = r->layout();
        QCOMPARE(document.pageCount(), 1);
        QList<double> productTops;
        QStringList remarks, captions;
        for (const plat::ReportPrimitive &p : document.pages[0].items) {
            // Only primitives of the detail band that come from a layout element are counted;
            // headers, footers and unsourced shapes are skipped.
            if (!p.source || p.band != plat::BandKind::Detail)
                continue;
            if (p.source->fieldName == QLatin1String("NOME_PRODUTO"))
                productTops << p.rect.top();
            else if (p.source->name().endsWith(QLatin1String("MemoObservacao")))
                remarks << p.text;
            else if (p.source->name().endsWith(QLatin1String("LabelObservacao")))
                captions << p.text;
        }
        QCOMPARE(productTops.size(), 2);
        // The two product names lie 7.94 apart. That gap is only as tall as the short band, so the
        // first row, detergent, has no remark, took the short band and printed no memo.
        QVERIFY2(qAbs(productTops[1] - productTops[0] - 7.94) < 0.01,
                 qPrintable(QString::number(productTops[1] - productTops[0])));
        QCOMPARE(remarks, QStringList{"Tamanho G, com punho de malha."});
        QCOMPARE(captions, QStringList{"Observação:"});
    }
    // The print layout titles the sequence column "SEQ", while the mail layout leaves its title
    // empty.
    QCOMPARE(report.ppReport1.findElement("ppTituloSeq")->text, QStringLiteral("SEQ"));
    QCOMPARE(report.ppReportMail.findElement("ppMailTituloSeq")->text, QString());
}

// The mailed files: the PDF reads back with the request's texts; the
// spreadsheet is an Excel 97-2003 workbook.
void tst_QuoteRequestReport::files_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("pdf") << 0 << QByteArray("%PDF-");
    // The first eight bytes of an OLE compound file, the container of Excel 97-2003 workbooks.
    QTest::newRow("excel") << 1 << QByteArray::fromHex("d0cf11e0a1b11ae1");
}

void tst_QuoteRequestReport::files() {
    QFETCH(int, format);
    QFETCH(QByteArray, magic);
    QuoteRequestReport report(&m_sheet);
    report.open(Web);
    QTemporaryDir dir;
    // The path has no extension, so the format can come only from the FileFormat passed to
    // writeFile().
    const QString path = dir.filePath("request");
    const auto f = format == 1 ? QuoteRequestReport::FileFormat::Spreadsheet
                               : QuoteRequestReport::FileFormat::Pdf;
    report.writeFile(path, f);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only as many bytes as the expected signature are read and compared.
    QCOMPARE(file.read(magic.size()), magic);
    if (f == QuoteRequestReport::FileFormat::Pdf) {
        const QString text = simplified(pdftext::text(path));
        for (const char *expected :
             {"Processo Compra:", "2026 / 41",
              "Solicitamos proposta para fornecimento de materiais "
              "abaixo relacionados.",
              "Obs: Devolver sua proposta neste mesmo impresso.",
              "1007 Química Limpa Produtos de Limpeza Ltda", "LUVA DE VAQUETA",
              "DETERGENTE NEUTRO 5L", "Local de Entrega: OBRA FILIAL NORTE",
              "Condições de Fornecimentos:",
              "Endereço de Entrega: Rodovia PR-445, km 12 - Bairro: - LONDRINA CEP: 86010-000"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }
    // The attachment name depends only on the format; a PDF maps to COTACAO.PDF and anything else
    // to COTACAO.XLS.
    QCOMPARE(QuoteRequestReport::attachmentName(f), f == QuoteRequestReport::FileFormat::Pdf
                                                        ? QStringLiteral("COTACAO.PDF")
                                                        : QStringLiteral("COTACAO.XLS"));
}

// QTEST_MAIN creates the application object that the reports' layout and file writing run under,
// then runs every private slot in order.
QTEST_MAIN(tst_QuoteRequestReport)
#include "tst_QuoteRequestReport.moc"
