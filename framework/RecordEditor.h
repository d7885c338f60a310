#pragma once

#include "SavedObjects.h"

#include <functional>
#include <initializer_list>

class QAction;
class QKeyEvent;
class QString;
class QWidget;

namespace plat {
class Database;
class Form;
class Query;
} // namespace plat

// What both record editor generations keep and do alike: the query being
// edited, the rights read on opening, the commit handler and the
// read-only view with its saved control states.
class RecordEditor {
public:
    // The query being edited, given by the caller on each action.
    plat::Query *MainTable = nullptr;
    // The control that gets the focus when the editor shows.
    QWidget *FirstTabField = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Runs inside the transaction after the cached updates were applied:
    // false after a save, true after a deletion.
    std::function<void(bool deleted)> OnCommit;

    // Inserts a new record into MainTable.
    void Novo();
    // Puts the current record in edit.
    void Altera();
    // Discards every cached change of MainTable.
    void Cancela();

protected:
    explicit RecordEditor(plat::Form &form) : m_form(form) {}

    // On "Data_Base", or on the database given.
    void readRights(plat::Database *database = nullptr);
    // Shows MTable's current record with saving and new entry (the given
    // buttons and menu items) switched off, each given its own state back
    // afterwards.
    void showForConsultation(plat::Query &MTable, std::initializer_list<QWidget *> buttons,
                             std::initializer_list<QAction *> items);
    // Puts MTable's current record in edit and shows it modally, read-only
    // without the update right.
    void changeRecord(plat::Query &MTable);
    // Runs the exit handler of the focused data-aware edit once, as the
    // focus leaving it would, and gives the focus back. With anyControl the
    // focus also goes back when another kind of control had it.
    void runExitHandler(bool anyControl);
    // Enter moves to the next field, except in grids and memos.
    bool applyEnterRule(QKeyEvent *key);
    // Gives back what a read-only view took.
    void giveBackSavedStates();
    // The window's show handler back from a read-only view, for a change.
    void takeBackShowHandler();
    // Shows the window modally; a record left in edit is cancelled.
    void showEditing();
    // The activation after a change without the update right.
    void switchToReadOnlyView();
    // The close question (when the record may hold changes); false keeps
    // the window open.
    bool mayClose(const QString &question, const std::function<void()> &save);
    // The focus to FirstTabField when it can take it.
    void focusFirstField();
    // What was typed into control and not yet written reaches its field,
    // also when the control lost the focus without noticing (to another
    // window).
    static void writeTypedValue(QWidget *control);

    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;

private:
    plat::Form &m_form;
};
