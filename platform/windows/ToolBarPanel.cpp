#include "ToolBarPanel.h"

#include "ToolBar.h"

namespace plat {

ToolBarPanel::ToolBarPanel(QWidget *parent)
    : Panel(parent, QStringLiteral("Panel_ToolBar"), Qt::white) {
    setFixedHeight(PanelHeight);
    m_strip = new Panel(this, QStringLiteral("Panel_TopToolBar"), Qt::white);
    m_bar = new ToolBar(this, QStringLiteral("ToolBar1"));
    QPalette white = m_bar->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_bar->setPalette(white);
    m_bar->setAutoFillBackground(true);
    m_bevel = new QFrame(this);
    m_bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    layoutParts();
}

void ToolBarPanel::resizeEvent(QResizeEvent *event) {
    Panel::resizeEvent(event);
    layoutParts();
}

void ToolBarPanel::layoutParts() {
    // The strip and the bar stack from the top; the line keeps to the
    // bottom edge, over the bar's last pixel.
    m_strip->setGeometry(0, 0, width(), StripHeight);
    m_bar->setGeometry(0, StripHeight, width(), BarHeight);
    m_bevel->setGeometry(0, height() - BevelHeight, width(), BevelHeight);
    m_bevel->raise();
}

} // namespace plat
