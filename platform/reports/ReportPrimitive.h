#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>

namespace plat {

class ReportElement;

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    SubDetailHeader,
    SubDetail,
    SubDetailFooter,
    GroupFooter,
    Summary,
    PageFooter,
};

// One thing drawn on a laid-out page, placed in millimetres. Texts come
// already broken into lines ('\n'), so every device draws the same lines.
struct ReportPrimitive {
    enum class Kind { Text, Line, Rect, Image };

    Kind kind = Kind::Text;
    // For a line: from the top left to the bottom right corner.
    QRectF rect;
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    // Height of one text line, for splitting a text across pages.
    double lineHeight = 0;
    QColor color = Qt::black;
    // Invalid: nothing is filled.
    QColor fill;
    // Border width of a rectangle or a framed text; 0 draws no border.
    double penWidth = 0;
    QImage image;
    bool keepAspect = false;
    // The data value behind a text (numbers stay numbers in spreadsheets).
    QVariant value;
    BandKind band = BandKind::Detail;
    // The element drawn (valid while its report lives); null for fills.
    const ReportElement *source = nullptr;
};

} // namespace plat
