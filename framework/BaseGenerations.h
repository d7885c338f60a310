#pragma once

#include "windows/EnterRule.h"

#include <QKeySequence>
#include <QSize>

namespace plat {
class Form;
class MenuItem;
class Panel;
class PopupMenu;
class ToolBar;
class ToolBarPanel;
class ToolButton;
} // namespace plat
class QFrame;
class QWidget;

// What the two generations of window bases (TF_Global_Form and its
// descendants, TF_Global_Form5 and its) do differently, written down once;
// each base builds itself from its generation's description.

// The window with a toolbar band and a client area below it.
struct WindowGeneration {
    const char *name;
    QSize clientSize;
    // A thin white panel (Panel_Separator_1) opening the toolbar.
    bool toolbarSeparator;
};
extern const WindowGeneration WindowGeneration1;
extern const WindowGeneration WindowGeneration5;

struct ToolbarWindow {
    plat::ToolBarPanel *Panel_ToolBar;
    plat::Panel *Panel_TopToolBar;
    plat::ToolBar *ToolBar1;
    QFrame *Bevel_Panel;
    // Null where the generation has none.
    plat::Panel *Panel_Separator_1;
    QWidget *clientArea;
};
// Names, captions and centres the window, lays out the band and the
// client area, and gives the window its design size.
ToolbarWindow layOutToolbarWindow(plat::Form *form, const WindowGeneration &generation);

// The dialog: "&Sair" on the toolbar, Esc as its menu item, and Enter
// moving to the next field but in the controls the generation spares.
struct DialogGeneration {
    const char *name;
    QSize exitSize;
    bool glyphAbove;
    const char *exitHint;
    const char *exitItemCaption;
    plat::EnterSpares enterSpared;
};
extern const DialogGeneration DialogGeneration1;
extern const DialogGeneration DialogGeneration5;

struct ExitCommand {
    plat::ToolButton *B_Sair;
    plat::PopupMenu *PopupMenu3;
    plat::MenuItem *Sair1;
};
// Makes the dialog sizeable with a system menu and minimize button, keys
// seen by the form first, and adds B_Sair and PopupMenu3 with Sair1.
ExitCommand createExitCommand(plat::Form *form, plat::ToolBar *bar,
                              const DialogGeneration &generation);

// The record editor: its design size and its toolbar of new, save and exit.
struct EditorGeneration {
    const char *name;
    QSize clientSize;
    QSize buttonSize;
    bool glyphAbove;
    // A divider before the exit button.
    bool exitDivider;
    const char *newHint;
    const char *saveHint;
    const char *exitHint;
    // The detail rows' menu item that changes a row.
    QKeySequence modifyKey;
};
extern const EditorGeneration EditorGeneration2;
extern const EditorGeneration EditorGeneration5;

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
