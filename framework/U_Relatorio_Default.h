#pragma once

#include "ListingReportPage.h"

// The page template of the first-generation reports: an A4 page with the
// company's logo and the title in the page header and the product's
// footer with the emission date and time and the page number. Nothing is
// printed for an empty dataset.
class TF_Relatorio_Default : public ListingReportPage {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default(QWidget *parent = nullptr);
    ~TF_Relatorio_Default() override;

    plat::ReportElement *QRShape1; // under the header
    plat::ReportElement *QRShape2; // over the footer
};
