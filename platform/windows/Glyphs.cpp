/*
 * Draws 16 by 16 pixel glyphs with QPainter and hands them out as icons, each drawn once and then
 * kept in a cache. draw() fills a transparent pixmap and picks one painting routine per glyph.
 * glyph() looks the glyph up by its enum value and draws it only on a miss.
 */
#include "Glyphs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace plat {

namespace {

// Every routine below draws inside this 16-pixel square; anything past it is clipped by the
// pixmap.
constexpr int Size = 16;

// A filled rectangle with a red arrow pointing right out of it; the arrow's two short strokes meet
// its shaft at x 14.5.
void drawExit(QPainter &p) {
    p.setPen(QPen(QColor(90, 60, 30), 1.2));
    p.setBrush(QColor(180, 130, 70));
    p.drawRect(QRectF(3, 2, 7, 12));
    p.setPen(QPen(QColor(200, 30, 30), 1.8));
    p.drawLine(QPointF(8, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(12, 5.5), QPointF(14.5, 8));
    p.drawLine(QPointF(12, 10.5), QPointF(14.5, 8));
}

// A check mark drawn as one path, with round joins keeping its corner smooth.
void drawOk(QPainter &p) {
    p.setPen(QPen(QColor(20, 140, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path(QPointF(3, 8.5));
    path.lineTo(6.5, 12);
    path.lineTo(13, 4);
    p.drawPath(path);
}

void drawCancel(QPainter &p) {
    p.setPen(QPen(QColor(200, 30, 30), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

// A lens circle with a handle running from its lower right towards the corner.
void drawFind(QPainter &p) {
    p.setPen(QPen(QColor(40, 70, 140), 1.6));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(QPen(QColor(60, 60, 60), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
}

void drawPage(QPainter &p) {
    // The .5 offsets put 1-pixel strokes on pixel centres, so antialiasing keeps them sharp.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
}

// Five lines at y 4.5 to 12.5, in steps of 2, over the page.
void drawDetails(QPainter &p) {
    drawPage(p);
    p.setPen(QPen(QColor(40, 70, 140), 1));
    for (int y = 4; y <= 12; y += 2)
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
}

// Three rectangles: a sheet on top, the body, and a sheet coming out of its lower part, drawn last
// so it covers the body.
void drawPrint(QPainter &p) {
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(150, 150, 160));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
}

void drawPreview(QPainter &p) {
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(200, 225, 255));
    p.drawRect(QRectF(1.5, 2.5, 13, 9));
    p.setBrush(QColor(70, 70, 70));
    p.drawRect(QRectF(5.5, 12.5, 5, 2));
}

void drawChart(QPainter &p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 110, 200));
    p.drawRect(QRectF(2, 8, 3, 6));
    p.setBrush(QColor(220, 120, 30));
    p.drawRect(QRectF(6.5, 4, 3, 10));
    p.setBrush(QColor(40, 160, 70));
    p.drawRect(QRectF(11, 6, 3, 8));
}

void drawNew(QPainter &p) {
    drawPage(p);
    p.setPen(QPen(QColor(20, 140, 40), 2));
    p.drawLine(QPointF(8, 5), QPointF(8, 11));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
}

void drawEdit(QPainter &p) {
    p.setPen(QPen(QColor(90, 60, 30), 1));
    p.setBrush(QColor(240, 200, 60));
    QPolygonF pencil;
    pencil << QPointF(3, 13) << QPointF(4, 10) << QPointF(11, 3) << QPointF(13, 5)
           << QPointF(6, 12);
    p.drawPolygon(pencil);
}

// Reuses the page and the cross, with the cross drawn over the page.
void drawDelete(QPainter &p) {
    drawPage(p);
    drawCancel(p);
}

void drawFilter(QPainter &p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(120, 170, 230));
    QPolygonF funnel;
    // Six points trace the funnel: the wide top edge, then down to the narrow spout and back.
    funnel << QPointF(2, 3) << QPointF(14, 3) << QPointF(9.5, 8.5) << QPointF(9.5, 14)
           << QPointF(6.5, 12) << QPointF(6.5, 8.5);
    p.drawPolygon(funnel);
}

void drawSave(QPainter &p) {
    p.setPen(QPen(QColor(40, 40, 80), 1));
    p.setBrush(QColor(60, 90, 170));
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 2.5, 7, 4));
    p.drawRect(QRectF(5.5, 9.5, 5, 4));
}

QPixmap draw(Glyph which) {
    QPixmap pixmap(Size, Size);
    // Starts transparent so only the painted strokes show in the icon.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case Glyph::Exit:
        drawExit(p);
        break;
    case Glyph::Ok:
        drawOk(p);
        break;
    case Glyph::Cancel:
        drawCancel(p);
        break;
    case Glyph::Find:
        drawFind(p);
        break;
    case Glyph::Details:
        drawDetails(p);
        break;
    case Glyph::Print:
        drawPrint(p);
        break;
    case Glyph::Preview:
        drawPreview(p);
        break;
    case Glyph::Chart:
        drawChart(p);
        break;
    case Glyph::New:
        drawNew(p);
        break;
    case Glyph::Edit:
        drawEdit(p);
        break;
    case Glyph::Delete:
        drawDelete(p);
        break;
    case Glyph::Filter:
        drawFilter(p);
        break;
    case Glyph::Save:
        drawSave(p);
        break;
    }
    return pixmap;
}

} // namespace

QIcon glyph(Glyph which) {
    // Keyed by the enum's int value; a glyph is drawn on its first request only.
    static QHash<int, QIcon> cache;
    auto it = cache.find(int(which));
    if (it == cache.end())
        it = cache.insert(int(which), QIcon(draw(which)));
    return *it;
}

} // namespace plat
