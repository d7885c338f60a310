// The printed purchase order read back from its PDF, as the supplier
// reads it: the instalments by the company's setting (due dates, or
// days). On the demo orders (process 2026/40 of company 1, which prints
// due dates, and 2026/42 of company 2, which prints days).

#include "LibrarySuite.h"
#include "PdfText.h"
#include "PurchaseOrderReport.h"
#include "TestDb.h"
#include "U_DORVA.h"
#include "reports/Report.h"
#include "reports/ReportPdfWriter.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class tst_PurchaseOrderReport : public LibrarySuite {
    Q_OBJECT
    QTemporaryDir m_dir;

    void exec(const QString &sql, const QStringList &params = {}) {
        testdb::exec(admin(), sql, params);
    }
    // Every order of a process, printed to a PDF file of this name.
    QString print(const QString &name, int process) {
        const QList<QStringList> orders = testdb::rows(
            admin(), "SELECT numero_ordem_compra FROM dorva_mat.ordem_compra"
                     " WHERE ano_processo = 2026 AND numero_processo = $1::numeric",
            {QString::number(process)});
        LimpaClausulaIn(1);
        for (const QStringList &o : orders)
            InsereClausulaIn(1, o[0].toDouble());
        PurchaseOrderReport report;
        const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
        if (!report.Abre(1, 0, 2026, 2026, process) ||
            !plat::ReportPdfWriter::write(report.ppReport1->layout(), pdf))
            return QString();
        return pdf;
    }
    void prepareSuite() override { QVERIFY(m_dir.isValid()); }

private slots:
    void instalmentColumn_data();
    void instalmentColumn();
};

// The instalments' column by the setting of the order's company: 'D'
// prints each due date, anything else (another code, or none) its days,
// beside the instalment's value.
void tst_PurchaseOrderReport::instalmentColumn_data() {
    QTest::addColumn<int>("process");
    QTest::addColumn<QString>("setting"); // company 1's, while printing
    QTest::addColumn<bool>("dates");
    QTest::newRow("due dates") << 40 << "D" << true;
    QTest::newRow("days, company 2") << 42 << "D" << false;
    QTest::newRow("days, setting empty") << 40 << QString() << false;
}

void tst_PurchaseOrderReport::instalmentColumn() {
    QFETCH(int, process);
    QFETCH(QString, setting);
    QFETCH(bool, dates);
    exec("UPDATE dorva_mat.parametro_materiais SET imprime_prazo_pgto_oc = $1"
         " WHERE codigo_empresa = 1",
         {setting});
    const QString pdf = print(QStringLiteral("instalments"), process);
    exec("UPDATE dorva_mat.parametro_materiais SET imprime_prazo_pgto_oc = 'D'"
         " WHERE codigo_empresa = 1");
    QVERIFY(!pdf.isEmpty());
    const QString text = pdftext::text(pdf);
    QVERIFY2(!text.contains("dd/mm/yyyy"), qPrintable(text));
    QVERIFY2(text.contains(dates ? "Data Vencimento" : "Dias Vencimento"), qPrintable(text));
    const QList<QStringList> instalments = testdb::rows(
        admin(), "SELECT f.dias, to_char(p.data_vencimento, 'DD/MM/YYYY'), p.valor_parcela"
                 " FROM dorva_mat.pagamento_compra p JOIN dorva_mat.forma_pagamento f"
                 " USING (codigo_forma_pagamento) JOIN dorva_mat.ordem_compra o"
                 " ON o.ano_processo = p.ano_processo AND o.numero_processo = p.numero_processo"
                 " AND o.codigo_fornecedor = p.codigo_fornecedor"
                 " WHERE p.ano_processo = 2026 AND p.numero_processo = $1::numeric"
                 " ORDER BY f.dias",
                 {QString::number(process)});
    QVERIFY(instalments.size() >= 2);
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    for (const QStringList &i : instalments) {
        const QString line = (dates ? i[1] : i[0]) + QStringLiteral("\\s+") +
                             QRegularExpression::escape(brazil.toString(i[2].toDouble(), 'f', 2));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\n\\s*") + line + u'\n')),
                 qPrintable(line + u'\n' + text));
    }
}

QTEST_MAIN(tst_PurchaseOrderReport)
#include "tst_PurchaseOrderReport.moc"
