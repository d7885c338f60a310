#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>

namespace plat {

class Query;

// One item of a band: a fixed label, a data text bound to a field, a memo
// that grows with its text, a line, a rectangle, an image or a system
// value (date, time, page number, page count). Geometry in millimetres
// from the band's top left corner.
class ReportElement {
public:
    enum class Kind { Label, DataText, Memo, Line, Rect, Image, SystemValue };
    enum class Aggregate { None, Sum, Count };

    ReportElement(Kind kind, QString name, const QRectF &geometry);
    ReportElement(const ReportElement &) = delete;
    ReportElement &operator=(const ReportElement &) = delete;

    Kind kind() const { return m_kind; }
    const QString &name() const { return m_name; }

    QRectF geometry;
    bool visible = true;
    // Label and memo text; for a system value the template, where "{page}",
    // "{pages}", "{date}", "{time}" and "{datetime}" are replaced.
    QString text;
    // Data texts and memos: the field shown, read from dataSet or, when
    // that is null, from the dataset of the band that prints it.
    QString fieldName;
    Query *dataSet = nullptr;
    // Numbers: "#,0.00;-#,0.00" style; dates: "dd/mm/yyyy hh:nn" style.
    QString displayFormat;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QFont font;
    QColor color = Qt::black;
    QColor fill;
    // Texts: wrap at the width and grow downwards (memos always do).
    bool wordWrap = false;
    // Texts: a line wider than the box prints in a smaller font, down to
    // this size in points, before it is wrapped or cut (0: never smaller).
    // A text at the top of its box keeps the baseline of its own font.
    double minimumPointSize = 0;
    // Texts: a border around the box; lines and rectangles: the pen.
    double penWidth = 0;
    QImage image;
    bool keepAspect = false;
    // Moves down by as much as this element (earlier in the band) grew
    // and moved: elements chained one below the other move together.
    ReportElement *shiftRelativeTo = nullptr;
    // Group footers and the summary: the sum or count of fieldName over
    // the rows since the band last printed.
    Aggregate aggregate = Aggregate::None;
    // Overrides the text of a system value.
    std::function<QString(int page, int pageCount)> expression;
    // Runs each time the element is about to print; may change it.
    std::function<void(ReportElement &)> beforePrint;

    bool isText() const {
        return m_kind == Kind::Label || m_kind == Kind::DataText || m_kind == Kind::Memo ||
               m_kind == Kind::SystemValue;
    }
    bool grows() const { return m_kind == Kind::Memo || (isText() && wordWrap); }

private:
    Kind m_kind;
    QString m_name;
};

} // namespace plat
