/*
 * Builds the toolbars, popup menus and translator entries that the list and record-editor base
 * windows share. A list window calls createListToolbar and createListMenus, then
 * clickButtonsFromMenu so each menu item clicks its button. An editor does the same with
 * createEditorToolbar, createEditorMenus and the editor overload. The ListCommand table supplies
 * one set of names, captions, hints and glyphs to both the list toolbar builder and
 * addListButtonTexts, which keeps buttons and translations in step. Translator entries are keyed
 * by object name, so the names given to addButton and addItem must match the keys passed to
 * addCaption and addHint. addBaseHintTexts matches buttons by the hint text they carry when it
 * runs.
 */
#include "BaseMenus.h"

#include "lang/Translator.h"
#include "windows/Form.h"
#include "windows/Glyphs.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

namespace {

// A command of the list toolbar: its button, caption in Portuguese,
// Spanish and English, hint and glyph.
struct ListCommand {
    // Object name of the button and the key under which addListButtonTexts registers its captions;
    // it is read as Latin-1.
    const char *name;
    // Index 0 is Portuguese, 1 Spanish, 2 English. Only index 0 is put on the button;
    // addListButtonTexts passes all three to the translator.
    const char *captions[3];
    // Default hint, decoded as UTF-8. May be null, as for Sair, in which case the toolbar builder
    // uses the caller's hint.
    const char *hint;
    plat::Glyph glyph;
};

const ListCommand Novo = {
    "B_Novo", {"&Novo", "&Nuevo", "&New"}, "Cria um novo registro", plat::Glyph::New};
const ListCommand Altera = {
    "B_Altera", {"&Altera", "&Edita", "&Edit"}, "Altera o registro corrente", plat::Glyph::Edit};
const ListCommand Exclui = {"B_Exclui",
                            {"&Exclui", "&Borra", "&Delete"},
                            "Exclui o registro corrente",
                            plat::Glyph::Delete};
const ListCommand Localiza = {
    "B_Localiza", {"&Localiza", "En&contra", "&Find"}, "Localiza um registro", plat::Glyph::Find};
// Only a Portuguese caption and no hint text. It is not in the addListButtonTexts loop, so it gets
// no translator entry.
const ListCommand Pesquisa = {"B_Pesquisa_Principal", {"&Pesquisa", "", ""}, "", plat::Glyph::Find};
const ListCommand Filtro = {
    "B_Filtro", {"&Filtro", "&Filtro", "&Filter"}, "Filtra os dados", plat::Glyph::Filter};
const ListCommand Imprime = {"B_Print",
                             {"&Imprime", "&Imprime", "&Print"},
                             "Imprime relatório de conferência",
                             plat::Glyph::Print};
// No hint of its own; createListToolbar supplies generation.exitHint in its place.
const ListCommand Sair = {"B_Sair", {"&Sair", "&Salir", "E&xit"}, nullptr, plat::Glyph::Exit};

} // namespace

// The order of the add calls is the order on the bar. Size and glyph layout come from the
// generation, so all buttons of one list share them.
ListButtons createListToolbar(plat::ToolBar *bar, const ListGeneration &generation) {
    // A non-null hint argument overrides the command's own hint. The glyph sits above the caption
    // when glyphAbove is set, and to its left otherwise.
    auto add = [&](const ListCommand &c, const char *hint = nullptr) {
        return bar->addButton(
            QString::fromLatin1(c.name), QString::fromUtf8(c.captions[0]),
            QString::fromUtf8(hint ? hint : c.hint), c.glyph, generation.buttonSize,
            generation.glyphAbove ? plat::GlyphLayout::Top : plat::GlyphLayout::Left);
    };
    // Value-initialised, so B_Localiza and B_Pesquisa_Principal stay null when generation.find is
    // false.
    ListButtons buttons{};
    buttons.B_Novo = add(Novo);
    buttons.B_Altera = add(Altera);
    buttons.B_Exclui = add(Exclui);
    bar->addDivider();
    // The two search buttons exist only when the generation asks for find. Callers must check them
    // for null.
    if (generation.find) {
        buttons.B_Localiza = add(Localiza);
        buttons.B_Pesquisa_Principal = add(Pesquisa);
        // Created but hidden, so code can still reach it through its field.
        buttons.B_Pesquisa_Principal->hide();
    }
    buttons.B_Filtro = add(Filtro);
    buttons.B_Print = add(Imprime);
    // Print is always created. Only its enabled state depends on the generation.
    buttons.B_Print->setEnabled(generation.printEnabled);
    bar->addDivider();
    // Sair is the one command whose hint comes from the caller.
    buttons.B_Sair = add(Sair, generation.exitHint);
    return buttons;
}

// Registers all three captions for seven of the eight commands, keyed by button name. Pesquisa is
// left out.
void addListButtonTexts(plat::Translator &translator) {
    for (const ListCommand *c : {&Altera, &Exclui, &Localiza, &Novo, &Filtro, &Imprime, &Sair})
        translator.addCaption(QString::fromLatin1(c->name),
                              {QString::fromUtf8(c->captions[0]), QString::fromUtf8(c->captions[1]),
                               QString::fromUtf8(c->captions[2])});
}

// Two menus are built. PopupMenu1 (Novo1, Grava1, Sair1) is attached to the form. PopupMenu2 is
// left unattached, and its Modifica1 shortcut comes from the caller. Both menus give Insert to
// their first item. Only PopupMenu1 is active on the form unless PopupMenu2 is attached elsewhere.
EditorMenus createEditorMenus(plat::Form *form, const QKeySequence &modifyKey) {
    EditorMenus menus;
    menus.PopupMenu1 = new plat::PopupMenu(form, QStringLiteral("PopupMenu1"));
    menus.Novo1 = menus.PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                                            QKeySequence(Qt::Key_Insert));
    menus.Grava1 = menus.PopupMenu1->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                                             QKeySequence(Qt::CTRL | Qt::Key_S));
    menus.PopupMenu1->addSeparator();
    menus.Sair1 = menus.PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                            QKeySequence(Qt::Key_Escape));
    // Only the first menu is attached. Attaching PopupMenu2 is left to whoever owns the rows it
    // serves.
    menus.PopupMenu1->attachTo(form);

    menus.PopupMenu2 = new plat::PopupMenu(form, QStringLiteral("PopupMenu2"));
    menus.Adiciona1 = menus.PopupMenu2->addItem(
        QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert));
    menus.Modifica1 = menus.PopupMenu2->addItem(QStringLiteral("Modifica1"),
                                                QStringLiteral("&Modifica"), modifyKey);
    menus.Exclui1 = menus.PopupMenu2->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                              QKeySequence(Qt::CTRL | Qt::Key_Delete));
    return menus;
}

// Grava1 and Modifica1 get no entry, so their captions stay as created. Keys are menu item names,
// which must match createEditorMenus.
void addEditorMenuTexts(plat::Translator &translator) {
    translator.addCaption(QStringLiteral("Novo1"), {"&Novo", "&Nuevo", "&New"});
    translator.addCaption(QStringLiteral("Sair1"), {"&Sair", "&Salir", "E&xit"});
    translator.addCaption(QStringLiteral("Adiciona1"),
                          {"&Adiciona", QStringLiteral("&Añade"), "&Adds"});
    translator.addCaption(QStringLiteral("Exclui1"), {"&Exclui", "&Borra", "&Delete"});
}

// Same captions as the list buttons, but keyed by the menu item names from createListMenus.
void addListMenuTexts(plat::Translator &translator) {
    translator.addCaption(QStringLiteral("Novo1"), {"&Novo", "&Nuevo", "&New"});
    translator.addCaption(QStringLiteral("Altera1"), {"&Altera", "&Edita", "&Edit"});
    translator.addCaption(QStringLiteral("Exclui1"), {"&Exclui", "&Borra", "&Delete"});
    translator.addCaption(QStringLiteral("Filtro1"), {"&Filtro", "&Filtro", "&Filter"});
    translator.addCaption(QStringLiteral("Imprime1"), {"&Imprime", "&Imprime", "&Print"});
    translator.addCaption(QStringLiteral("Sair1"), {"&Sair", "&Salir", "E&xit"});
}

// Column 0 of each row is the Portuguese hint exactly as a button carries it. A button gets an
// entry only if its hint equals one of these texts. Buttons carrying any other hint get nothing.
void addBaseHintTexts(plat::Translator &translator, const plat::Form *form) {
    // Portuguese, Spanish, English.
    static const char *const hints[][3] = {
        {"Cria um novo registro", "Crea un nuevo registro", "Creates a new record"},
        {"Altera o registro corrente", "Edita el registro actual", "Edits the current record"},
        {"Exclui o registro corrente", "Borra el registro actual", "Deletes the current record"},
        {"Localiza um registro", "Encuentra un registro", "Finds a record"},
        {"Filtra os dados", "Filtra los datos", "Filters the data"},
        {"Imprime relatório de conferência", "Imprime el informe de conferencia",
         "Prints the checking report"},
        {"Fechar a janela", "Cerrar la ventana", "Close the window"},
        {"Fechar a tela", "Cerrar la pantalla", "Close the screen"},
        {"Grava e insere um novo registro", "Graba e inserta un nuevo registro",
         "Saves and inserts a new record"},
        {"Grava e fecha a tela", "Graba y cierra la pantalla", "Saves and closes the screen"},
        {"Gravar e inserir um registro", "Grabar e insertar un registro",
         "Save and insert a record"},
        {"Gravar e fechar a tela", "Grabar y cerrar la pantalla", "Save and close the screen"},
    };
    // findChildren searches recursively, so tool buttons on any toolbar or panel under the form
    // are covered.
    for (const plat::ToolButton *button : form->findChildren<plat::ToolButton *>()) {
        const QString hint = button->hint();
        for (const auto &texts : hints)
            if (hint == QString::fromUtf8(texts[0])) {
                // The button's current hint becomes the Portuguese entry, so the registered text
                // is exactly what is shown.
                translator.addHint(button->objectName(), {hint, QString::fromUtf8(texts[1]),
                                                          QString::fromUtf8(texts[2])});
                break;
            }
    }
}

// Names the form before adding buttons. The fixed names B_Novo, B_Grava and B_Sair are the keys
// that addEditorTexts and addBaseHintTexts rely on.
EditorButtons createEditorToolbar(plat::Form *form, plat::ToolBar *bar,
                                  const EditorGeneration &generation) {
    form->setObjectName(QString::fromLatin1(generation.name));
    form->setBorderStyle(plat::BorderStyle::Sizeable);
    form->setBorderIcons({plat::BorderIcon::SystemMenu, plat::BorderIcon::Minimize});
    form->setKeyPreview(true);
    form->setClientSize(generation.clientSize.width(), generation.clientSize.height());
    const plat::GlyphLayout layout =
        generation.glyphAbove ? plat::GlyphLayout::Top : plat::GlyphLayout::Left;
    EditorButtons buttons{};
    buttons.B_Novo = bar->addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                    QString::fromUtf8(generation.newHint), plat::Glyph::New,
                                    generation.buttonSize, layout);
    buttons.B_Grava = bar->addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                                     QString::fromUtf8(generation.saveHint), plat::Glyph::Save,
                                     generation.buttonSize, layout);
    // The divider before Sair is optional per generation. New and save are never separated.
    if (generation.exitDivider)
        bar->addDivider();
    buttons.B_Sair = bar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                    QString::fromUtf8(generation.exitHint), plat::Glyph::Exit,
                                    generation.buttonSize, layout);
    return buttons;
}

// Only the items of PopupMenu1 are wired. PopupMenu2's items get no OnClick here. Each lambda
// captures its button pointer, and assigning OnClick replaces any earlier handler.
void clickButtonsFromMenu(const EditorMenus &menus, const EditorButtons &buttons) {
    for (const auto &[item, button] :
         {std::pair{menus.Novo1, buttons.B_Novo}, std::pair{menus.Grava1, buttons.B_Grava},
          std::pair{menus.Sair1, buttons.B_Sair}})
        item->OnClick = [button](QObject *) { button->click(); };
}

// B_Grava gets no caption entry. The hint pass runs last and reads the buttons' hints from the
// form, so the toolbar must already exist when this is called.
void addEditorTexts(plat::Translator &translator, const plat::Form *form) {
    translator.addCaption(QStringLiteral("B_Novo"), {"&Novo", "&Nuevo", "&New"});
    translator.addCaption(QStringLiteral("B_Sair"), {"&Sair", "&Salir", "E&xit"});
    addEditorMenuTexts(translator);
    addBaseHintTexts(translator, form);
}

// All six buttons are always created by createListToolbar, so none of these pointers is null when
// both structs come from the builders here. The find buttons have no menu item.
void clickButtonsFromMenu(const ListMenus &menus, const ListButtons &buttons) {
    const QList<QPair<plat::MenuItem *, plat::ToolButton *>> clicks = {
        {menus.Novo1, buttons.B_Novo},     {menus.Altera1, buttons.B_Altera},
        {menus.Exclui1, buttons.B_Exclui}, {menus.Filtro1, buttons.B_Filtro},
        {menus.Imprime1, buttons.B_Print}, {menus.Sair1, buttons.B_Sair}};
    for (const auto &[item, button] : clicks)
        item->OnClick = [button](QObject *) { button->click(); };
}

// Separators split the menu into three groups: record actions, filter and print, and exit.
ListMenus createListMenus(plat::Form *form) {
    ListMenus menus;
    auto *popup = new plat::PopupMenu(form, QStringLiteral("PopupMenu1"));
    menus.PopupMenu1 = popup;
    menus.Novo1 = popup->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                                 QKeySequence(Qt::Key_Insert));
    menus.Altera1 = popup->addItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                                   QKeySequence(Qt::ALT | Qt::Key_Return));
    menus.Exclui1 = popup->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                   QKeySequence(Qt::CTRL | Qt::Key_Delete));
    popup->addSeparator();
    menus.Filtro1 = popup->addItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"),
                                   QKeySequence(Qt::CTRL | Qt::Key_F));
    menus.Imprime1 = popup->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                    QKeySequence(Qt::CTRL | Qt::Key_P));
    popup->addSeparator();
    menus.Sair1 = popup->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                 QKeySequence(Qt::ALT | Qt::Key_F4));
    popup->attachTo(form);
    return menus;
}
