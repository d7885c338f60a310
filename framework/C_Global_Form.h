#pragma once

#include "FormHandlers.h"
#include "windows/Form.h"

class QFrame;

namespace plat {
class Panel;
class ToolBar;
class ToolBarPanel;
} // namespace plat

// The first-generation window with a toolbar: a white band across the top
// and the client area below, where descendants place their controls.
class TF_Global_Form : public plat::Form, public FormHandlers {
    Q_OBJECT
public:
    explicit TF_Global_Form(QWidget *parent = nullptr);

    plat::ToolBarPanel *Panel_ToolBar;
    plat::Panel *Panel_TopToolBar;
    plat::ToolBar *ToolBar1;
    QFrame *Bevel_Panel;

    QWidget *clientArea() const { return m_clientArea; }

    virtual void B_SairClick(QObject *sender);

private:
    QWidget *m_clientArea;
};
