#pragma once

#include "FormHandlers.h"
#include "windows/Form.h"

class QFrame;

namespace plat {
class Panel;
class ToolBar;
class ToolBarPanel;
} // namespace plat

// The fifth-generation window with a toolbar; its bar starts with a thin
// white separator.
class TF_Global_Form5 : public plat::Form, public FormHandlers {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    plat::ToolBarPanel *Panel_ToolBar;
    plat::Panel *Panel_TopToolBar;
    plat::ToolBar *ToolBar1;
    QFrame *Bevel_Panel;
    plat::Panel *Panel_Separator_1;

    QWidget *clientArea() const { return m_clientArea; }

private:
    QWidget *m_clientArea;
};
