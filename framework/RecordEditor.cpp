/*
 * Shared editing logic of the record editor windows, working on one plat::Form: actions on
 * MainTable, the rights that decide read-only viewing, the close question handed to RecordSaving,
 * and the read-only switch that stores control states in SavedObjects through SavedObjectsView.
 * changeRecord reads the rights, sets SaveObjectsNow from NO_Update and shows the window.
 * switchToReadOnlyView then takes the states once, and giveBackSavedStates returns them.
 */
#include "RecordEditor.h"

#include "RecordSaving.h"
#include "U_DORVA.h"
#include "data/Query.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/FieldDataLink.h"
#include "windows/EnterRule.h"
#include "windows/Form.h"

#include <QAction>

void RecordEditor::Novo() {
    MainTable->insert();
}

void RecordEditor::showForConsultation(plat::Query &MTable,
                                       std::initializer_list<QWidget *> buttons,
                                       std::initializer_list<QAction *> items) {
    MainTable = &MTable;
    // Each control's own state is kept before it is disabled, so after the modal window closes
    // each gets back exactly what it had.
    QList<QPair<QObject *, bool>> states;
    for (QWidget *button : buttons) {
        states.append({button, button->isEnabled()});
        button->setEnabled(false);
    }
    for (QAction *item : items) {
        states.append({item, item->isEnabled()});
        item->setEnabled(false);
    }
    m_form.showModal();
    for (const auto &[object, enabled] : states) {
        if (auto *widget = qobject_cast<QWidget *>(object))
            widget->setEnabled(enabled);
        else if (auto *action = qobject_cast<QAction *>(object))
            action->setEnabled(enabled);
    }
}

void RecordEditor::Altera() {
    MainTable->edit();
}

void RecordEditor::Cancela() {
    if (MainTable->isEditing())
        MainTable->cancel();
    // cancel only leaves edit mode; cancelUpdates then drops every cached change.
    MainTable->cancelUpdates();
}

void RecordEditor::readRights(plat::Database *database) {
    const Rights rights = loadRights(database);
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
}

void RecordEditor::giveBackSavedStates() {
    // giveBack returns 0, which empties the count.
    SavedObjectsCount = SavedObjectsView::giveBack(m_form, SavedObjects, SavedObjectsCount);
}

void RecordEditor::takeBackShowHandler() {
    // Entry 0 holds the handler that take() moved out. It is copied back only when the form
    // currently has none.
    if (!m_form.OnShow && SavedObjectsCount > 0)
        m_form.OnShow = SavedObjects[0].OnShow;
}

void RecordEditor::showEditing() {
    m_form.showModal();
    if (MainTable && MainTable->isEditing())
        MainTable->cancel();
}

void RecordEditor::switchToReadOnlyView() {
    if (!SaveObjectsNow)
        return;
    // A look after another one saves the states from before the first, not
    // the disabled ones: a later new entry gives those back.
    giveBackSavedStates();
    SavedObjectsCount = SavedObjectsView::take(m_form, SavedObjects);
    SaveObjectsNow = false;
}

bool RecordEditor::mayClose(const QString &question, const std::function<void()> &save) {
    // With no table or no update right, the window closes at once. A No answer discards the
    // changes through Cancela.
    if (!MainTable || NO_Update)
        return true;
    return RecordSaving::mayClose(*MainTable, question, save, [this] { Cancela(); });
}

void RecordEditor::focusFirstField() {
    // A missing or disabled first field just leaves the focus where it is.
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible())
        FirstTabField->setFocus();
}

void RecordEditor::writeTypedValue(QWidget *control) {
    if (!control)
        return;
    // Only a data link among the control's direct children is looked for, and only a modified one
    // writes its value.
    auto *link = control->findChild<plat::FieldDataLink *>(QString(), Qt::FindDirectChildrenOnly);
    if (link && link->isModified())
        link->updateRecord();
}

void RecordEditor::changeRecord(plat::Query &MTable) {
    MainTable = &MTable;
    // The rights are read first because NO_Update decides whether the read-only view is taken. The
    // show handler comes back before the window shows.
    readRights();
    takeBackShowHandler();
    SaveObjectsNow = NO_Update;
    Altera();
    showEditing();
}

void RecordEditor::runExitHandler(bool anyControl) {
    QWidget *control = m_form.activeControl();
    auto *edit = qobject_cast<plat::DBEdit *>(control);
    // A focused control that is not a DBEdit is left alone unless anyControl is set.
    if (!control || (!edit && !anyControl))
        return;
    // Taken off while the focus leaves, so the handler runs only once.
    const plat::NotifyEvent handler = edit ? edit->OnExit : nullptr;
    if (edit)
        edit->OnExit = nullptr;
    // Put the handler and the focus back whatever the handler does.
    struct Restore {
        QWidget *control;
        plat::DBEdit *edit;
        plat::NotifyEvent handler;
        // Runs both on normal return and when the handler throws.
        ~Restore() {
            if (edit)
                edit->OnExit = handler;
            if (control->isEnabled() && control->isVisible())
                control->setFocus();
        }
    } restore{control, edit, handler};
    // The focus leaves while OnExit is cleared, so only the explicit call below runs the handler.
    m_form.removeFocus();
    if (handler)
        handler(edit);
}

bool RecordEditor::applyEnterRule(QKeyEvent *key) {
    using plat::EnterSpare;
    return plat::applyEnterRule(m_form, key, EnterSpare::Grid | EnterSpare::Memo);
}
