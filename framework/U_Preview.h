#pragma once

#include "windows/Form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class TNumEdit;

namespace plat {
class MenuItem;
class PopupMenu;
class Report;
class ReportPreview;
class ToolButton;
} // namespace plat

// The report preview window ("Visualização"): the pages of a report with
// page navigation, zoom and printing. Created by the calling form, run by
// Execute and released by the caller; the report stays the caller's.
class TF_Preview : public plat::Form {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    // Clears F_Preview when it is this one.
    ~TF_Preview() override;

    plat::ReportPreview *ppViewer1;
    QLabel *L_Status;
    plat::ToolButton *B_Sair;
    plat::ToolButton *B_Imprime;
    QGroupBox *GB_Paginacao;
    plat::ToolButton *B_Primeira;
    plat::ToolButton *B_Anterior;
    plat::ToolButton *B_Proxima;
    plat::ToolButton *B_Ultima;
    TNumEdit *NumEdit1;
    QGroupBox *GB_Zoom;
    QComboBox *AdrockComboBox1;
    plat::PopupMenu *PopupMenu1;
    plat::MenuItem *Imprime1;
    plat::MenuItem *IrParaPagina1;
    plat::MenuItem *Zoom1;
    plat::MenuItem *Sair1;

    // Shows Report's pages modally; returns when the window closes.
    void Execute(plat::Report &Report);

    // Laid out in this showing yet.
    bool generatedPages() const { return m_generatedPages; }
    // The pages went to a printer in this showing.
    bool printed() const { return m_printed; }

    void FormShow(QObject *sender);
    void B_ImprimeClick(QObject *sender);
    void B_SairClick(QObject *sender);
    void AdrockComboBox1Change();
    void NumEdit1Enter(QObject *sender);
    void NumEdit1Exit(QObject *sender);
    bool NumEdit1KeyDown(QKeyEvent *key);

private:
    void generatePages();
    void goToTypedPage();
    void showPage(int page);

    plat::Report *m_report = nullptr;
    bool m_generatedPages = false;
    bool m_printed = false;
};

extern TF_Preview *F_Preview;
