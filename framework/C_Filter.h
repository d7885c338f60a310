#pragma once

#include "windows/Form.h"

namespace plat {
class Button;
}

// The OK/Cancel dialog base. Both buttons only close the window: the
// descendant records the outcome in its own fields before calling the
// inherited handler, and callers read those fields, not a modal result.
class TFilter : public plat::Form {
    Q_OBJECT
public:
    explicit TFilter(QWidget *parent = nullptr);

    plat::Button *B_OK;
    plat::Button *B_Cancela;

    // Above the buttons; descendants place their controls here.
    QWidget *clientArea() const { return m_clientArea; }

    virtual void B_OKClick(QObject *sender);
    virtual void B_CancelaClick(QObject *sender);
    virtual bool FormKeyPress(QObject *sender, QKeyEvent *key);

private:
    QWidget *m_clientArea;
};
