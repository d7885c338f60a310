#pragma once

#include <QKeySequence>

namespace plat {
class Form;
class MenuItem;
class PopupMenu;
class Translator;
} // namespace plat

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
