#include "RecordEditor.h"

#include "RecordSaving.h"
#include "U_DORVA.h"
#include "data/Query.h"
#include "windows/Form.h"

void RecordEditor::Altera() {
    MainTable->edit();
}

void RecordEditor::Cancela() {
    if (MainTable->isEditing())
        MainTable->cancel();
    MainTable->cancelUpdates();
}

void RecordEditor::readRights(plat::Database *database) {
    const Direitos rights = LeDireitos(database);
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
}

void RecordEditor::giveBackSavedStates() {
    SavedObjectsCount = SavedObjectsView::giveBack(m_form, SavedObjects, SavedObjectsCount);
}

void RecordEditor::takeBackShowHandler() {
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
    SavedObjectsCount = SavedObjectsView::take(m_form, SavedObjects);
    SaveObjectsNow = false;
}

bool RecordEditor::mayClose(const QString &question, const std::function<void()> &save) {
    if (!MainTable || NO_Update)
        return true;
    return RecordSaving::mayClose(*MainTable, question, save, [this] { Cancela(); });
}

void RecordEditor::focusFirstField() {
    // A missing or disabled first field just leaves the focus where it is.
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible())
        FirstTabField->setFocus();
}
