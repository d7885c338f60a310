#include "C_Consult_Form5.h"

#include "data/Query.h"
#include "windows/Glyphs.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"
#include "windows/WaitCursor.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {
const QString WhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString OrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

QString quotedName(const QString &name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

plat::ToolButton *addButton(plat::ToolBar *bar, const QString &name, const QString &caption,
                            const QString &hint, plat::Glyph glyph) {
    auto *button = new plat::ToolButton(bar, name, caption, hint);
    button->setGlyph(plat::glyph(glyph));
    button->setGlyphLayout(plat::GlyphLayout::Top);
    button->setFixedSize(65, 26);
    bar->addControl(button);
    return button;
}
} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setBorderIcons(
        {plat::BorderIcon::SystemMenu, plat::BorderIcon::Minimize, plat::BorderIcon::Maximize});
    B_Sair->setHint(QStringLiteral("Fechar a janela"));

    ToolBar1->addDivider();
    B_Localiza = addButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                           QStringLiteral("Localiza um registro"), plat::Glyph::Find);
    b_detalhe =
        addButton(ToolBar1, QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                  QStringLiteral("Exibir detalhes do item selecionado"), plat::Glyph::Details);
    b_imprime = addButton(ToolBar1, QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                          QStringLiteral("Imprimir os dados da consulta"), plat::Glyph::Print);
    b_grafico = addButton(ToolBar1, QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                          QStringLiteral("Exibir o gráfico da consulta"), plat::Glyph::Chart);
    b_grafico->hide();

    B_Localiza->OnClick = [this](QObject *sender) { B_LocalizaClick(sender); };
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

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

QStringList TF_Consult_Form5::sortedStatement(const QStringList &lines, const QString &fieldName) {
    QStringList result = lines;
    int marker = -1;
    for (int i = result.size() - 1; i >= 0 && marker < 0; --i)
        if (result.at(i).contains(OrderByMarker))
            marker = i;
    if (marker >= 0)
        result.erase(result.begin() + marker, result.end());
    else
        result << WhereMarker;
    result << OrderByMarker << QStringLiteral("ORDER BY ") + quotedName(fieldName);
    return result;
}

void TF_Consult_Form5::CliqueTitulo(plat::Query &dataSet, const QString &fieldName) {
    plat::WaitCursor hourglass;
    const QStringList sorted = sortedStatement(dataSet.sql(), fieldName);
    dataSet.close();
    // The parameters keep their values across the new text.
    dataSet.setSql(sorted);
    dataSet.open();
}
