#pragma once

#include <QFlags>

class QKeyEvent;
class QWidget;

namespace plat {

class Form;

// The controls where Enter keeps its own meaning instead of moving on.
enum class EnterSpare {
    Grid = 0x1,     // a plain data grid: its selected column moves on instead
    Memo = 0x2,     // a memo: Enter makes a line break
    GridSite = 0x4, // a grid view that takes Enter itself
};
Q_DECLARE_FLAGS(EnterSpares, EnterSpare)

// Enter (without Ctrl or Alt), as the typist's key to the next field.
bool isEnterKey(const QKeyEvent *key);

// The Enter rule of the windows: Enter moves the focus to the next control
// in tab order as Tab would, and is consumed (returns true). In a spared
// control it is not consumed; a spared plain grid first moves its selected
// column on, wrapping from the last column to the first. A focused push
// button is clicked instead.
bool applyEnterRule(Form &form, QKeyEvent *key, EnterSpares spared);

// A memo as the Enter rule sees it: a multi-line text control.
bool isMemo(const QWidget *widget);

} // namespace plat

Q_DECLARE_OPERATORS_FOR_FLAGS(plat::EnterSpares)
