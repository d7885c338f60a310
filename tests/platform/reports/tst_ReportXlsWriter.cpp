#include "BiffReader.h"
#include "ReportFixture.h"

#include "reports/Report.h"
#include "reports/ReportXlsWriter.h"
#include "reports/XlsWorkbook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using plat::Query;
using plat::Report;

// The spreadsheet device: a genuine Excel 97-2003 file (compound document
// with a BIFF8 workbook) whose cells come from the laid-out pages.
class tst_ReportXlsWriter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void listingAsCells();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void readByXlrd_data() { textsRoundTrip_data(); }
    void readByXlrd();
    void emptyReportWritesNothing();

private:
    static QByteArray readFile(const QString &name);
    std::unique_ptr<DataTestDb> m_db;
    QTemporaryDir m_dir;
};

void tst_ReportXlsWriter::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_db = std::make_unique<DataTestDb>(QStringLiteral("xls"), reportRowsTable());
}

void tst_ReportXlsWriter::cleanupTestCase() {
    m_db.reset();
}

QByteArray tst_ReportXlsWriter::readFile(const QString &name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_ReportXlsWriter::listingAsCells() {
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT id, name, price FROM public.report_rows ORDER BY id"));
    q.open();
    Report report;
    report.dataSet = &q;
    report.pageHeader.addLabel(QStringLiteral("Title"), QRectF(0, 0, 120, 6),
                               QStringLiteral("Solicitação de Cotação"));
    report.columnHeader.addLabel(QStringLiteral("H1"), QRectF(0, 0, 20, 5),
                                 QStringLiteral("Código"));
    report.columnHeader.addLabel(QStringLiteral("H2"), QRectF(25, 0, 60, 5),
                                 QStringLiteral("Nome"));
    report.columnHeader.addLabel(QStringLiteral("H3"), QRectF(90, 0, 30, 5),
                                 QStringLiteral("Valor"));
    report.detail.height = 5;
    report.detail.addDataText(QStringLiteral("D1"), QRectF(0, 0, 20, 5), QStringLiteral("id"));
    report.detail.addDataText(QStringLiteral("D2"), QRectF(25, 0, 60, 5), QStringLiteral("name"));
    report.detail.addDataText(QStringLiteral("D3"), QRectF(90, 0, 30, 5), QStringLiteral("price"))
        .displayFormat = QStringLiteral("#,0.00");
    report.pageFooter.height = 6;
    report.pageFooter.addSystemValue(QStringLiteral("F"), QRectF(0, 0, 60, 5),
                                     QStringLiteral("Página: {page} de {pages}"));
    const plat::ReportDocument doc = report.layout();
    QVERIFY(doc.pageCount() > 1);

    const QString name = m_dir.filePath(QStringLiteral("COTACAO.XLS"));
    QVERIFY(plat::ReportXlsWriter::write(doc, name));
    const QByteArray bytes = readFile(name);
    QVERIFY(bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    QCOMPARE(bytes.mid(24, 6), QByteArray::fromHex("3E000300FEFF")); // version 3, little endian
    QCOMPARE(bytes.size() % 512, 0);

    BiffReader xls(bytes);
    QVERIFY2(xls.ok(), qPrintable(xls.error()));
    QCOMPARE(xls.workbook().left(6), QByteArray::fromHex("090810000006")); // BIFF8 BOF
    QCOMPARE(xls.cells.value({0, 0}).toString(), QStringLiteral("Solicitação de Cotação"));
    QCOMPARE(xls.cells.value({1, 0}).toString(), QStringLiteral("Código"));
    QCOMPARE(xls.cells.value({1, 2}).toString(), QStringLiteral("Valor"));
    // One row per dataset row, in order, numbers as numbers; the page
    // header and column titles once; no page footer.
    for (int id = 1; id <= 200; ++id) {
        QCOMPARE(xls.cells.value({id + 1, 0}), QVariant(double(id)));
        QCOMPARE(xls.cells.value({id + 1, 1}).toString(), QStringLiteral("Item %1").arg(id));
        QCOMPARE(xls.cells.value({id + 1, 2}).toDouble(), id * 1.5);
    }
    QCOMPARE(xls.cells.size(), 3 + 3 * 200 + 1);
    QVERIFY(!xls.strings.contains(QStringLiteral("Página: 1 de %1").arg(doc.pageCount())));
}

void tst_ReportXlsWriter::textsRoundTrip_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("accents") << QStringList{QStringLiteral("Ação"), QStringLiteral("Município"),
                                            QStringLiteral("Ñandú")};
    // Over several CONTINUE records, split inside the strings.
    QTest::newRow("long texts") << QStringList{QString(3000, u'a'), QString(5000, u'é'),
                                               QStringLiteral("x"), QString(9000, u'z')};
}

void tst_ReportXlsWriter::textsRoundTrip() {
    QFETCH(QStringList, texts);
    plat::XlsWorkbook workbook;
    for (int i = 0; i < texts.size(); ++i)
        workbook.setText(i, i % 3, texts[i]);
    workbook.setNumber(0, 5, -12.25);
    const QString name = m_dir.filePath(QStringLiteral("texts.xls"));
    workbook.save(name);
    BiffReader xls(readFile(name));
    QVERIFY2(xls.ok(), qPrintable(xls.error()));
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(xls.cells.value({i, i % 3}).toString(), texts[i]);
    QCOMPARE(xls.cells.value({0, 5}).toDouble(), -12.25);
}

// Another program's reader opens the workbook and sees the same cells.
void tst_ReportXlsWriter::readByXlrd() {
    QFETCH(QStringList, texts);
    // scripts/setup.sh installs the reader: without it the check has not
    // been made, which is a failure, not a pass.
    const QString python = QStringLiteral("/usr/bin/python3");
    QVERIFY2(QFile::exists(python), "no /usr/bin/python3 (run scripts/setup.sh)");
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import xlrd")});
    QVERIFY2(probe.waitForFinished(30000) && probe.exitCode() == 0,
             "python3-xlrd is not installed (run scripts/setup.sh)");

    plat::XlsWorkbook workbook;
    for (int i = 0; i < texts.size(); ++i)
        workbook.setText(i, i % 3, texts[i]);
    workbook.setNumber(0, 5, -12.25);
    workbook.setNumber(texts.size() + 300, 1, 1e9 + 0.5); // rows beyond the first block
    const QString name = m_dir.filePath(QStringLiteral("xlrd.xls"));
    workbook.save(name);

    const QString script =
        QStringLiteral("import sys, json, xlrd\n"
                       "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                       "print(json.dumps([[r, c, s.cell_value(r, c)] for r in range(s.nrows)"
                       " for c in range(s.ncols) if s.cell_type(r, c) != xlrd.XL_CELL_EMPTY]))\n");
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), script, name});
    QVERIFY(reader.waitForFinished(30000));
    QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    const QJsonArray cells = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    QMap<QPair<int, int>, QVariant> read;
    for (const QJsonValue &cell : cells) {
        const QJsonArray c = cell.toArray();
        read[{c[0].toInt(), c[1].toInt()}] = c[2].toVariant();
    }
    QCOMPARE(read.size(), texts.size() + 2);
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(read.value({i, i % 3}).toString(), texts[i]);
    QCOMPARE(read.value({0, 5}).toDouble(), -12.25);
    QCOMPARE(read.value({int(texts.size()) + 300, 1}).toDouble(), 1e9 + 0.5);
}

void tst_ReportXlsWriter::emptyReportWritesNothing() {
    const QString name = m_dir.filePath(QStringLiteral("empty.xls"));
    QFile stale(name);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    QVERIFY(!plat::ReportXlsWriter::write(plat::ReportDocument(), name));
    QVERIFY(!QFile::exists(name));
}

QTEST_MAIN(tst_ReportXlsWriter)
#include "tst_ReportXlsWriter.moc"
