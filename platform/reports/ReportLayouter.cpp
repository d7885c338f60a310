/*
 * Turns a Report into a ReportDocument in one pass. run resets the state, walks the dataset's rows
 * and calls printBand for each band. printBand has render build the band's primitives relative to
 * the band's top-left corner. Fixed headers then go at the cursor, while other bands go through
 * place, which breaks pages and splits tall bands. The cursor m_y, the limit m_bottom above the
 * page footer, m_contentTop and m_pageHasRows are shared by these steps and reset by startPage.
 * Page numbers are filled in last, once the total and the runs in m_runStarts are known.
 */
#include "ReportLayouter.h"

#include "Report.h"
#include "ReportSubDetail.h"
#include "TextMeasurer.h"
#include "app/Formats.h"
#include "data/Query.h"
#include "format/DisplayFormat.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// This tolerance, in millimetres, applies to every fit comparison, so rounding does not push a
// band that exactly fits onto the next page.
constexpr double epsilon = 0.001;

bool isDateOrTime(FieldType type) {
    return type == FieldType::Date || type == FieldType::DateTime || type == FieldType::Time;
}

// A text whose box does not grow stays inside it: cut with an ellipsis,
// the whole text kept for the devices that show it in full.
void fitInBox(ReportPrimitive &item, const QString &whole, const QRectF &box) {
    // When the text fits, fullText is cleared so it never keeps an earlier call's text.
    const QString fitted =
        TextMeasurer::fit(whole, item.font, box.width(), box.height(), &item.textWidth);
    if (fitted == whole) {
        item.text = whole;
        item.fullText.clear();
    } else {
        item.fullText = whole;
        item.text = fitted;
    }
}

// Holds back the dataset's signals while the layout walks its rows and
// puts it back on its row afterwards.
class RowWalk {
public:
    // Only an active dataset is touched; otherwise m_recNo stays -1 and the destructor does
    // nothing.
    explicit RowWalk(Query *dataSet) : m_dataSet(dataSet) {
        if (m_dataSet && m_dataSet->isActive()) {
            m_recNo = m_dataSet->recNo();
            m_dataSet->disableControls();
        }
    }
    ~RowWalk() {
        if (m_recNo < 0 || !m_dataSet)
            return;
        try {
            // The row is restored only while it still exists, and controls are enabled again
            // whether or not that succeeds.
            if (m_recNo > 0 && m_recNo <= m_dataSet->recordCount())
                m_dataSet->setRecNo(m_recNo);
        } catch (...) {
            // The position is a courtesy; the layout's own error matters.
        }
        m_dataSet->enableControls();
    }

private:
    Query *m_dataSet;
    int m_recNo = -1;
};

} // namespace

ReportLayouter::ReportLayouter(Report &report) : m_report(report) {}

ReportDocument ReportLayouter::run() {
    m_doc = ReportDocument();
    m_doc.title = m_report.title;
    m_doc.creator = m_report.creator;
    m_doc.setup = m_report.page;
    m_body = m_report.page.bodyRect();
    // The time is fixed once per run, so every page shows the same emission time.
    m_printTime = m_report.printTime.isValid() ? m_report.printTime : QDateTime::currentDateTime();

    Query *dataSet = m_report.dataSet;
    // Empty means a dataset is set but is inactive or has no rows. With printIfEmpty the bands
    // still print, without details.
    const bool empty = dataSet && (!dataSet->isActive() || dataSet->isEmpty());
    if (empty && !m_report.printIfEmpty)
        return m_doc;

    // An empty dataset gets no RowWalk, so an inactive one is never asked for its row.
    RowWalk walk(empty ? nullptr : dataSet);
    m_aggregates.clear();
    m_runStarts.clear();
    if (!empty && dataSet)
        dataSet->first();
    startPage();
    if (!empty && dataSet)
        printRows(*dataSet);
    // The summary follows all the rows, and prints alone on an empty dataset's report.
    printBand(m_report.summary, dataSet);
    finishPage(true);
    // This runs only after every page exists, since {pages} and run counts need the final total.
    resolvePageNumbers();
    ReportDocument done = std::move(m_doc);
    m_doc = ReportDocument();
    return done;
}

void ReportLayouter::printRows(Query &dataSet) {
    const auto &groups = m_report.groups();
    QList<int> keyFields;
    for (const auto &group : groups)
        keyFields << dataSet.fieldByName(group->fieldName).index();
    const int rows = dataSet.recordCount();
    for (int row = 0; row < rows; ++row) {
        dataSet.setRecNo(row + 1);
        // The outermost group whose key differs from the previous row.
        int changed = row == 0 ? 0 : int(groups.size());
        for (int g = 0; row > 0 && g < int(groups.size()); ++g)
            if (dataSet.valueAt(row, keyFields[g]) != dataSet.valueAt(row - 1, keyFields[g])) {
                changed = g;
                break;
            }
        for (int g = changed; g < int(groups.size()); ++g)
            printBand(groups[g]->header, &dataSet, groups[g]->resetPageNumber);
        // The row is counted before the footers below print, so a footer closing with this row
        // includes it.
        accumulate(dataSet);
        printBand(m_report.detail, &dataSet);
        // Footers of the groups that end with this row, innermost first.
        int ending = row + 1 == rows ? 0 : int(groups.size());
        for (int g = 0; row + 1 < rows && g < int(groups.size()); ++g)
            if (dataSet.valueAt(row + 1, keyFields[g]) != dataSet.valueAt(row, keyFields[g])) {
                ending = g;
                break;
            }
        for (int g = int(groups.size()) - 1; g >= ending; --g)
            printBand(groups[g]->footer, &dataSet);
    }
}

void ReportLayouter::startPage() {
    m_doc.pages.emplace_back();
    m_y = m_body.top();
    const ReportBand &footer = m_report.pageFooter;
    // Only the footer's set height is reserved, before the footer is rendered.
    m_bottom = m_body.bottom() - (footer.isUsed() && footer.visible ? footer.height : 0);
    Query *dataSet = m_report.dataSet;
    ReportBand &header = m_report.pageHeader;
    if (header.isUsed() && (m_doc.pageCount() > 1 || header.printOnFirstPage))
        printBand(header, dataSet);
    // Reset after the page header so that the title's fit is measured from below it, and so that
    // newPageBefore cannot fire on a page without rows.
    m_contentTop = m_y;
    m_pageHasRows = false;
    if (m_doc.pageCount() == 1)
        printBand(m_report.titleBand, dataSet);
    printBand(m_report.columnHeader, dataSet);
    // Content starts below the column header. place breaks a page only when something already sits
    // below this line, so a band taller than the page cannot keep breaking.
    m_contentTop = m_y;
    m_pageHasRows = false;
}

void ReportLayouter::finishPage(bool last) {
    ReportBand &footer = m_report.pageFooter;
    // beforePrint runs only when the footer is due, and may still hide it.
    if (!footer.isUsed() || (last && !footer.printOnLastPage))
        return;
    if (footer.beforePrint)
        footer.beforePrint(footer);
    if (!footer.visible)
        return;
    const PlacedBand placed = render(footer, m_report.dataSet);
    // The footer is aligned to the body's bottom by its rendered height, which includes any growth
    // of its texts.
    put(placed, m_body.bottom() - placed.height);
    if (footer.afterPrint)
        footer.afterPrint(footer);
}

void ReportLayouter::newPage() {
    finishPage(false);
    startPage();
}

void ReportLayouter::printBand(ReportBand &band, Query *dataSet, bool startsPageRun) {
    if (!band.isUsed())
        return;
    // beforePrint runs before the visibility check, so it can hide the band for this one printing.
    if (band.beforePrint)
        band.beforePrint(band);
    if (!band.visible)
        return;
    const BandKind kind = band.kind();
    // Page and column headers are put at the cursor without a page-break check; startPage prints
    // them at the top of each page.
    const bool fixed = kind == BandKind::PageHeader || kind == BandKind::ColumnHeader;
    // The break is skipped at the top of a fresh page, which has no rows yet.
    if (band.newPageBefore && m_pageHasRows)
        newPage();
    PlacedBand placed = render(band, dataSet);
    if (fixed) {
        put(placed, m_y);
        m_y += placed.height;
    } else {
        place(std::move(placed), startsPageRun);
        // Every placed band except the title marks the page as having rows, group headers and
        // summaries included.
        m_pageHasRows = m_pageHasRows || kind != BandKind::Title;
    }
    // After printing, the band's aggregate elements start over from zero for the next group.
    resetAggregates(band);
    if (band.afterPrint)
        band.afterPrint(band);
    // Sub-details follow the band and its afterPrint.
    printSubDetails(band);
}

void ReportLayouter::printSubDetails(ReportBand &band) {
    for (const auto &sub : band.subDetails()) {
        Query *dataSet = sub->dataSet;
        const int rows = dataSet && dataSet->isActive() ? dataSet->recordCount() : 0;
        // Rows count from 0: firstRow 5, rowCount 10 and 12 rows give rows 5 to 11 (recNo 6 to
        // 12). A negative rowCount takes every row from firstRow on.
        const int from = std::clamp(sub->firstRow, 0, rows);
        const int to = sub->rowCount < 0 ? rows : std::min(rows, from + sub->rowCount);
        const bool empty = from >= to;
        // An empty list without printIfEmpty prints neither its header nor its footer.
        if (empty && !sub->printIfEmpty)
            continue;
        printBand(sub->header, dataSet);
        if (!empty) {
            // The sub dataset's row is restored after the walk.
            RowWalk walk(dataSet);
            for (int row = from; row < to; ++row) {
                dataSet->setRecNo(row + 1);
                printBand(sub->detail, dataSet);
            }
        }
        printBand(sub->footer, dataSet);
    }
}

ReportLayouter::PlacedBand ReportLayouter::render(ReportBand &band, Query *dataSet) {
    PlacedBand placed;
    // The height starts at the band's set height; growing or shifted elements can only raise it.
    placed.height = band.height;
    // The fill goes to the front of the list, and that position is how it is found again once the
    // height is known.
    if (band.fill.isValid()) {
        ReportPrimitive fill;
        fill.kind = ReportPrimitive::Kind::Rect;
        fill.fill = band.fill;
        fill.band = band.kind();
        placed.items << fill; // sized below, once the height is known
    }
    // How far down each element's bottom moved: the shift it followed and
    // its own growth. A hidden element passes its shift on, so a chain of
    // elements below it still moves as one.
    QHash<const ReportElement *, double> moved;
    for (const auto &owned : band.elements()) {
        ReportElement &e = *owned;
        if (e.beforePrint)
            e.beforePrint(e);
        // An element that follows one later in the band, or one that neither grew nor moved, reads
        // 0 from the hash.
        const double shift = e.shiftRelativeTo ? moved.value(e.shiftRelativeTo) : 0;
        if (shift > 0)
            moved[&e] = shift;
        if (!e.visible)
            continue;
        QRectF box = e.geometry;
        box.translate(0, shift);
        ReportPrimitive item;
        item.band = band.kind();
        item.source = &e;
        item.color = e.color;
        item.fill = e.fill;
        item.penWidth = e.penWidth;
        switch (e.kind()) {
        case ReportElement::Kind::Line:
            item.kind = ReportPrimitive::Kind::Line;
            break;
        case ReportElement::Kind::Rect:
            item.kind = ReportPrimitive::Kind::Rect;
            break;
        case ReportElement::Kind::Image:
            // A null image adds nothing, not even height to the band.
            if (e.image.isNull())
                continue;
            item.kind = ReportPrimitive::Kind::Image;
            item.image = e.image;
            item.keepAspect = e.keepAspect;
            break;
        default: {
            item.kind = ReportPrimitive::Kind::Text;
            item.alignment = e.alignment;
            // item.value is filled only for aggregates and for typed numbers and dates.
            item.text = elementText(e, dataSet, item.value);
            item.format = e.displayFormat;
            item.font =
                e.minimumPointSize > 0
                    ? TextMeasurer::shrunkToFit(item.text, e.font, box.width(), e.minimumPointSize)
                    : e.font;
            // A shrunk, top-aligned text moves down by the difference in ascent, which keeps its
            // baseline. If the ascent is 3.0 at the set size and 2.2 after shrinking, the box
            // starts 0.8 lower.
            if (item.font != e.font && (e.alignment & Qt::AlignTop))
                box.setTop(box.top() + TextMeasurer::ascent(e.font) -
                           TextMeasurer::ascent(item.font));
            item.lineHeight = TextMeasurer::lineHeight(item.font);
            if (e.grows()) {
                const QStringList lines =
                    TextMeasurer::wrap(item.text, item.font, box.width(), &item.textWidth);
                item.text = lines.join(u'\n');
                // Three lines of height 3.5 need 10.5; in a box 7 high the element grows by 3.5,
                // and elements chained below it move by shift + 3.5.
                const double needed = lines.size() * item.lineHeight;
                if (needed > box.height()) {
                    moved[&e] = shift + needed - box.height();
                    box.setHeight(needed);
                }
            } else {
                fitInBox(item, item.text, box);
            }
            break;
        }
        }
        item.rect = box;
        // Lines can run upward, so both edges count; the band is as tall as its lowest item.
        placed.height = std::max(placed.height, std::max(box.top(), box.bottom()));
        placed.items << item;
    }
    if (band.fill.isValid())
        placed.items.front().rect = QRectF(0, 0, m_body.width(), placed.height);
    return placed;
}

QString ReportLayouter::elementText(const ReportElement &e, Query *dataSet, QVariant &value) const {
    // Labels keep their fixed text; system values are filled in after layout, when the page
    // numbers are known.
    if (e.kind() == ReportElement::Kind::SystemValue || e.kind() == ReportElement::Kind::Label)
        return e.text;
    if (e.aggregate != ReportElement::Aggregate::None) {
        // An aggregate not counted since its band last printed reads as an empty QVariant.
        value = m_aggregates.value(&e);
        return DisplayFormat::displayText(value, e.displayFormat);
    }
    // Memos and data texts without a field show their fixed text.
    if (e.fieldName.isEmpty())
        return e.text;
    Query *source = e.dataSet ? e.dataSet : dataSet;
    // With no row to read, the text is empty.
    if (!source || !source->isActive() || source->isEmpty())
        return QString();
    Field &field = source->fieldByName(e.fieldName);
    if (field.isNull())
        return QString();
    // Numbers and dates stay typed for the spreadsheet and are written by
    // the one display rule.
    if (plat::isNumberType(field.dataType()) || isDateOrTime(field.dataType())) {
        value = field.value();
        return DisplayFormat::displayText(value, e.displayFormat);
    }
    // Other types travel as plain text, with value left unset.
    return field.asString();
}

void ReportLayouter::accumulate(Query &dataSet) {
    // Every row adds to the aggregates of every group footer and the summary; resetAggregates
    // clears a band's totals when that band prints. A sum reads the field on the current row of
    // the element's own dataset, when it has one.
    auto add = [&](const ReportBand &band) {
        for (const auto &e : band.elements()) {
            if (e->aggregate == ReportElement::Aggregate::Count) {
                m_aggregates[e.get()] += 1;
            } else if (e->aggregate == ReportElement::Aggregate::Sum) {
                Query *source = e->dataSet ? e->dataSet : &dataSet;
                m_aggregates[e.get()] += source->fieldByName(e->fieldName).asFloat();
            }
        }
    };
    for (const auto &group : m_report.groups())
        add(group->footer);
    add(m_report.summary);
}

void ReportLayouter::resetAggregates(const ReportBand &band) {
    for (const auto &e : band.elements())
        m_aggregates.remove(e.get());
}

void ReportLayouter::place(PlacedBand band, bool startsPageRun) {
    // The page breaks only when the band does not fit and the page already has content below the
    // headers; a band taller than a fresh page is split instead.
    if (m_y + band.height > m_bottom + epsilon && m_y > m_contentTop + epsilon)
        newPage();
    const int page = m_doc.pageCount() - 1;
    // The run start is recorded after any break, on the page where the band lands, at most once
    // per page.
    if (startsPageRun && (m_runStarts.isEmpty() || m_runStarts.back() != page))
        m_runStarts << page;
    // Taller than what is left of a fresh page: split it between lines.
    while (m_y + band.height > m_bottom + epsilon) {
        // The cut is at least 1 mm, so each pass moves forward even when almost no room is left.
        auto [now, rest] = split(band, std::max(m_bottom - m_y, 1.0));
        put(now, m_y);
        newPage();
        band = std::move(rest);
    }
    put(band, m_y);
    m_y += band.height;
}

void ReportLayouter::put(const PlacedBand &band, double top) {
    QList<ReportPrimitive> &items = m_doc.pages.back().items;
    // Band coordinates become page coordinates, shifted by the body's left edge and the given top.
    for (ReportPrimitive item : band.items) {
        item.rect.translate(m_body.left(), top);
        items << item;
    }
}

std::pair<ReportLayouter::PlacedBand, ReportLayouter::PlacedBand>
ReportLayouter::split(const PlacedBand &band, double cut) const {
    PlacedBand now;
    PlacedBand rest;
    now.height = cut;
    rest.height = band.height - cut;
    for (const ReportPrimitive &item : band.items) {
        // Each item falls wholly above the cut, wholly below it (moved up by the cut), or across
        // it.
        const double top = std::min(item.rect.top(), item.rect.bottom());
        const double bottom = std::max(item.rect.top(), item.rect.bottom());
        if (bottom <= cut + epsilon) {
            now.items << item;
        } else if (top >= cut - epsilon) {
            ReportPrimitive moved = item;
            moved.rect.translate(0, -cut);
            rest.items << moved;
        } else if (item.kind == ReportPrimitive::Kind::Text && item.lineHeight > 0) {
            const QStringList lines = item.text.split(u'\n');
            // Only whole lines are kept. Top 2, line height 4 and cut 13 give floor(11.001 / 4) =
            // 2 lines before the cut, and the rest starts at max(0, 2 + 8 − 13) = 0 in the next
            // part.
            int fit = int(std::floor((cut - top + epsilon) / item.lineHeight));
            if (fit <= 0 && top <= epsilon)
                fit = 1; // a line taller than the page still makes progress
            fit = std::min(fit, int(lines.size()));
            ReportPrimitive first = item;
            ReportPrimitive second = item;
            first.text = lines.mid(0, fit).join(u'\n');
            first.rect.setHeight(fit * item.lineHeight);
            second.text = lines.mid(fit).join(u'\n');
            // Only the first part keeps the whole text for the devices.
            second.fullText.clear();
            second.rect = QRectF(item.rect.left(), std::max(0.0, top + fit * item.lineHeight - cut),
                                 item.rect.width(), (lines.size() - fit) * item.lineHeight);
            if (fit > 0)
                now.items << first;
            if (fit < lines.size())
                rest.items << second;
            // The remainder may be taller than the band's height minus the cut, so the next part
            // grows to hold it.
            rest.height = std::max(rest.height, second.rect.bottom());
        } else if (item.kind == ReportPrimitive::Kind::Rect) {
            ReportPrimitive first = item;
            ReportPrimitive second = item;
            // A rectangle across the cut becomes two rectangles, one on each side.
            first.rect.setBottom(cut);
            second.rect = QRectF(item.rect.left(), 0, item.rect.width(), bottom - cut);
            now.items << first;
            rest.items << second;
        } else {
            // Lines and images across the cut stay whole in the first part.
            now.items << item;
        }
    }
    return {now, rest};
}

void ReportLayouter::resolvePageNumbers() {
    const int total = m_doc.pageCount();
    const QDateTime &when = m_printTime;
    int run = 0; // the run of m_runStarts the page belongs to
    for (int p = 0; p < total; ++p) {
        // m_runStarts is in page order, so the run index only moves forward.
        while (run + 1 < m_runStarts.size() && m_runStarts[run + 1] <= p)
            ++run;
        // Without runs, or before the first, the document is one run.
        const bool inRun = !m_runStarts.isEmpty() && m_runStarts[run] <= p;
        // With runs starting at [0, 3] and 5 pages, the first three pages read 1 to 3 of 3 and the
        // last two read 1 to 2 of 2. With [2], the two pages before the first run form their own
        // run of 2.
        const int first = inRun ? m_runStarts[run] : 0;
        const int end = inRun && run + 1 < m_runStarts.size()
                            ? m_runStarts[run + 1]
                            : (inRun || m_runStarts.isEmpty() ? total : m_runStarts.front());
        const int page = p - first + 1, count = end - first;
        for (ReportPrimitive &item : m_doc.pages[p].items) {
            const ReportElement *e = item.source;
            if (!e || e->kind() != ReportElement::Kind::SystemValue)
                continue;
            // An expression replaces the template entirely; a non-growing text is fitted again
            // because its text changed.
            if (e->expression) {
                item.text = e->expression(page, count);
                if (!e->grows())
                    fitInBox(item, item.text, item.rect);
                continue;
            }
            QString text = e->text;
            text.replace(QStringLiteral("{pages}"), QString::number(count));
            text.replace(QStringLiteral("{page}"), QString::number(page));
            text.replace(QStringLiteral("{datetime}"),
                         dateToStr(when) + u' ' + when.time().toString(QStringLiteral("hh:mm:ss")));
            text.replace(QStringLiteral("{date}"), dateToStr(when));
            text.replace(QStringLiteral("{time}"),
                         when.time().toString(QStringLiteral("hh:mm:ss")));
            item.text = text;
            // Only texts that do not grow are cut to their box.
            if (!e->grows())
                fitInBox(item, text, item.rect);
        }
    }
}

} // namespace plat
