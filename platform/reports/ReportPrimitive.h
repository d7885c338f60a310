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
// already broken into lines ('\n') and kept inside their box (wrapped where
// the box grows, cut with an ellipsis where it does not), so every device
// draws the same lines and none over its neighbour.
struct ReportPrimitive {
    enum class Kind { Text, Line, Rect, Image };

    Kind kind = Kind::Text;
    // For a line: from the top left to the bottom right corner.
    QRectF rect;
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    // Height of one text line, for splitting a text across pages, and the
    // width of the widest line, both as the layout measured them.
    double lineHeight = 0;
    double textWidth = 0;
    QColor color = Qt::black;
    // Invalid: nothing is filled.
    QColor fill;
    // Border width of a rectangle or a framed text; 0 draws no border.
    double penWidth = 0;
    QImage image;
    bool keepAspect = false;
    // The data value behind a text (numbers and dates stay typed in
    // spreadsheets) and the display format it was written with.
    QVariant value;
    QString format;
    // The whole text when the box cut it; empty when text is all of it.
    QString fullText;
    BandKind band = BandKind::Detail;
    // The element drawn (valid while its report lives); null for fills.
    const ReportElement *source = nullptr;

    // The text before it was cut to its box.
    const QString &wholeText() const { return fullText.isEmpty() ? text : fullText; }
};

} // namespace plat
