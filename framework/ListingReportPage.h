#pragma once

#include "reports/Report.h"
#include "windows/Form.h"

namespace plat {
class ReportBand;
class ReportElement;
} // namespace plat

// The A4 page both report generations print on: the company's logo and
// the title in the page header, a line under them, and the product's
// footer with a line, the emission date and time and the page number.
//
// Positions are in report units, pixels of a 96 dpi screen, as the
// listings place their columns; the report itself measures millimetres.
class ListingReportPage : public plat::Form {
    Q_OBJECT
public:
    ~ListingReportPage() override;

    static constexpr double mmPorUnidade = 25.4 / 96.0;

    plat::Report QuickRep1;
    plat::ReportBand &QRBand2; // page header
    plat::ReportBand &QRBand4; // page footer
    plat::ReportElement *QRImage1;
    plat::ReportElement *QRLabel1;
    plat::ReportElement *QRLabel4;
    plat::ReportElement *QRLabel5;
    plat::ReportElement *QRSysData1;
    plat::ReportElement *QRLabel6;
    plat::ReportElement *QRSysData2;
    // 1 once the logo has been loaded in this report.
    int QRImage1Tag = 0;

    void CarregaLogotipo();

    // The printable width of the bands, in report units, for the page as
    // it now lies.
    double bandWidth() const;
    // Lays the report out (runs the before-print work).
    plat::ReportDocument prepare();
    // The report's own preview, modal: returns when the user closes it.
    void Preview();
    // Prints at once on the default printer.
    void Print();
    // False when there was nothing to print (no file is left then).
    bool exportPdf(const QString &fileName);

protected:
    // What the generations name and write differently on the page.
    struct Nomes {
        QString linhaCabecalho;
        QString linhaRodape;
        QString rodape;
    };
    ListingReportPage(QWidget *parent, const Nomes &nomes);

    // The lines under the header and over the footer.
    plat::ReportElement *linhaCabecalho;
    plat::ReportElement *linhaRodape;

    // A listing's column title and detail bands.
    static void prepareListingBands(plat::ReportBand &titulos, plat::ReportBand &detalhe);
    // Moves the footer's right-hand items over the wider landscape page.
    void moveFooterForLandscape();
};
