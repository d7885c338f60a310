#pragma once

#include "windows/Form.h"

class QKeyEvent;

// The window bases' handlers of the form events, bound to the events once,
// by the root of each generation (TF_Global_Form, TF_Global_Form5) and by
// TF_Print_Form. A base or a window extends the handler it needs and calls
// its parent's first; the events a window binds to something else itself
// stay its own. Unextended, a handler does nothing and leaves the key.
class FormHandlers {
public:
    virtual ~FormHandlers() = default;

    virtual void FormCreate(QObject *sender);
    virtual void FormShow(QObject *sender);
    virtual void FormActivate(QObject *sender);
    virtual void FormClose(QObject *sender, plat::CloseAction &action);
    virtual void FormDestroy(QObject *sender);
    // True when the key was handled (swallowed).
    virtual bool FormKeyPress(QObject *sender, QKeyEvent *key);

protected:
    // Binds the form's create, show, activate, close, destroy and key
    // events to the handlers; the root base calls it in its constructor.
    void bindFormEvents(plat::Form &form);
};
