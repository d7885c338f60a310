/*
 * Gives each form event an empty virtual handler and wires a plat::Form's event callbacks to them,
 * so subclasses override only the handlers they need.
 */
#include "FormHandlers.h"

void FormHandlers::FormCreate(QObject *) {}
void FormHandlers::FormShow(QObject *) {}
void FormHandlers::FormActivate(QObject *) {}
void FormHandlers::FormClose(QObject *, plat::CloseAction &) {}
void FormHandlers::FormDestroy(QObject *) {}

bool FormHandlers::FormKeyPress(QObject *, QKeyEvent *) {
    return false;
}

// Each lambda captures this, so this object must outlive the form's event callbacks.
void FormHandlers::bindFormEvents(plat::Form &form) {
    form.OnCreate = [this](QObject *sender) { FormCreate(sender); };
    form.OnShow = [this](QObject *sender) { FormShow(sender); };
    form.OnActivate = [this](QObject *sender) { FormActivate(sender); };
    form.OnClose = [this](QObject *sender, plat::CloseAction &action) {
        FormClose(sender, action);
    };
    form.OnDestroy = [this](QObject *sender) { FormDestroy(sender); };
    form.OnKeyPress = [this](QObject *sender, QKeyEvent *key) { return FormKeyPress(sender, key); };
}
