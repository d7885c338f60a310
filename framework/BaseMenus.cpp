#include "BaseMenus.h"

#include "lang/Translator.h"
#include "windows/Form.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"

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

void addEditorMenuTexts(plat::Translator &translator) {
    translator.addCaption(QStringLiteral("Novo1"), {"&Novo", "&Nuevo", "&New"});
    translator.addCaption(QStringLiteral("Sair1"), {"&Sair", "&Salir", "E&xit"});
    translator.addCaption(QStringLiteral("Adiciona1"),
                          {"&Adiciona", QStringLiteral("&Añade"), "&Adds"});
    translator.addCaption(QStringLiteral("Exclui1"), {"&Exclui", "&Borra", "&Delete"});
}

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
