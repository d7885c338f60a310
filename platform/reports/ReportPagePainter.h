#pragma once

#include "ReportDocument.h"

class QPainter;

namespace plat {

// Draws one laid-out page on any painter: screen, printer or PDF. The
// painter's origin is the paper's top left corner.
class ReportPagePainter {
public:
    // zoom 1 is the paper's real size at the device's resolution.
    static void paint(QPainter &painter, const ReportPage &page, double zoom = 1.0);
};

} // namespace plat
