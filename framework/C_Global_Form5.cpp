/*
 * Builds the fifth-generation toolbar window. It calls bindFormEvents, lays out the parts with the
 * WindowGeneration5 settings, and keeps each returned part, including the separator and client
 * area, as a member.
 */
#include "C_Global_Form5.h"

#include "BaseGenerations.h"

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : plat::Form(parent) {
    bindFormEvents(*this);
    const ToolbarWindow parts = layOutToolbarWindow(this, WindowGeneration5);
    Panel_ToolBar = parts.Panel_ToolBar;
    Panel_TopToolBar = parts.Panel_TopToolBar;
    ToolBar1 = parts.ToolBar1;
    Bevel_Panel = parts.Bevel_Panel;
    Panel_Separator_1 = parts.Panel_Separator_1;
    m_clientArea = parts.clientArea;
}
