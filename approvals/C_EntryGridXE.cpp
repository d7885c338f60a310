/*
 * Builds the list window base. It has a query on the library's connection with a data source for
 * grids, a toolbar of list actions and a popup menu that mirrors them. The rights are read on each
 * show into notInsert, notUpdate and notDelete. After every open, post and delete of MainTable,
 * Ativa_Desativa_Botoes works out again which buttons and items are enabled from those flags and
 * from whether a row exists. The statement of MainTable and the actions of every button except
 * btnSair come from descendants.
 */
#include "C_EntryGridXE.h"

#include "C_EntryGrid5.h"
#include "U_DORVA.h"
#include "U_Global_Library.h"
#include "data/Query.h"
#include "dbcontrols/DataSource.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolButton.h"

TCF_EntryGridXE::TCF_EntryGridXE(QWidget *parent) : TCF_Global_FormXE(parent) {
    setObjectName(QStringLiteral("CF_EntryGridXE"));
    MainTable = new plat::Query(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    // The database is set before any statement exists, so a descendant's open always goes to the
    // library's connection.
    MainTable->setDatabase(Global_Library->DBXConnection);
    dsMainTable = new plat::DataSource(MainTable, this);
    dsMainTable->setObjectName(QStringLiteral("dsMainTable"));

    btnNovo = addToolButton(QStringLiteral("btnNovo"), QStringLiteral("&Novo"),
                            QStringLiteral("Cria um novo registro"), plat::Glyph::New);
    btnAltera = addToolButton(QStringLiteral("btnAltera"), QStringLiteral("&Altera"),
                              QStringLiteral("Altera o registro corrente"), plat::Glyph::Edit);
    btnExclui = addToolButton(QStringLiteral("btnExclui"), QStringLiteral("&Exclui"),
                              QStringLiteral("Exclui o registro corrente"), plat::Glyph::Delete);
    btnLocaliza = addToolButton(QStringLiteral("btnLocaliza"), QStringLiteral("&Localiza"),
                                QStringLiteral("Localiza um registro"), plat::Glyph::Find);
    btnPesquisa = addToolButton(QStringLiteral("btnPesquisa"), QStringLiteral("&Pesquisa"),
                                QString(), plat::Glyph::Find);
    // btnPesquisa has no hint and starts hidden; a descendant has to show it to use it.
    btnPesquisa->hide();
    btnFiltro = addToolButton(QStringLiteral("btnFiltro"), QStringLiteral("&Filtro"),
                              QStringLiteral("Filtra os dados"), plat::Glyph::Filter);
    btnImprime =
        addToolButton(QStringLiteral("btnImprime"), QStringLiteral("&Imprime"),
                      QStringLiteral("Imprime relatório de conferência"), plat::Glyph::Print);
    btnSair = addToolButton(QStringLiteral("btnSair"), QStringLiteral("&Sair"),
                            QStringLiteral("Fechar a janela"), plat::Glyph::Exit);

    Main_PopupMenu = new plat::PopupMenu(this, QStringLiteral("Main_PopupMenu"));
    Novo1 = Main_PopupMenu->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                                    QKeySequence(Qt::Key_Insert));
    Altera1 = Main_PopupMenu->addItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                                      QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = Main_PopupMenu->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                      QKeySequence(Qt::CTRL | Qt::Key_Delete));
    Localizar = Main_PopupMenu->addItem(QStringLiteral("Localizar"), QStringLiteral("&Localizar"),
                                        QKeySequence(Qt::Key_F9));
    LimparFiltro = Main_PopupMenu->addItem(
        QStringLiteral("LimparFiltro"), QStringLiteral("Limpar Filtro"), QKeySequence(Qt::Key_F10));
    Imprime1 = Main_PopupMenu->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                       QKeySequence(Qt::CTRL | Qt::Key_P));
    Sair1 = Main_PopupMenu->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                    QKeySequence(Qt::CTRL | Qt::Key_F4));

    // Only btnSair gets an action here; descendants wire the other buttons.
    btnSair->OnClick = [this](QObject *sender) { btnSairClick(sender); };
    // The after-open, after-post and after-delete hooks all lead to Ativa_Desativa_Botoes, so the
    // buttons follow every change in the rows.
    MainTable->afterOpen = [this](plat::Query &q) { MainTableAfterOpen(q); };
    MainTable->afterPost = [this](plat::Query &q) { MainTableAfterPost(q); };
    MainTable->afterDelete = [this](plat::Query &q) { MainTableAfterDelete(q); };
    OnCreate = [this](QObject *sender) { FormCreate(sender); };
    OnShow = [this](QObject *sender) { FormShow(sender); };
}

void TCF_EntryGridXE::FormCreate(QObject *) {
    // They belong to a filter component, which no window of the library has.
    Localizar->setVisible(false);
    LimparFiltro->setVisible(false);
}

void TCF_EntryGridXE::FormShow(QObject *) {
    // The rights are read on every show rather than at creation, so a change takes effect the next
    // time the window is shown. notUpdate is kept for descendants, since Ativa_Desativa_Botoes
    // does not use it.
    const Rights rights = loadRights(Global_Library->DBXConnection);
    notInsert = rights.NO_Insert;
    notUpdate = rights.NO_Update;
    notDelete = rights.NO_Delete;
}

void TCF_EntryGridXE::btnSairClick(QObject *) {
    close();
}

void TCF_EntryGridXE::MainTableAfterOpen(plat::Query &) {
    Ativa_Desativa_Botoes();
}

void TCF_EntryGridXE::MainTableAfterPost(plat::Query &) {
    Ativa_Desativa_Botoes();
}

void TCF_EntryGridXE::MainTableAfterDelete(plat::Query &) {
    Ativa_Desativa_Botoes();
}

void TCF_EntryGridXE::Ativa_Desativa_Botoes() {
    // The row flag is false both for a closed query and for an open query with no rows. In either
    // case only Novo can be enabled, and only when notInsert is clear.
    enableListButtons(
        {btnNovo, btnAltera, btnExclui, btnImprime, Novo1, Altera1, Exclui1, Imprime1},
        MainTable->isActive() && !MainTable->isEmpty(), notInsert, notDelete);
}
