#include "C_Global_Form5.h"

#include "windows/ToolBar.h"
#include "windows/ToolBarPanel.h"

#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : plat::Form(parent) {
    bindFormEvents(*this);
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setBorderStyle(plat::BorderStyle::Single);
    setPosition(plat::FormPosition::ScreenCenter);

    Panel_ToolBar = new plat::ToolBarPanel(this);
    Panel_TopToolBar = Panel_ToolBar->topStrip();
    ToolBar1 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    Panel_Separator_1 = new plat::Panel(ToolBar1, QStringLiteral("Panel_Separator_1"), Qt::white);
    Panel_Separator_1->setFixedSize(1, 26);
    ToolBar1->addControl(Panel_Separator_1);
    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(m_clientArea, 1);

    setClientSize(398, 210);
}
