#include "ToolBarPanel.h"

#include "ToolBar.h"

#include <QEvent>

namespace plat {

ToolBarPanel::ToolBarPanel(QWidget *parent)
    : Panel(parent, QStringLiteral("Panel_ToolBar"), Qt::white) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(width(), StripHeight + BarHeight + BevelHeight - 1);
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

int ToolBarPanel::barHeight() const {
    // Two pixels above and below the highest button.
    return qMax(BarHeight, m_bar->sizeHint().height() + 4);
}

QSize ToolBarPanel::sizeHint() const {
    // The line lies over the bar's last pixel.
    return {m_bar->sizeHint().width(), StripHeight + barHeight() + BevelHeight - 1};
}

QSize ToolBarPanel::minimumSizeHint() const {
    return {m_bar->minimumSizeHint().width(), sizeHint().height()};
}

bool ToolBarPanel::event(QEvent *event) {
    // A button added or grown: the band follows.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        layoutParts();
    }
    return Panel::event(event);
}

void ToolBarPanel::resizeEvent(QResizeEvent *event) {
    Panel::resizeEvent(event);
    layoutParts();
}

void ToolBarPanel::layoutParts() {
    // The strip and the bar stack from the top; the line keeps to the
    // bottom edge, over the bar's last pixel.
    m_strip->setGeometry(0, 0, width(), StripHeight);
    m_bar->setGeometry(0, StripHeight, width(), height() - StripHeight - BevelHeight + 1);
    m_bevel->setGeometry(0, height() - BevelHeight, width(), BevelHeight);
    m_bevel->raise();
}

} // namespace plat
