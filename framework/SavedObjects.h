#pragma once

#include "windows/NotifyEvent.h"

#include <QPointer>
#include <QString>
#include <array>

namespace plat {
class Form;
}

// One control state taken by an editor's read-only view.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    // Entry 0 keeps the window's show handler.
    plat::NotifyEvent OnShow;
    plat::NotifyEvent OnEnter;
    plat::NotifyEvent OnExit;
    plat::NotifyEvent OnKeyDown;
};

// Entry 0 and up to 512 saved controls.
using TSavedObjects = std::array<TSavedObject, 513>;

namespace SavedObjectsView {

// Switches form to read-only: moves its show handler into entry 0, then
// disables every tool button but B_Sair and every menu item but Sair1 and
// makes every plain data grid read-only, saving each state in the next
// entry. Classes are matched exactly, so derived controls are left alone;
// controls beyond the table's size are left alone too, so that everything
// switched off can be given back. Returns the entries in use.
int take(plat::Form &form, TSavedObjects &saved);

// Gives back the count entries take() filled: the show handler and each
// control's state. Returns 0, the entries now in use.
int giveBack(plat::Form &form, TSavedObjects &saved, int count);

} // namespace SavedObjectsView
