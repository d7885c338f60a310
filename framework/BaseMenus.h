#pragma once

#include "BaseGenerations.h"

#include <QKeySequence>

namespace plat {
class Form;
class MenuItem;
class PopupMenu;
class ToolBar;
class ToolButton;
class Translator;
} // namespace plat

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

struct EditorButtons {
    plat::ToolButton *B_Novo;
    plat::ToolButton *B_Grava;
    plat::ToolButton *B_Sair;
};
// Names the editor, makes it sizeable (it edits a record) with a system
// menu and minimize button, keys seen by the form first, gives it its
// design size, and adds new, save and exit to its toolbar.
EditorButtons createEditorToolbar(plat::Form *form, plat::ToolBar *bar,
                                  const EditorGeneration &generation);
// Each item of the window's own menu clicks its button.
void clickButtonsFromMenu(const EditorMenus &menus, const EditorButtons &buttons);
// The buttons' and menu items' Spanish and English texts ("&Grava" and
// "&Modifica" read the same in every language) and the hints.
void addEditorTexts(plat::Translator &translator, const plat::Form *form);
// The menu items' Spanish and English captions.
void addEditorMenuTexts(plat::Translator &translator);
// The list menu's items read as the list's buttons in Spanish and English.
void addListMenuTexts(plat::Translator &translator);

// The Spanish and English hints of the form's tool buttons whose hint is
// one of the bases' (Portuguese) hints, as they stand when called.
void addBaseHintTexts(plat::Translator &translator, const plat::Form *form);
