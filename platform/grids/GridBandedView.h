#pragma once

#include "GridBand.h"
#include "GridTableView.h"

namespace plat {

class BandedHeader;

// A table view whose columns stand under bands ("cxGridFor_3" with its
// supplier's band). Columns of one band are kept together; a clone of a
// column joins its template's band.
class GridBandedView : public GridTableView {
    Q_OBJECT
public:
    explicit GridBandedView(QWidget *parent = nullptr, const QString &name = {});

    int addBand(const QString &caption);
    int bandCount() const { return int(m_bands.size()); }
    const GridBand &band(int index) const { return m_bands.at(index); }
    const QList<GridBand> &bands() const { return m_bands; }
    void setBandCaption(int index, const QString &caption);
    // The band's columns in the order shown.
    QList<GridColumn *> bandColumns(int band) const;

    // A column under a band (-1: none).
    GridColumn *createBandColumn(int band, const QString &name, const QString &fieldName,
                                 const QString &caption = {});

    BandedHeader *bandedHeader() const { return m_header; }

    // Also widens a band's last fitted column when the band's caption
    // needs more than its columns take.
    void fitColumns() override;
    void refitColumn(GridColumn *column) override;

private:
    void fitBand(int band);
    QList<GridBand> m_bands;
    BandedHeader *m_header;
};

} // namespace plat
