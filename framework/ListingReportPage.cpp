/*
 * Builds a fixed A4 listing page in code: a header band with logo, title and rule, and a footer
 * band with rule, footer text, emission date and page number. Positions are given in screen-pixel
 * units and converted to millimetres through unidades. Before each print, the beforePrint hook
 * loads the logo once and stretches the band-wide items to the current body width. Preview, Print
 * and exportPdf all lay the report out through prepare, so each of them runs that hook.
 */
#include "ListingReportPage.h"

#include "U_DORVA.h"
#include "reports/ReportPdfWriter.h"
#include "reports/ReportPreviewDialog.h"
#include "reports/ReportPrinter.h"

namespace {

// One unit is 25.4/96, about 0.2646 mm, so the 68-unit header height comes to about 18 mm.
constexpr double u = ListingReportPage::mmPorUnidade;
// How far the footer's right-hand items move when the page turns.
constexpr double deslocamentoPaisagem = 328;

// Example: unidades(1, 2, 150, 56) gives roughly (0.26, 0.53, 39.7, 14.8) mm.
QRectF unidades(double left, double top, double width, double height) {
    return QRectF(left * u, top * u, width * u, height * u);
}

} // namespace

ListingReportPage::ListingReportPage(QWidget *parent, const Nomes &nomes)
    : plat::Form(parent), QRBand2(QuickRep1.pageHeader), QRBand4(QuickRep1.pageFooter) {
    QuickRep1.creator = PDF_CREATOR;
    QuickRep1.page.paper = plat::PaperSize::A4;
    QuickRep1.page.orientation = plat::PageOrientation::Portrait;
    QuickRep1.page.margins = QMarginsF(10, 10, 10, 10);

    // bandWidth reads the page set just above, so it must come after the paper, orientation and
    // margins.
    const double largura = bandWidth();
    QRBand2.height = 68 * u;
    QRBand2.printOnFirstPage = true;
    QRImage1 = &QRBand2.addImage(QStringLiteral("QRImage1"), unidades(1, 2, 150, 56));
    QRImage1->keepAspect = false;
    QRLabel1 = &QRBand2.addLabel(QStringLiteral("QRLabel1"), unidades(160, 20, largura - 160, 26),
                                 QStringLiteral("Título do Relatório"));
    QRLabel1->alignment = Qt::AlignRight | Qt::AlignVCenter;
    QRLabel1->font.setPointSizeF(14);
    linhaCabecalho =
        &QRBand2.addLine(nomes.linhaCabecalho, QPointF(0, 62 * u), QPointF(largura * u, 62 * u));

    QRBand4.height = 26 * u;
    QRBand4.printOnLastPage = true;
    linhaRodape =
        &QRBand4.addLine(nomes.linhaRodape, QPointF(0, 2 * u), QPointF(largura * u, 2 * u));
    QRLabel4 = &QRBand4.addLabel(QStringLiteral("QRLabel4"), unidades(1, 8, 260, 16), nomes.rodape);
    QRLabel5 = &QRBand4.addLabel(QStringLiteral("QRLabel5"), unidades(395, 8, 52, 16),
                                 QStringLiteral("Emissão:"));
    QRSysData1 = &QRBand4.addSystemValue(QStringLiteral("QRSysData1"), unidades(449, 8, 115, 16),
                                         QStringLiteral("{datetime}"));
    QRLabel6 = &QRBand4.addLabel(QStringLiteral("QRLabel6"), unidades(588, 8, 52, 16),
                                 QStringLiteral("Página:"));
    QRSysData2 = &QRBand4.addSystemValue(QStringLiteral("QRSysData2"), unidades(642, 8, 75, 16),
                                         QStringLiteral("{page}"));
    QRSysData2->alignment = Qt::AlignRight | Qt::AlignTop;

    // The widths set in the constructor reflect portrait. This hook measures again at layout time,
    // so a page turned to landscape gets full-width title and lines.
    QuickRep1.beforePrint = [this](plat::Report &) {
        CarregaLogotipo();
        // Items aligned to the band follow its width (it grows in landscape).
        const double borda = bandWidth() * u;
        // setRight keeps the left edge and changes only the width, so the right-aligned title ends
        // at the margin.
        QRLabel1->geometry.setRight(borda);
        linhaCabecalho->geometry.setRight(borda);
        linhaRodape->geometry.setRight(borda);
    };
}

ListingReportPage::~ListingReportPage() = default;

void ListingReportPage::CarregaLogotipo() {
    // A hidden image, or one already tried, is left alone. The tag is set before loading, so a
    // failed load is not tried again on the next print.
    if (!QRImage1->visible || QRImage1Tag != 0)
        return;
    QRImage1Tag = 1;
    try {
        QRImage1->image = LogotipoEmpresa();
    } catch (...) {
        // Without its logo the report still prints.
    }
}

double ListingReportPage::bandWidth() const {
    // Millimetres divided by millimetres per unit give report units.
    return QuickRep1.page.bodyRect().width() / mmPorUnidade;
}

plat::ReportDocument ListingReportPage::prepare() {
    return QuickRep1.layout();
}

void ListingReportPage::Preview() {
    plat::ReportPreviewDialog::execute(prepare(), nullptr);
}

void ListingReportPage::Print() {
    plat::ReportPrinter::printDirect(prepare());
}

bool ListingReportPage::exportPdf(const QString &fileName) {
    return plat::ReportPdfWriter::write(prepare(), fileName);
}

void ListingReportPage::prepareListingBands(plat::ReportBand &titulos, plat::ReportBand &detalhe) {
    titulos.height = 20 * u;
    titulos.fill = QColor(0xC0, 0xC0, 0xC0);
    // The detail band is white like the paper: no fill to draw.
    detalhe.height = 17 * u;
}

void ListingReportPage::moveFooterForLandscape() {
    // Calls add up: each one moves the four items another 328 units, about 86.8 mm, to the right.
    for (plat::ReportElement *item : {QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        item->geometry.translate(deslocamentoPaisagem * u, 0);
}
