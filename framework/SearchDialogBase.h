#pragma once

#include "windows/Form.h"

#include <QVariant>
#include <functional>

namespace plat {
class DataSource;
class GridColumn;
class GridTableView;
class MenuItem;
class Panel;
class PopupMenu;
class Query;
class ToolBarPanel;
class ToolButton;
} // namespace plat

// With or without the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// What the look-up dialogs share: the query on Data_Base with its
// read-only grid, the white toolbar with "&OK" and "&Cancela", the search
// panel and the popup menu whose F3 and Esc act anywhere in the window.
// Enter in the grid and a double-click on a row choose the row.
class SearchDialogBase : public plat::Form {
    Q_OBJECT
public:
    explicit SearchDialogBase(QWidget *parent = nullptr);
    ~SearchDialogBase() override;

    plat::Query *Query;
    plat::DataSource *DataSource1;
    plat::GridTableView *DBGrid1;
    plat::ToolBarPanel *Panel_ToolBar;
    plat::ToolButton *B_OK;
    plat::ToolButton *B_Cancela;
    plat::Panel *Panel1;
    plat::PopupMenu *PopupMenu1;
    // F3: the search; Esc: cancel.
    plat::MenuItem *Pesquisar1;
    plat::MenuItem *Cancela1;

    virtual void B_OKClick(QObject *sender);
    virtual void B_CancelaClick(QObject *sender);
    // The search of F3 and of the search button.
    virtual void searchClick(QObject *sender) = 0;
    virtual void DBGrid1TitleClick(plat::GridColumn *column);

protected:
    // Enter in the grid and a double-click on a row choose the row.
    virtual void DBGrid1Enter();
    virtual void DBGrid1DblClick();
    // After every opening of Query: one grid column per field.
    virtual void QueryAfterOpen();
    // Shows the dialog modally and returns field Index (0-based) of the
    // chosen row: Null on cancel, on an empty list or for a null value.
    // The query is closed afterwards.
    QVariant showAndChoose(int Index);
    QVariant fieldValue(int Index) const;
    // Layout: toolbar, search panel, grid.
    QWidget *clientArea() const { return m_clientArea; }
    // Handles Enter in a control; the handler runs guarded.
    void onEnterPressed(QWidget *control, std::function<void()> action);

private:
    QWidget *m_clientArea;
};
