#pragma once

#include <QHeaderView>

namespace plat {

class GridBandedView;

// The title row of a banded view: the band captions in an upper row, each
// spanning its columns, and the column titles under them. A column without
// a band takes both rows.
class BandedHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit BandedHeader(GridBandedView *view);

    // Where a band is drawn, in the header's coordinates; empty when none
    // of its columns is shown.
    QRect bandRect(int band) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    bool hasBands() const;
    GridBandedView *m_view;
};

} // namespace plat
