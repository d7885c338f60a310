/*
 * Paints a ring of twelve dots whose brightest dot moves one place every 80 ms while the timer
 * runs. start() and stop() only switch the timer, and each tick or colour change repaints the
 * widget.
 */
#include "BusyIndicator.h"

#include <QPainter>
#include <QtMath>

namespace plat {

namespace {
constexpr int Dots = 12;
}

BusyIndicator::BusyIndicator(QWidget *parent, const QString &name) : QWidget(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Wraps after the last dot, so step 11 goes back to 0.
        m_step = (m_step + 1) % Dots;
        update();
    });
}

void BusyIndicator::start() {
    m_timer.start();
}

void BusyIndicator::stop() {
    m_timer.stop();
}

void BusyIndicator::setColor(const QColor &color) {
    m_color = color;
    update();
}

void BusyIndicator::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Keeps four pixels of margin, so a widget 8 pixels or less across paints nothing.
    const qreal radius = qMin(width(), height()) / 2.0 - 4;
    if (radius <= 0)
        return;
    const qreal dot = qMax<qreal>(2, radius / 5);
    const QPointF centre = rect().center();
    for (int i = 0; i < Dots; ++i) {
        const qreal angle = 2 * M_PI * i / Dots;
        QColor c = m_color;
        // The dot at the current step is brightest; the others fade behind.
        const int age = (m_step - i + Dots) % Dots;
        // Alpha falls from 1.0 at age 0 to about 0.22 at age 11 (1 - 11/12 * 0.85).
        c.setAlphaF(1.0 - qreal(age) / Dots * 0.85);
        p.setBrush(c);
        const QPointF at = centre + QPointF(qCos(angle), qSin(angle)) * (radius - dot);
        p.drawEllipse(at, dot, dot);
    }
}

} // namespace plat
