#include "C_Global_Form.h"

#include "windows/ToolBar.h"
#include "windows/ToolBarPanel.h"

#include <QVBoxLayout>

TF_Global_Form::TF_Global_Form(QWidget *parent) : plat::Form(parent) {
    bindFormEvents(*this);
    setObjectName(QStringLiteral("F_Global_Form"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setBorderStyle(plat::BorderStyle::Single);
    setPosition(plat::FormPosition::ScreenCenter);

    Panel_ToolBar = new plat::ToolBarPanel(this);
    Panel_TopToolBar = Panel_ToolBar->topStrip();
    ToolBar1 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(m_clientArea, 1);

    setClientSize(400, 212);
}

void TF_Global_Form::B_SairClick(QObject *) {
    close();
}
