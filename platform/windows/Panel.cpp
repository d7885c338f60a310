/*
 * Paints a frameless surface whose colours live in the widget palette: the Window role fills it
 * and the WindowText role is the caption's pen. Setting the fill colour also turns on auto-fill,
 * and the caption is drawn after the frame's own painting, centred and word-wrapped in the
 * contents rectangle.
 */
#include "Panel.h"

#include <QPainter>

namespace plat {

Panel::Panel(QWidget *parent, const QString &name, const QColor &color) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    // A default (invalid) colour leaves the inherited palette alone and no background is filled.
    if (color.isValid())
        setColor(color);
}

QColor Panel::color() const {
    return palette().color(QPalette::Window);
}

void Panel::setColor(const QColor &color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    // Without auto-fill the Window colour would not be painted behind the panel's children.
    setAutoFillBackground(true);
}

QColor Panel::fontColor() const {
    return palette().color(QPalette::WindowText);
}

void Panel::setFontColor(const QColor &color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void Panel::setCaption(const QString &caption) {
    m_caption = caption;
    update();
}

void Panel::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(fontColor());
    painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, m_caption);
}

} // namespace plat
