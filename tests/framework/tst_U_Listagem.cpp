/*
 * Builds printed listings from a grid's columns for both listing generations, TF_Listagem and
 * TF_Listagem5, and checks the resulting reports. Each test fills an in-memory Query with fillIn,
 * builds a grid view of one kind over it with gridText, makes the listing form from that view with
 * listing, and then either inspects the report's elements through relatorio or renders it with
 * prepareListing. Rendered documents are written to PDF in m_dir and read back with pdftext for
 * page counts, sizes, texts and word boxes. The preview and save tests go through ModalAnswerer,
 * whose steps answer each modal dialog in turn while Preview blocks. The logo test changes the
 * current company on the started library's host connection.
 */
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "PdfText.h"
#include "TestDb.h"
#include "U_Listagem.h"
#include "U_Listagem5.h"
#include "app/Application.h"
#include "data/Field.h"
#include "data/Query.h"
#include "grids/GridBandedView.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "reports/ReportPdfWriter.h"
#include "reports/ReportPreview.h"
#include "reports/ReportPreviewDialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using plat::FieldType;
using plat::GridTableView;
using plat::Query;
using plat::ReportDocument;

namespace {

// How a listing is built: its generation and the kind of grid it is given.
enum class Font { Listing, DBGrid5, TableView5, BandedView5 };

// One grid column to create: its field name, its width in grid units and whether it is visible.
struct Coluna {
    const char *campo;
    int width;
    bool visible;
};

// A dataset of n rows: ID, NOME, VALOR, DATA (date-time) and DIA (date).
void fillIn(Query &q, int lines) {
    // NOME is declared with length 40; DATA holds date and time, DIA only a date.
    q.createDataSet({{QStringLiteral("ID"), FieldType::Integer},
                     {QStringLiteral("NOME"), FieldType::String, 40},
                     {QStringLiteral("VALOR"), FieldType::Numeric},
                     {QStringLiteral("DATA"), FieldType::DateTime},
                     {QStringLiteral("DIA"), FieldType::Date}});
    q.open();
    // Rows are numbered from 1, and VALOR is 1.5 times the row number (row 3 gives 4.5); every row
    // has the same DATA and DIA.
    for (int i = 1; i <= lines; ++i) {
        q.append();
        q.fieldByName(QStringLiteral("ID")).setAsInteger(i);
        q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Item %1").arg(i));
        q.fieldByName(QStringLiteral("VALOR")).setAsFloat(i * 1.5);
        q.fieldByName(QStringLiteral("DATA"))
            .setAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(10, 30)));
        q.fieldByName(QStringLiteral("DIA")).setAsDate(QDate(2026, 1, 3));
        q.post();
    }
    // The cursor is left on the first row, so tests that set recNo start from a known place.
    q.first();
}

// Only BandedView5 gets a band, with every column placed in band 0; Listing and DBGrid5 make the
// view Plain; TableView5 keeps the view's own kind. Column names are "Col" plus the field and
// captions "T_" plus the field, which is where the report's ColX_Titulo and ColX_Dado names and
// the "T_" titles in the PDFs come from.
std::unique_ptr<GridTableView> gridText(Font font, Query &q, const QList<Coluna> &colunas) {
    std::unique_ptr<GridTableView> view;
    if (font == Font::BandedView5) {
        // Made with new and handed to the unique_ptr of the base type, since make_unique would
        // give the wrong type.
        auto *banded = new plat::GridBandedView(nullptr, QStringLiteral("View"));
        banded->addBand(QStringLiteral("Banda"));
        view.reset(banded);
    } else {
        view = std::make_unique<GridTableView>(nullptr, QStringLiteral("View"));
        if (font == Font::Listing || font == Font::DBGrid5)
            view->setGridKind(plat::GridNavigation::Kind::Plain);
    }
    for (const Coluna &c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        plat::GridColumn *column =
            view->createColumn(QStringLiteral("Col") + campo, campo, QStringLiteral("T_") + campo);
        column->setWidth(c.width);
        column->setVisible(c.visible);
        if (font == Font::BandedView5)
            column->setBandIndex(0);
    }
    view->setDataSet(&q);
    return view;
}

// A listing built from the grid, titled as the list windows title it.
std::unique_ptr<plat::Form> listing(Font font, GridTableView *view) {
    // The first generation takes any GridTableView; the fifth has a separate CriaRelatorio for the
    // banded view, reached through qobject_cast.
    if (font == Font::Listing) {
        auto *report = plat::createForm<TF_Listagem>(nullptr);
        report->CriaRelatorio(view);
        // The title is set after CriaRelatorio, and the page tests find it on every page.
        report->QRLabel1->text = QStringLiteral("Listagem Teste");
        return std::unique_ptr<plat::Form>(report);
    }
    auto *report = plat::createForm<TF_Listagem5>(nullptr);
    if (font == Font::BandedView5)
        report->CriaRelatorio(qobject_cast<plat::GridBandedView *>(view));
    else
        report->CriaRelatorio(view);
    report->QRLabel1->text = QStringLiteral("Listagem Teste");
    return std::unique_ptr<plat::Form>(report);
}

// Tries the first-generation form, then takes the form as the fifth generation.
plat::Report &relatorio(plat::Form *form) {
    if (auto *l = qobject_cast<TF_Listagem *>(form))
        return l->QuickRep1;
    return qobject_cast<TF_Listagem5 *>(form)->QuickRep1;
}

ReportDocument prepareListing(plat::Form *form) {
    if (auto *l = qobject_cast<TF_Listagem *>(form))
        return l->prepare();
    return qobject_cast<TF_Listagem5 *>(form)->prepare();
}

// Texts of one band's items on a page, left to right.
QStringList textos(const ReportDocument &doc, int page, plat::BandKind band) {
    // Only text items of the given band; the stable sort keeps items with the same left edge in
    // document order.
    QList<plat::ReportPrimitive> items;
    for (const plat::ReportPrimitive &item : doc.pages[page].items)
        if (item.band == band && item.kind == plat::ReportPrimitive::Kind::Text)
            items << item;
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return a.rect.left() < b.rect.left(); });
    QStringList texts;
    for (const auto &item : items)
        texts << item.text;
    return texts;
}

} // namespace

// Needed for QTest::addColumn<Font> and QFETCH to carry the enum.
Q_DECLARE_METATYPE(Font)

// Listings built from a grid's columns, on a started library: pages,
// footer, orientation, dropped columns, alignments, the empty-dataset rule
// of each generation, the logo and the preview.
class tst_U_Listagem : public LibrarySuite {
    Q_OBJECT
private slots:
    void initTestCase();

    void pagesWithTitleAndFooter_data();
    void pagesWithTitleAndFooter();
    void longNameStaysInItsColumn_data();
    void longNameStaysInItsColumn();
    void wideGridTurnsLandscapeAndDropsColumns_data();
    void wideGridTurnsLandscapeAndDropsColumns();
    void columnsAndAlignment_data();
    void columnsAndAlignment();
    void emptyDataset_data();
    void emptyDataset();
    void logo_data();
    void logo();
    void previewShowsPagesAndCloses();
    void saveButtonWritesTheChosenType_data();
    void saveButtonWritesTheChosenType();
    void withoutDataSetNothingIsAdded();

private:
    QTemporaryDir m_dir;
};

void tst_U_Listagem::initTestCase() {
    // The PDF and save tests write into m_dir, so it must exist before any of them runs.
    QVERIFY(m_dir.isValid());
    LibrarySuite::initTestCase();
}

void tst_U_Listagem::pagesWithTitleAndFooter_data() {
    QTest::addColumn<Font>("font");
    QTest::addColumn<QString>("docTitle");
    QTest::addColumn<QString>("footer");
    // The generations differ here: only the fifth titles the document, and its footer text has a
    // leading space.
    QTest::newRow("listing") << Font::Listing << QString() << "DORVA - Sistemas Corporativos";
    QTest::newRow("listing 5") << Font::TableView5 << "Visualização"
                               << " DORVA - Sistemas Corporativos";
}

void tst_U_Listagem::pagesWithTitleAndFooter() {
    QFETCH(Font, font);
    QFETCH(QString, docTitle);
    QFETCH(QString, footer);
    Query q;
    fillIn(q, 200);
    // 200 rows with the cursor on row 17; preparing the listing must leave the cursor there.
    q.setRecNo(17);
    auto view = gridText(font, q, {{"ID", 60, true}, {"NOME", 200, true}, {"VALOR", 90, true}});
    auto report = listing(font, view.get());
    const ReportDocument doc = prepareListing(report.get());
    const int pages = doc.pageCount();
    QVERIFY(pages > 2);
    QCOMPARE(q.recNo(), 17);
    QCOMPARE(doc.title, docTitle);
    QVERIFY(textos(doc, 0, plat::BandKind::PageFooter).contains(footer));

    const QString file = m_dir.filePath(QStringLiteral("paginas.pdf"));
    QVERIFY(plat::ReportPdfWriter::write(doc, file));
    // The PDF's page count equals the document's, and its page size is 595 x 842 points, A4
    // portrait.
    QCOMPARE(pdftext::info(file, QStringLiteral("Pages")), QString::number(pages));
    QCOMPARE(pdftext::info(file, QStringLiteral("Creator")),
             QStringLiteral("DORVA - Sistemas Corporativos"));
    QVERIFY(
        pdftext::info(file, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842")));
    // Issue date and time as dd/mm/yyyy hh:mm after the label.
    const QRegularExpression issue(
        QStringLiteral("Emissão:\\s*\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
    for (int p = 1; p <= pages; ++p) {
        const QString text = pdftext::text(file, p);
        QVERIFY2(text.contains(QStringLiteral("Listagem Teste")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("T_NOME")));
        QVERIFY(text.contains(QStringLiteral("DORVA - Sistemas Corporativos")));
        QVERIFY2(issue.match(text).hasMatch(), qPrintable(text));
        // Each page's text ends with its own page number.
        QVERIFY(QRegularExpression(QStringLiteral("Página:\\s+%1\\s*$").arg(p))
                    .match(text.trimmed())
                    .hasMatch());
    }
    // The trailing space keeps "Item 1" from matching "Item 10" or "Item 100".
    QVERIFY(pdftext::text(file, 1).contains(QStringLiteral("Item 1 ")));
    QVERIFY(pdftext::text(file, pages).contains(QStringLiteral("Item 200")));
}

void tst_U_Listagem::longNameStaysInItsColumn_data() {
    QTest::addColumn<Font>("font");
    QTest::newRow("listing") << Font::Listing;
    QTest::newRow("listing 5") << Font::TableView5;
}

// A company name wider than its grid column is cut at the column's edge,
// so the amount beside it prints whole and nothing prints over it.
void tst_U_Listagem::longNameStaysInItsColumn() {
    QFETCH(Font, font);
    Query q;
    fillIn(q, 3);
    q.setRecNo(2);
    // Row 2 is edited so that its name is far wider than the 150-unit column and its amount is
    // large.
    q.edit();
    q.fieldByName(QStringLiteral("NOME"))
        .setAsString(QStringLiteral("Companhia Brasileira de Distribuição de Materiais "
                                    "Elétricos, Hidráulicos e de Construção do Nordeste"));
    q.fieldByName(QStringLiteral("VALOR")).setAsFloat(987654.25);
    q.post();
    auto view = gridText(font, q, {{"ID", 40, true}, {"NOME", 150, true}, {"VALOR", 90, true}});
    auto report = listing(font, view.get());
    const QString file = m_dir.filePath(QStringLiteral("nome-longo.pdf"));
    QVERIFY(plat::ReportPdfWriter::write(prepareListing(report.get()), file));
    const QList<pdftext::Word> words = pdftext::words(file, 1);
    const QStringList over = pdftext::overprints(words);
    // No two words may print over each other; any that do are listed in the failure.
    QVERIFY2(over.isEmpty(), qPrintable(over.join(u'\n')));
    // The name's column ends at 1 + 40 + 10 + 150 units from the margin.
    constexpr double u = TF_Relatorio_Default::mmPorUnidade;
    // The 10 before the units is in millimetres, u turns units into millimetres and 72/25.4 turns
    // millimetres into PDF points.
    const double end = (10 + 201 * u) * 72 / 25.4;
    bool reticencias = false;
    for (const pdftext::Word &w : words) {
        // Every piece of the cut name must end before the column edge, allowing 0.5 point; at
        // least one must end with the ellipsis to show the name was cut.
        if (w.text.startsWith(QStringLiteral("Compan")) || w.text.contains(QChar(0x2026))) {
            QVERIFY2(w.box.right() <= end + 0.5, qPrintable(w.text));
            reticencias = reticencias || w.text.endsWith(QChar(0x2026));
        }
    }
    QVERIFY(reticencias);
    // The amount beside the cut name still prints in full.
    QVERIFY(pdftext::text(file, 1).contains(QStringLiteral("987654")));
}

void tst_U_Listagem::wideGridTurnsLandscapeAndDropsColumns_data() {
    QTest::addColumn<Font>("font");
    QTest::newRow("listing") << Font::Listing;
    QTest::newRow("listing 5") << Font::TableView5;
}

// Portrait bands are 718 units wide, landscape ones 1046: the third
// column ends at 1121 and goes, the two after it still fit.
void tst_U_Listagem::wideGridTurnsLandscapeAndDropsColumns() {
    QFETCH(Font, font);
    Query q;
    fillIn(q, 3);
    auto view = gridText(font, q,
                         {{"ID", 300, true},
                          {"NOME", 300, true},
                          {"VALOR", 500, true},
                          {"DATA", 200, true},
                          {"DIA", 100, true}});
    auto report = listing(font, view.get());
    plat::Report &rep = relatorio(report.get());
    // A grid wider than a portrait band turns the page to landscape.
    QCOMPARE(rep.page.orientation, plat::PageOrientation::Landscape);
    constexpr double u = TF_Relatorio_Default::mmPorUnidade;
    // Right-hand header items move by 328 units, the landscape width 1046 minus the portrait 718;
    // QRLabel4 on the left stays at 1.
    QCOMPARE(rep.findElement(QStringLiteral("QRLabel5"))->geometry.left(), (395 + 328) * u);
    QCOMPARE(rep.findElement(QStringLiteral("QRSysData2"))->geometry.left(), (642 + 328) * u);
    QCOMPARE(rep.findElement(QStringLiteral("QRLabel4"))->geometry.left(), 1 * u);
    // The dropped column loses both its title and its data element.
    QVERIFY(!rep.findElement(QStringLiteral("ColVALOR_Titulo")));
    QVERIFY(!rep.findElement(QStringLiteral("ColVALOR_Dado")));
    // DATA takes VALOR's place: 1 + 300 + 10 + 300 + 10 = 621, and DIA follows at 621 + 200 + 10 =
    // 831.
    QCOMPARE(rep.findElement(QStringLiteral("ColDATA_Titulo"))->geometry.left(), 621 * u);
    QCOMPARE(rep.findElement(QStringLiteral("ColDIA_Dado"))->geometry.left(), 831 * u);

    const QString file = m_dir.filePath(QStringLiteral("largo.pdf"));
    QVERIFY(plat::ReportPdfWriter::write(prepareListing(report.get()), file));
    // One landscape page, 842 x 595 points; the dropped column's title is missing from its text.
    QCOMPARE(pdftext::info(file, QStringLiteral("Pages")), QStringLiteral("1"));
    QVERIFY(
        pdftext::info(file, QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")));
    const QString text = pdftext::text(file, 1);
    for (const char *title : {"T_ID", "T_NOME", "T_DATA", "T_DIA", "Página:", "Emissão:"})
        QVERIFY2(text.contains(QString::fromUtf8(title)), title);
    QVERIFY(!text.contains(QStringLiteral("T_VALOR")));
}

void tst_U_Listagem::columnsAndAlignment_data() {
    QTest::addColumn<Font>("font");
    // The columns listed with their alignment: L left, R right.
    QTest::addColumn<QStringList>("listed");
    // The first generation lists only visible columns and keeps NOME's right alignment from the
    // grid; the others decide alignment by field type, and only BandedView5 among them leaves out
    // the hidden VALOR.
    QTest::newRow("listing: visible, the grid's alignment")
        << Font::Listing << QStringList{"ID:L", "NOME:R", "DATA:L", "DIA:L"};
    QTest::newRow("listing 5, data grid: hidden too, numbers right")
        << Font::DBGrid5 << QStringList{"ID:R", "NOME:L", "VALOR:R", "DATA:L", "DIA:L"};
    QTest::newRow("listing 5, table view: hidden too, texts and date-times right")
        << Font::TableView5 << QStringList{"ID:R", "NOME:R", "VALOR:R", "DATA:R", "DIA:L"};
    QTest::newRow("listing 5, banded view: visible only")
        << Font::BandedView5 << QStringList{"ID:R", "NOME:R", "DATA:R", "DIA:L"};
}

void tst_U_Listagem::columnsAndAlignment() {
    QFETCH(Font, font);
    QFETCH(QStringList, listed);
    Query q;
    fillIn(q, 1);
    auto view = gridText(font, q,
                         {{"ID", 40, true},
                          {"NOME", 100, true},
                          {"VALOR", 60, false},
                          {"DATA", 90, true},
                          {"DIA", 60, true}});
    // Only the first generation takes the grid's own alignments.
    view->columnByField(QStringLiteral("NOME"))->setAlignment(Qt::AlignRight);
    // The header alignment is set too, so both the data and the title sides of the first
    // generation follow the grid.
    view->columnByField(QStringLiteral("NOME"))->setHeaderAlignment(Qt::AlignRight);
    auto report = listing(font, view.get());
    const plat::Report &rep = relatorio(report.get());
    QStringList found;
    // A header name "ColNOME_Titulo" loses "Col" and everything from "_", giving "NOME"; the data
    // element of that field must match it in left edge, width and horizontal alignment, and every
    // title must be bold.
    for (const auto &e : rep.columnHeader.elements()) {
        const QString field = e->name().mid(3).section(u'_', 0, 0);
        const plat::ReportElement *data = rep.findElement(QStringLiteral("Col%1_Dado").arg(field));
        QVERIFY(data);
        QCOMPARE(data->geometry.left(), e->geometry.left());
        QCOMPARE(data->geometry.width(), e->geometry.width());
        QCOMPARE(data->alignment & Qt::AlignHorizontal_Mask,
                 e->alignment & Qt::AlignHorizontal_Mask);
        QVERIFY(e->font.bold());
        found << field + (data->alignment & Qt::AlignRight ? ":R" : ":L");
    }
    QCOMPARE(found, listed);
    // Side by side, 10 units apart, the first at 1.
    constexpr double u = TF_Relatorio_Default::mmPorUnidade;
    QCOMPARE(rep.columnHeader.elements().front()->geometry.left(), 1 * u);
    // The second column starts at 1 + 40 + 10 = 51 units.
    QCOMPARE(rep.columnHeader.elements()[1]->geometry.left(), (1 + 40 + 10) * u);
}

void tst_U_Listagem::emptyDataset_data() {
    QTest::addColumn<Font>("font");
    QTest::addColumn<int>("pages");
    // With no rows the first generation makes no page at all, the fifth one page.
    QTest::newRow("listing prints nothing") << Font::Listing << 0;
    QTest::newRow("listing 5 prints its page") << Font::TableView5 << 1;
}

void tst_U_Listagem::emptyDataset() {
    QFETCH(Font, font);
    QFETCH(int, pages);
    Query q;
    fillIn(q, 0);
    auto view = gridText(font, q, {{"ID", 60, true}, {"NOME", 200, true}});
    auto report = listing(font, view.get());
    const QString file = m_dir.filePath(QStringLiteral("vazio.pdf"));
    const ReportDocument doc = prepareListing(report.get());
    QCOMPARE(doc.pageCount(), pages);
    // Writing a document with no pages reports failure, so the write result must equal pages > 0.
    QCOMPARE(plat::ReportPdfWriter::write(doc, file), pages > 0);
    if (pages == 0)
        return;
    // The fifth generation's single page still carries the column titles and the page number.
    const QString text = pdftext::text(file, 1);
    QVERIFY2(text.contains(QStringLiteral("T_ID")) && text.contains(QStringLiteral("T_NOME")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Página:")));
}

void tst_U_Listagem::logo_data() {
    QTest::addColumn<int>("company");
    QTest::addColumn<bool>("logo");
    // Company 1 has a logo and company 2 none; company 903 is inserted below with bytes that do
    // not form an image.
    QTest::newRow("company with a logo") << 1 << true;
    QTest::newRow("company without one") << 2 << false;
    QTest::newRow("unreadable logo") << 903 << false;
}

void tst_U_Listagem::logo() {
    QFETCH(int, company);
    QFETCH(bool, logo);
    // Through the admin connection; "on conflict do nothing" lets the insert run again in later
    // rows.
    testdb::exec(m_lib->admin(),
                 "insert into dorva_fis.empresa (codigo_empresa, razao_social, logotipo) "
                 "values (903, 'Logo Quebrado', '\\x0102030405') on conflict do nothing");
    // Chooses the current company on the host connection; it is set back to company 1 at the end.
    testdb::exec(m_lib->hostConnection(), "select pkg_dorva.set_empresa($1)",
                 {QString::number(company)});
    // 120 rows give more than one page in both generations, and each page must have exactly one
    // image with a logo and none without.
    for (Font font : {Font::Listing, Font::TableView5}) {
        Query q;
        fillIn(q, 120);
        auto view = gridText(font, q, {{"NOME", 200, true}});
        auto report = listing(font, view.get());
        const ReportDocument doc = prepareListing(report.get());
        QVERIFY(doc.pageCount() > 1);
        for (const plat::ReportPage &page : doc.pages) {
            int images = 0;
            for (const plat::ReportPrimitive &item : page.items)
                images += item.kind == plat::ReportPrimitive::Kind::Image;
            QCOMPARE(images, logo ? 1 : 0);
        }
    }
    testdb::exec(m_lib->hostConnection(), "select pkg_dorva.set_empresa(1)");
}

// As the list windows print: the listing made into its global, owned by
// the application object, previewed modally and freed.
void tst_U_Listagem::previewShowsPagesAndCloses() {
    Query q;
    fillIn(q, 200);
    auto view = gridText(Font::Listing, q, {{"NOME", 200, true}});
    int pages = 0;
    QString status;
    bool maximized = false;
    // Runs when the preview opens modally; it fills the locals checked after Preview returns.
    ModalAnswerer answer([&](QWidget *modal) {
        auto *dialog = qobject_cast<plat::ReportPreviewDialog *>(modal);
        QVERIFY(dialog);
        maximized = dialog->isMaximized();
        pages = dialog->preview()->pageCount();
        // PageDown moves to page 2, so the status reads "Página 2 de" the page count.
        QTest::keyClick(dialog, Qt::Key_PageDown);
        status = dialog->findChild<QLabel *>(QStringLiteral("Status"))->text();
        // Saving writes the file type its name asks for.
        for (const QString &name : {QStringLiteral("salvo.pdf"), QStringLiteral("salvo.xls")}) {
            // saveTo picks the format from the extension; the first four bytes of each file show
            // which one was written.
            QVERIFY(dialog->saveTo(m_dir.filePath(name)));
            QFile saved(m_dir.filePath(name));
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.read(4), name.endsWith(QStringLiteral(".pdf"))
                                        ? QByteArray("%PDF")
                                        : QByteArray::fromHex("D0CF11E0"));
        }
        // Escape closes the preview so that Preview returns.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Owned by the application object, as the list windows make it.
    F_Listagem = plat::createForm<TF_Listagem>(&plat::Application::instance());
    F_Listagem->CriaRelatorio(view.get());
    F_Listagem->QRLabel1->text = QStringLiteral("Listagem Teste");
    F_Listagem->Preview();
    F_Listagem->free();
    // Confirms the callback actually ran.
    QVERIFY(answer.waitDone());
    // After free the global is null again.
    QVERIFY(!F_Listagem);
    QVERIFY(pages > 2);
    QVERIFY(maximized);
    QCOMPARE(status, QStringLiteral("Página 2 de %1").arg(pages));
}

// "&Salvar" through its file dialog: the type chosen there, and the file
// name's own extension, decide what is written; a dot in the folder's
// path is no extension.
void tst_U_Listagem::saveButtonWritesTheChosenType_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("type"); // "PDF" or "Excel"
    QTest::addColumn<QString>("written");
    // A dotted folder still gets the chosen extension; a dot in the typed name is not an
    // extension; an extension the user typed is kept even when Excel is chosen.
    QTest::newRow("excel, dotted folder") << "pasta.v1"
                                          << "relatorio"
                                          << "Excel"
                                          << "relatorio.xls";
    QTest::newRow("pdf, dotted folder") << "pasta.v2"
                                        << "relatorio"
                                        << "PDF"
                                        << "relatorio.pdf";
    QTest::newRow("excel, a dot in the name") << "pasta3"
                                              << "relatorio.v2"
                                              << "Excel"
                                              << "relatorio.v2.xls";
    QTest::newRow("own extension") << "pasta4"
                                   << "salvo.PDF"
                                   << "Excel"
                                   << "salvo.PDF";
}

void tst_U_Listagem::saveButtonWritesTheChosenType() {
    QFETCH(QString, folder);
    QFETCH(QString, typed);
    QFETCH(QString, type);
    QFETCH(QString, written);
    const QString dir = m_dir.filePath(folder);
    QVERIFY(QDir().mkpath(dir));
    Query q;
    fillIn(q, 20);
    auto view = gridText(Font::Listing, q, {{"NOME", 200, true}});
    ModalAnswerer answer([](QWidget *modal) {
        auto *save = modal->findChild<QAbstractButton *>(QStringLiteral("Save"));
        QVERIFY(save);
        // Queued so that the file dialog the click opens is answered by the next step, not inside
        // this callback.
        QTimer::singleShot(0, save, &QAbstractButton::click);
    });
    // Steps answer the modals in order: the preview, its file dialog, then Escape to close the
    // preview.
    answer
        .then([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            // Selects each filter that starts with the chosen type.
            for (const QString &filter : dialog->nameFilters())
                if (filter.startsWith(type))
                    dialog->selectNameFilter(filter);
            dialog->setDirectory(dir);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(typed);
            QMetaObject::invokeMethod(dialog, "accept");
            // Taken: otherwise the next step's Esc would go to this dialog.
            QVERIFY(!dialog->isVisible());
        })
        .then(ModalAnswerer::pressEscape());
    F_Listagem = plat::createForm<TF_Listagem>(&plat::Application::instance());
    F_Listagem->CriaRelatorio(view.get());
    F_Listagem->Preview();
    F_Listagem->free();
    QVERIFY(answer.waitDone());
    // Exactly one file in the folder, with the expected name.
    QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{written});
    QFile saved(QDir(dir).filePath(written));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Case-insensitive, so "salvo.PDF" counts as a PDF.
    const bool pdf = written.endsWith(".pdf", Qt::CaseInsensitive);
    QCOMPARE(saved.read(4), pdf ? QByteArray("%PDF") : QByteArray::fromHex("D0CF11E0"));
}

// A view with no dataset: neither generation adds any column title, and the fifth leaves its
// report with no dataset.
void tst_U_Listagem::withoutDataSetNothingIsAdded() {
    GridTableView view(nullptr, QStringLiteral("View"));
    view.createColumn(QStringLiteral("ColID"), QStringLiteral("ID"), QStringLiteral("T_ID"));
    auto first = plat::makeForm<TF_Listagem>(nullptr);
    first->CriaRelatorio(&view);
    QVERIFY(first->ColumnHeaderBand1.elements().empty());
    auto fifth = plat::makeForm<TF_Listagem5>(nullptr);
    fifth->CriaRelatorio(&view);
    QVERIFY(fifth->ColumnHeaderBand1.elements().empty());
    QVERIFY(!fifth->QuickRep1.dataSet);
}

QTEST_MAIN(tst_U_Listagem)
#include "tst_U_Listagem.moc"
