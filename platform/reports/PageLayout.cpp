/*
 * Maps a PageSetup's paper and orientation to a QPageLayout in millimetres with zero margins; any
 * paper other than A4 becomes Letter.
 */
#include "PageLayout.h"

#include <QPageSize>

namespace plat {

QPageLayout pageLayoutOf(const PageSetup &setup) {
    const QPageSize size(setup.paper == PaperSize::A4 ? QPageSize::A4 : QPageSize::Letter);
    const auto orientation = setup.orientation == PageOrientation::Portrait
                                 ? QPageLayout::Portrait
                                 : QPageLayout::Landscape;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace plat
