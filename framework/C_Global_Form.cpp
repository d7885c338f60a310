/*
 * Builds the first-generation toolbar window. It calls bindFormEvents, lays out the parts with the
 * WindowGeneration1 settings, and keeps each returned part, including the client area, as a
 * member.
 */
#include "C_Global_Form.h"

#include "BaseGenerations.h"

TF_Global_Form::TF_Global_Form(QWidget *parent) : plat::Form(parent) {
    bindFormEvents(*this);
    const ToolbarWindow parts = layOutToolbarWindow(this, WindowGeneration1);
    Panel_ToolBar = parts.Panel_ToolBar;
    Panel_TopToolBar = parts.Panel_TopToolBar;
    ToolBar1 = parts.ToolBar1;
    Bevel_Panel = parts.Bevel_Panel;
    m_clientArea = parts.clientArea;
}

void TF_Global_Form::B_SairClick(QObject *) {
    close();
}
