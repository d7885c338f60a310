#pragma once

#include "ListingReportPage.h"

// The page template of the fifth-generation reports: an A4 page with the
// company's logo and the title in the page header and the product's
// footer with the emission date and time and the page number. An empty
// dataset still prints its page; the logo is looked for before the report
// and before each page header.
class TF_Relatorio_Default5 : public ListingReportPage {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QWidget *parent = nullptr);
    ~TF_Relatorio_Default5() override;

    plat::ReportElement *QRShape2;    // under the header
    plat::ReportElement *ShapeRodape; // over the footer
};
