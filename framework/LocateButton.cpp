/*
 * Supplies the generation-5 operator list and adds a Localizar toolbar button to a
 * FieldSearchDialog. The button follows the dialog's search text box through a textChanged
 * connection, and the dialog's Pesquisar1 menu item is renamed to match it.
 */
#include "LocateButton.h"

#include "FieldSearchDialog.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/ToolBar.h"
#include "windows/ToolBarPanel.h"
#include "windows/ToolButton.h"

#include <QLineEdit>

QStringList searchOperators5() {
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

plat::ToolButton *createLocateButton(FieldSearchDialog &form) {
    plat::ToolBar *barra = form.Panel_ToolBar->toolBar();
    auto *botao =
        new plat::ToolButton(barra, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                             QStringLiteral("Localiza um registro"));
    botao->setGlyph(plat::glyph(plat::Glyph::Find));
    botao->setGlyphLayout(plat::GlyphLayout::Top);
    botao->setDesignSize({65, 26});
    // The button changes state only on textChanged, so text already in the box at this point
    // leaves it disabled until the text is edited.
    botao->setEnabled(false);
    barra->addControl(botao);
    form.Pesquisar1->setObjectName(QStringLiteral("Localizar1"));
    form.Pesquisar1->setCaption(QStringLiteral("&Localizar"));
    // Giving botao as the context object drops the connection when the button is destroyed.
    QObject::connect(form.Word_Search, &QLineEdit::textChanged, botao,
                     [botao](const QString &text) { botao->setEnabled(!text.isEmpty()); });
    return botao;
}
