/*
 * Shows a modal message box with the buttons the caller chooses and maps the button pressed back
 * to a ModalResult. The Buttons table drives the buttons: its order is the order on the box, and
 * each row gives an object name, caption, Qt role and result. The message type picks the title,
 * icon and messageType property. The show helpers, confirm and askYesNoCancel are fixed pairs of
 * type and buttons.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace plat {

namespace {

// One row per MsgButton flag: the flag tested against the caller's set, the object name, the shown
// caption, the role passed to addButton and the result returned.
struct ButtonInfo {
    MsgButton button;
    const char *name;
    const char *caption;
    QMessageBox::ButtonRole role;
    ModalResult result;
};

// In the order the buttons stand on the box.
const ButtonInfo Buttons[] = {
    {MsgButton::Yes, "Yes", "&Sim", QMessageBox::YesRole, mrYes},
    {MsgButton::No, "No", "&Não", QMessageBox::NoRole, mrNo},
    {MsgButton::Ok, "OK", "OK", QMessageBox::AcceptRole, mrOk},
    {MsgButton::Cancel, "Cancel", "Cancelar", QMessageBox::RejectRole, mrCancel},
    {MsgButton::Abort, "Abort", "&Abortar", QMessageBox::RejectRole, mrAbort},
    {MsgButton::Retry, "Retry", "&Repetir", QMessageBox::AcceptRole, mrRetry},
    {MsgButton::Ignore, "Ignore", "&Ignorar", QMessageBox::AcceptRole, mrIgnore},
    {MsgButton::All, "All", "&Todos", QMessageBox::YesRole, mrAll},
    {MsgButton::NoToAll, "NoToAll", "N&ão para todos", QMessageBox::NoRole, mrNoToAll},
    {MsgButton::YesToAll, "YesToAll", "Sim para t&odos", QMessageBox::YesRole, mrYesToAll},
    {MsgButton::Close, "Close", "&Fechar", QMessageBox::RejectRole, mrClose},
};

// Custom messages take the application's display name as title.
QString titleOf(MsgType type) {
    switch (type) {
    case MsgType::Warning:
        return QStringLiteral("Aviso");
    case MsgType::Error:
        return QStringLiteral("Erro");
    case MsgType::Information:
        return QStringLiteral("Informação");
    case MsgType::Confirmation:
        return QStringLiteral("Confirmação");
    case MsgType::Custom:
        break;
    }
    return QGuiApplication::applicationDisplayName();
}

QMessageBox::Icon iconOf(MsgType type) {
    switch (type) {
    case MsgType::Warning:
        return QMessageBox::Warning;
    case MsgType::Error:
        return QMessageBox::Critical;
    case MsgType::Information:
        return QMessageBox::Information;
    case MsgType::Confirmation:
        return QMessageBox::Question;
    case MsgType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

// Custom reports as Message.
const char *typeName(MsgType type) {
    switch (type) {
    case MsgType::Warning:
        return "Warning";
    case MsgType::Error:
        return "Error";
    case MsgType::Information:
        return "Information";
    case MsgType::Confirmation:
        return "Confirmation";
    case MsgType::Custom:
        break;
    }
    return "Message";
}

} // namespace

ModalResult messageDlg(const QString &text, MsgType type, MsgButtons buttons, QWidget *parent) {
    // An empty set of buttons gives a single OK.
    if (!buttons)
        buttons = MsgButton::Ok;
    // Without a parent, the active window is the parent; if there is none, the box has no parent.
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setProperty("messageType", QString::fromLatin1(typeName(type)));
    box.setWindowTitle(titleOf(type));
    box.setIcon(iconOf(type));
    box.setText(text);
    // Plain text, so markup in the message is shown literally.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);

    // results maps each made button to its outcome; made lets the default and escape buttons be
    // found by flag value.
    QHash<QAbstractButton *, ModalResult> results;
    QMap<int, QPushButton *> made;
    for (const ButtonInfo &info : Buttons) {
        if (!(buttons & info.button))
            continue;
        QPushButton *button = box.addButton(QString::fromUtf8(info.caption), info.role);
        button->setObjectName(QString::fromLatin1(info.name));
        results.insert(button, info.result);
        made.insert(int(info.button), button);
    }
    // The first of OK, Yes, Retry is the default; Esc is Cancel, No or OK.
    for (MsgButton b : {MsgButton::Ok, MsgButton::Yes, MsgButton::Retry}) {
        // Example: Yes|No|Cancel makes Yes the default and Cancel the escape button; with Yes|No,
        // Esc gives No.
        if (made.contains(int(b))) {
            box.setDefaultButton(made.value(int(b)));
            break;
        }
    }
    QPushButton *escape = nullptr;
    for (MsgButton b : {MsgButton::Cancel, MsgButton::No, MsgButton::Ok}) {
        if (made.contains(int(b))) {
            escape = made.value(int(b));
            break;
        }
    }
    if (escape)
        box.setEscapeButton(escape);

    // Blocks until the box is closed.
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // When no button is recorded as clicked, the escape button's result counts.
    if (!clicked)
        clicked = escape;
    // Abort|Retry|Ignore has no escape button, so closing that box without a click gives mrCancel.
    return clicked ? results.value(clicked, mrCancel) : mrCancel;
}

void showError(const QString &text) {
    messageDlg(text, MsgType::Error, MsgButton::Ok);
}

void showWarning(const QString &text) {
    messageDlg(text, MsgType::Warning, MsgButton::Ok);
}

void showInformation(const QString &text) {
    messageDlg(text, MsgType::Information, MsgButton::Ok);
}

void showMessage(const QString &text) {
    messageDlg(text, MsgType::Custom, MsgButton::Ok);
}

bool confirm(const QString &text) {
    // True only for Yes; No, or closing the box, gives false.
    return messageDlg(text, MsgType::Confirmation, MsgButton::Yes | MsgButton::No) == mrYes;
}

ModalResult askYesNoCancel(const QString &text) {
    return messageDlg(text, MsgType::Confirmation,
                      MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
}

} // namespace plat
