/*
 * Keeps a list of band captions above a table view's columns; a column joins a band through its
 * band index. Adding or renaming a band refreshes the banded header. After the base view fits its
 * columns, each band is checked so that its caption fits. New band columns are moved next to their
 * band's other columns.
 */
#include "GridBandedView.h"

#include "BandedHeader.h"
#include "GridColumn.h"

#include <QStyle>

namespace plat {

GridBandedView::GridBandedView(QWidget *parent, const QString &name)
    : GridTableView(parent, name), m_header(new BandedHeader(this)) {
    installHeader(m_header);
}

// Returns the new band's index, its position in m_bands.
int GridBandedView::addBand(const QString &caption) {
    m_bands.append(GridBand{caption});
    // The header grows a row for the bands.
    updateGeometries();
    m_header->viewport()->update();
    return bandCount() - 1;
}

void GridBandedView::setBandCaption(int index, const QString &caption) {
    if (index < 0 || index >= bandCount())
        return;
    m_bands[index].caption = caption;
    // A longer caption may need the band's columns wider.
    fitBand(index);
    m_header->viewport()->update();
}

void GridBandedView::fitColumns() {
    GridTableView::fitColumns();
    for (int band = 0; band < bandCount(); ++band)
        fitBand(band);
}

void GridBandedView::refitColumn(GridColumn *column) {
    GridTableView::refitColumn(column);
    // A column under no band (-1) is passed over by fitBand's range check.
    fitBand(column->bandIndex());
}

// Example: visible columns of 60 and 50 pixels take 110, and a caption needing 140 with its
// margins widens the last of them without a width of its own by 30 (from 50 to 80). Hidden columns
// neither count nor widen; a band whose visible columns all have their own width stays as it is.
void GridBandedView::fitBand(int band) {
    if (band < 0 || band >= bandCount())
        return;
    int taken = 0;
    GridColumn *last = nullptr;
    for (GridColumn *column : bandColumns(band)) {
        if (!column->isVisible())
            continue;
        taken += column->width();
        if (!column->hasOwnWidth())
            last = column;
    }
    const int needed = m_header->fontMetrics().horizontalAdvance(m_bands[band].caption) +
                       2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_header);
    if (last && needed > taken)
        last->setFittedWidth(last->width() + needed - taken);
}

QList<GridColumn *> GridBandedView::bandColumns(int band) const {
    QList<GridColumn *> result;
    for (GridColumn *column : columns())
        if (column->bandIndex() == band)
            result.append(column);
    return result;
}

GridColumn *GridBandedView::createBandColumn(int band, const QString &name,
                                             const QString &fieldName, const QString &caption) {
    GridColumn *column = createColumn(name, fieldName, caption);
    column->setBandIndex(band);
    // Keep the band's columns together: after the band's last other column.
    int last = -1;
    // Every position but the last is searched, the last being where the move takes the new column
    // to stand. For example, A (band 0), B (band 1) and new C (band 0) give last = 0, and C moves
    // to position 1. There is no move when the band has no other column or C already follows it.
    for (int i = 0; i < columnCount() - 1; ++i)
        if (columnAt(i)->bandIndex() == band)
            last = i;
    if (last >= 0 && last + 1 != columnCount() - 1)
        moveColumn(column, last + 1);
    return column;
}

} // namespace plat
