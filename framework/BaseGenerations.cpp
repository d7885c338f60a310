/*
 * Holds the constant descriptions of the two window-base generations and two helpers that build
 * shared parts from them. layOutToolbarWindow gives a form its toolbar band and client area and
 * returns the created widgets in a ToolbarWindow. createExitCommand sets up a dialog form, adds
 * the exit button to a given toolbar and adds an Esc menu item to the form.
 */
#include "BaseGenerations.h"

#include "windows/Form.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/Panel.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolBarPanel.h"
#include "windows/ToolButton.h"

#include <QVBoxLayout>

// Generation 1 is 400 by 212 with no separator; generation 5 is 398 by 210 with Panel_Separator_1.
const WindowGeneration WindowGeneration1 = {"F_Global_Form", {400, 212}, false};
const WindowGeneration WindowGeneration5 = {"F_Global_Form5", {398, 210}, true};

// Generation 1's exit hint and menu caption are "Cerra la pantalla" and "&Salir", and Enter spares
// only grids. Generation 5 also spares memos and grid sites.
const DialogGeneration DialogGeneration1 = {"F_Single_Form",     {80, 26}, false,
                                            "Cerra la pantalla", "&Salir", plat::EnterSpare::Grid};
const DialogGeneration DialogGeneration5 = {"F_Single_Form5",
                                            {65, 26},
                                            true,
                                            "Fechar a tela",
                                            "&Sair",
                                            plat::EnterSpare::Grid | plat::EnterSpare::Memo |
                                                plat::EnterSpare::GridSite};

// Generation 2 changes a row with Alt+Return and generation 5 with plain Return. Only generation 5
// puts glyphs above the captions and a divider before the exit button.
const EditorGeneration EditorGeneration2 = {"F_DetailGrid2",
                                            {535, 245},
                                            {67, 26},
                                            false,
                                            false,
                                            "Grava e insere um novo registro",
                                            "Grava e fecha a tela",
                                            "Fechar a tela",
                                            QKeySequence(Qt::ALT | Qt::Key_Return)};
const EditorGeneration EditorGeneration5 = {"F_DetailGrid5",
                                            {525, 347},
                                            {65, 26},
                                            true,
                                            true,
                                            "Gravar e inserir um registro",
                                            "Gravar e fechar a tela",
                                            "Fechar a janela",
                                            QKeySequence(Qt::Key_Return)};

// Only generation 5 has glyphs above the captions, the find commands and B_Print enabled in the
// base.
const ListGeneration ListGeneration2 = {{67, 26}, false, false, false, "Fechar a tela"};
const ListGeneration ListGeneration5 = {{65, 26}, true, true, true, "Fechar a janela"};

ToolbarWindow layOutToolbarWindow(plat::Form *form, const WindowGeneration &generation) {
    form->setObjectName(QString::fromLatin1(generation.name));
    form->setWindowTitle(QStringLiteral("<Inserir um Título>"));
    form->setBorderStyle(plat::BorderStyle::Single);
    form->setPosition(plat::FormPosition::ScreenCenter);

    // Value-initialised, so Panel_Separator_1 stays null when the generation has no separator.
    ToolbarWindow parts{};
    parts.Panel_ToolBar = new plat::ToolBarPanel(form);
    parts.Panel_TopToolBar = parts.Panel_ToolBar->topStrip();
    parts.ToolBar1 = parts.Panel_ToolBar->toolBar();
    parts.Bevel_Panel = parts.Panel_ToolBar->bevel();
    // The separator is the first control this function adds, so it opens the toolbar.
    if (generation.toolbarSeparator) {
        parts.Panel_Separator_1 =
            new plat::Panel(parts.ToolBar1, QStringLiteral("Panel_Separator_1"), Qt::white);
        parts.Panel_Separator_1->setFixedSize(1, 26);
        parts.ToolBar1->addControl(parts.Panel_Separator_1);
    }
    parts.clientArea = new QWidget(form);
    parts.clientArea->setObjectName(QStringLiteral("ClientArea"));

    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(parts.Panel_ToolBar);
    // Stretch 1 gives the client area all the height below the toolbar band.
    layout->addWidget(parts.clientArea, 1);

    // Sized last, after the layout holds both parts.
    form->setClientSize(generation.clientSize.width(), generation.clientSize.height());
    return parts;
}

ExitCommand createExitCommand(plat::Form *form, plat::ToolBar *bar,
                              const DialogGeneration &generation) {
    form->setObjectName(QString::fromLatin1(generation.name));
    form->setBorderStyle(plat::BorderStyle::Sizeable);
    form->setBorderIcons({plat::BorderIcon::SystemMenu, plat::BorderIcon::Minimize});
    form->setKeyPreview(true);

    ExitCommand exit{};
    // The button's caption is "&Sair" in every generation; only its hint comes from the
    // generation. The menu item takes exitItemCaption, for example "&Salir" in generation 1.
    exit.B_Sair = new plat::ToolButton(bar, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                       QString::fromUtf8(generation.exitHint));
    exit.B_Sair->setGlyph(plat::glyph(plat::Glyph::Exit));
    if (generation.glyphAbove)
        exit.B_Sair->setGlyphLayout(plat::GlyphLayout::Top);
    exit.B_Sair->setDesignSize(generation.exitSize);
    bar->addControl(exit.B_Sair);

    exit.PopupMenu3 = new plat::PopupMenu(form, QStringLiteral("PopupMenu3"));
    exit.Sair1 = exit.PopupMenu3->addItem(QStringLiteral("Sair1"),
                                          QString::fromUtf8(generation.exitItemCaption),
                                          QKeySequence(Qt::Key_Escape));
    exit.PopupMenu3->attachTo(form);
    return exit;
}
