#pragma once

#include "ModalResult.h"

#include <QFlags>
#include <QString>

class QWidget;

namespace plat {

enum class MsgType { Warning, Error, Information, Confirmation, Custom };
enum class MsgButton {
    Yes = 0x1,
    No = 0x2,
    Ok = 0x4,
    Cancel = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    NoToAll = 0x100,
    YesToAll = 0x200,
    Close = 0x400
};
Q_DECLARE_FLAGS(MsgButtons, MsgButton)

// A message box as a real modal Qt dialog over the active window. The box
// is named "MessageBox" and carries its type in the property "messageType"
// ("Error", "Warning", "Information", "Confirmation", "Message"); each
// button is named by its answer ("Yes", "No", "OK", "Cancel" ...), so tests
// and driving programs can answer it. Returns the button pressed; Esc
// answers Cancel, else No, else OK.
ModalResult messageDlg(const QString &text, MsgType type, MsgButtons buttons,
                       QWidget *parent = nullptr);

void showError(const QString &text);
void showWarning(const QString &text);
void showInformation(const QString &text);
// A plain box with the application's title and OK.
void showMessage(const QString &text);
// Yes or No; true for Yes.
bool confirm(const QString &text);
// mrYes, mrNo or mrCancel.
ModalResult askYesNoCancel(const QString &text);

} // namespace plat

Q_DECLARE_OPERATORS_FOR_FLAGS(plat::MsgButtons)
