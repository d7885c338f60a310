#include "LibrarySuite.h"
#include "PdfText.h"
#include "TestDb.h"
#include "U_DORVA.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "app/Formats.h"
#include "reports/ReportPrinter.h"
#include "windows/ToolButton.h"

#include <QTemporaryDir>
#include <QtTest>

// The printed list of accounting inconsistencies: "&Imprime" prints it at
// once on the printer (here a PDF file standing in for it), laid out with
// its header, one growing row per inconsistency and its footer.
class tst_U_ProcessarContabilizacaoInconsistencia : public LibrarySuite {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void printsWithoutPreview();

private:
    QTemporaryDir m_dir;
};

void tst_U_ProcessarContabilizacaoInconsistencia::initTestCase() {
    QVERIFY(m_dir.isValid());
    LibrarySuite::initTestCase();
}

void tst_U_ProcessarContabilizacaoInconsistencia::cleanupTestCase() {
    plat::ReportPrinter::setOutputFile(QString());
    LibrarySuite::cleanupTestCase();
}

void tst_U_ProcessarContabilizacaoInconsistencia::printsWithoutPreview() {
    // The second row's description fills several lines and ends in a word
    // the grid's 250 characters would have cut off.
    const QString longValue = QStringLiteral("conta sem centro de custo ").repeated(20) +
                              QStringLiteral("FIMDADESCRICAO");
    // The third key is far wider than its column.
    const QString longKey = QStringLiteral("1003/LOTE-2026-000000000012345678-SEQ-000042");
    const QStringList keys{QStringLiteral("1001"), QStringLiteral("1002"), longKey};
    for (int i = 0; i < 3; ++i)
        testdb::exec(m_lib->hostConnection(),
                     "select pkg_inconsistencia_contabil.registra(1, $1::timestamp, $2, $3, "
                     "$4, $5)",
                     {QStringLiteral("2026-02-0%1").arg(i + 1), keys[i],
                      QStringLiteral("NF%1").arg(i), QStringLiteral("DOC-%1").arg(i),
                      i == 1 ? longValue : QStringLiteral("lançamento sem conta")});
    testdb::exec(m_lib->hostConnection(),
                 "select pkg_inconsistencia_contabil.grava_inconsistencia()");

    auto form = plat::makeForm<TF_ProcessarContabilizacaoInconsistencia>(nullptr);
    const QString file = m_dir.filePath(QStringLiteral("impresso.pdf"));
    plat::ReportPrinter::setOutputFile(file);
    form->B_Imprime->click();

    const plat::Report &r = form->Relatorio;
    QCOMPARE(r.page.margins, QMarginsF(6.35, 6.35, 6.35, 19.05));
    QCOMPARE(pdftext::run(QStringLiteral("pdfinfo"), {file})
                 .contains(QRegularExpression(QStringLiteral("Page size:\\s+595[.0-9]* x 84[12]"))),
             true);
    const QString text = pdftext::text(file);
    QVERIFY2(!text.isEmpty(), "nothing printed");
    const QString company = NomeEmpresa(1);
    const QString today = plat::dateToStr(DataHoraServidor());
    const QStringList expectedRows{QStringLiteral("Relação Inconsistências Contabilização"),
                                   QStringLiteral("Empresa:"),
                                   company,
                                   QStringLiteral("Período:"),
                                   today + QStringLiteral(" a ") + today,
                                   QStringLiteral("Dorva - Sistemas Corporativos - RB"),
                                   QStringLiteral("Emissão:"),
                                   QStringLiteral("Pag.:"),
                                   QStringLiteral("FIMDADESCRICAO"),
                                   QStringLiteral("lançamento sem conta"),
                                   QStringLiteral("02/02/2026")};
    for (const QString &e : expectedRows)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
    // The column titles in their order, on one line.
    QVERIFY(QRegularExpression(
                QStringLiteral("Empresa\\s+Data\\s+Chave\\s+Espécie\\s+Documento\\s+Descrição"))
                .match(text)
                .hasMatch());
    // Rows by date, each with its columns, the long one over several lines.
    const int a = text.indexOf(QStringLiteral("1001"));
    const int b = text.indexOf(QStringLiteral("1002"));
    const int c = text.indexOf(QStringLiteral("1003"));
    QVERIFY(a >= 0 && a < b && b < c);
    QVERIFY(QRegularExpression(QStringLiteral("1\\s+01/02/2026\\s+1001\\s+NF0\\s+DOC-0"))
                .match(text)
                .hasMatch());
    const QString entre = text.mid(b, c - b);
    QVERIFY2(entre.count(u'\n') >= 3, qPrintable(entre));
    QVERIFY(entre.contains(QStringLiteral("FIMDADESCRICAO")));

    // Nothing is printed over anything else: the long key wraps inside its
    // column, whole, and the row grows with it.
    const QList<pdftext::Word> words = pdftext::words(file, 1);
    const QStringList over = pdftext::overprints(words);
    QVERIFY2(over.isEmpty(), qPrintable(over.join(u'\n')));
    const double ptPerMm = 72 / 25.4;
    const double keyFrom = (6.35 + 50) * ptPerMm;
    const double keyTo = (6.35 + 72) * ptPerMm;
    QString inColumn;
    for (const pdftext::Word &w : words)
        if (w.box.left() >= keyFrom - 0.5 && w.box.right() <= keyTo + 0.5 &&
            w.box.top() > 30 * ptPerMm)
            inColumn += w.text;
    QVERIFY2(inColumn.contains(longKey), qPrintable(inColumn));

    testdb::exec(m_lib->hostConnection(),
                 "select pkg_inconsistencia_contabil.zera_inconsistencia()");
}

QTEST_MAIN(tst_U_ProcessarContabilizacaoInconsistencia)
#include "tst_U_ProcessarContabilizacaoInconsistencia.moc"
