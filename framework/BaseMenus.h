#pragma once

#include <QKeySequence>
#include <QSize>

namespace plat {
class Form;
class MenuItem;
class PopupMenu;
class ToolBar;
class ToolButton;
class Translator;
} // namespace plat

// The toolbar of the list windows. The two generations differ in it only
// as this says; the commands, captions, hints and glyphs are one table.
struct ListGeneration {
    QSize buttonSize;
    // The glyph above the caption (the fifth generation) or left of it.
    bool glyphAbove;
    // B_Localiza and the hidden B_Pesquisa_Principal after the divider.
    bool find;
    // B_Print usable in the base (the descendant enables it otherwise).
    bool printEnabled;
    // B_Sair's hint.
    const char *exitHint;
};
extern const ListGeneration ListGeneration2;
extern const ListGeneration ListGeneration5;

struct ListButtons {
    plat::ToolButton *B_Novo;
    plat::ToolButton *B_Altera;
    plat::ToolButton *B_Exclui;
    // Null in the second generation.
    plat::ToolButton *B_Localiza;
    plat::ToolButton *B_Pesquisa_Principal;
    plat::ToolButton *B_Filtro;
    plat::ToolButton *B_Print;
    plat::ToolButton *B_Sair;
};

// New, change, delete, a divider, (find,) filter, print, a divider, exit.
ListButtons createListToolbar(plat::ToolBar *bar, const ListGeneration &generation);
// The buttons' Spanish and English captions.
void addListButtonTexts(plat::Translator &translator);

// The popup menu both list windows share: new, change, delete, filter,
// print and exit.
struct ListMenus {
    plat::PopupMenu *PopupMenu1;
    plat::MenuItem *Novo1;
    plat::MenuItem *Altera1;
    plat::MenuItem *Exclui1;
    plat::MenuItem *Filtro1;
    plat::MenuItem *Imprime1;
    plat::MenuItem *Sair1;
};

ListMenus createListMenus(plat::Form *form);
// Each menu item clicks its button.
void clickButtonsFromMenu(const ListMenus &menus, const ListButtons &buttons);

// The popup menus both record editors share: the window's own (new, save,
// exit) and the one a descendant attaches to its detail rows.
struct EditorMenus {
    plat::PopupMenu *PopupMenu1;
    plat::MenuItem *Novo1;
    plat::MenuItem *Grava1;
    plat::MenuItem *Sair1;
    plat::PopupMenu *PopupMenu2;
    plat::MenuItem *Adiciona1;
    plat::MenuItem *Modifica1;
    plat::MenuItem *Exclui1;
};

EditorMenus createEditorMenus(plat::Form *form, const QKeySequence &modifyKey);
// The menu items' Spanish and English captions.
void addEditorMenuTexts(plat::Translator &translator);
// The list menu's items read as the list's buttons in Spanish and English.
void addListMenuTexts(plat::Translator &translator);

// The Spanish and English hints of the form's tool buttons whose hint is
// one of the bases' (Portuguese) hints, as they stand when called.
void addBaseHintTexts(plat::Translator &translator, const plat::Form *form);
