/*
 * Extends the single-form base into a maximizable consult window. The constructor adds find,
 * details, print and chart buttons after the inherited exit button, hides the chart button, and
 * wires only B_Localiza. The print dialog and its printer are built on first request and reused
 * afterwards. Clicking a column title rewrites the query's SQL lines through TitleSort and reopens
 * the query.
 */
#include "C_Consult_Form5.h"

#include "TitleSort.h"
#include "data/Query.h"
#include "data/SqlText.h"
#include "windows/Glyphs.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QPrintDialog>
#include <QPrinter>

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    // Maximize is added here, unlike in the editors, which only offer minimize.
    setBorderIcons(
        {plat::BorderIcon::SystemMenu, plat::BorderIcon::Minimize, plat::BorderIcon::Maximize});
    B_Sair->setHint(QStringLiteral("Fechar a janela"));
    // A consult lists data: it opens as large as its content needs.
    setOpeningSize(plat::OpeningSize::Content);

    ToolBar1->addDivider();
    B_Localiza = ToolBar1->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"), plat::Glyph::Find,
                                     QSize{65, 26}, plat::GlyphLayout::Top);
    b_detalhe = ToolBar1->addButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                    QStringLiteral("Exibir detalhes do item selecionado"),
                                    plat::Glyph::Details, QSize{65, 26}, plat::GlyphLayout::Top);
    b_imprime = ToolBar1->addButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir os dados da consulta"),
                                    plat::Glyph::Print, QSize{65, 26}, plat::GlyphLayout::Top);
    b_grafico = ToolBar1->addButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                                    QStringLiteral("Exibir o gráfico da consulta"),
                                    plat::Glyph::Chart, QSize{65, 26}, plat::GlyphLayout::Top);
    // Built but hidden, so a descendant can show it through b_grafico.
    b_grafico->hide();

    // Only find gets a handler here. Details, print and chart have none in this class.
    B_Localiza->OnClick = [this](QObject *sender) { B_LocalizaClick(sender); };
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

// The first call builds a printer owned by m_printer and a dialog parented to the form. Later
// calls return the same dialog.
QPrintDialog *TF_Consult_Form5::PrintDialog1() {
    if (!m_printDialog) {
        m_printer = std::make_unique<QPrinter>();
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return m_printDialog;
}

void TF_Consult_Form5::B_LocalizaClick(QObject *) {
    // The value being typed is posted before the descendant searches.
    removeFocus();
}

// The field name is quoted as an identifier before going into ORDER BY. The WHERE marker is added
// only when no ORDER BY marker is found.
QStringList TF_Consult_Form5::sortedStatement(const QStringList &lines, const QString &fieldName) {
    return TitleSort::cutAtLastMarker(
        lines, QStringLiteral("ORDER BY ") + plat::sqltext::quoteIdentifier(fieldName),
        TitleSort::WhereLine::WhenNoOrderByMarker);
}

// resultName maps the clicked field to its name in the result before sorting, and reopen runs the
// rewritten lines.
void TF_Consult_Form5::CliqueTitulo(plat::Query &dataSet, const QString &fieldName) {
    TitleSort::reopen(dataSet,
                      sortedStatement(dataSet.sql(), TitleSort::resultName(&dataSet, fieldName)));
}
