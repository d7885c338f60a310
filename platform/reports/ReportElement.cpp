/*
 * Sets an element's defaults: an 8-point font, and a 0.2 pen for lines and rectangles.
 */
#include "ReportElement.h"

namespace plat {

ReportElement::ReportElement(Kind kind, QString name, const QRectF &geometry)
    : geometry(geometry), m_kind(kind), m_name(std::move(name)) {
    font.setPointSizeF(8);
    if (kind == Kind::Line || kind == Kind::Rect)
        penWidth = 0.2;
}

} // namespace plat
