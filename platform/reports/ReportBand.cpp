/*
 * Owns a band's elements and sub-details through unique_ptr, so references returned by the add
 * methods stay valid while more are added. Each add variant creates an element of one kind and
 * sets the field that kind uses.
 */
#include "ReportBand.h"

#include "ReportSubDetail.h"

namespace plat {

ReportBand::ReportBand(BandKind kind, QString name) : m_kind(kind), m_name(std::move(name)) {}

ReportBand::~ReportBand() = default;

ReportElement &ReportBand::add(ReportElement::Kind kind, const QString &name,
                               const QRectF &geometry) {
    m_elements.push_back(std::make_unique<ReportElement>(kind, name, geometry));
    return *m_elements.back();
}

// The element is destroyed here, so no reference or pointer to it may be used afterwards,
// including one held in another element's shiftRelativeTo. A pointer to an element not in this
// band changes nothing.
void ReportBand::remove(const ReportElement *element) {
    std::erase_if(m_elements, [element](const auto &e) { return e.get() == element; });
}

ReportElement &ReportBand::addLabel(const QString &name, const QRectF &geometry,
                                    const QString &text) {
    ReportElement &e = add(ReportElement::Kind::Label, name, geometry);
    e.text = text;
    return e;
}

ReportElement &ReportBand::addDataText(const QString &name, const QRectF &geometry,
                                       const QString &fieldName) {
    ReportElement &e = add(ReportElement::Kind::DataText, name, geometry);
    e.fieldName = fieldName;
    return e;
}

ReportElement &ReportBand::addMemo(const QString &name, const QRectF &geometry,
                                   const QString &text) {
    ReportElement &e = add(ReportElement::Kind::Memo, name, geometry);
    e.text = text;
    // Memos always wrap, matching grows().
    e.wordWrap = true;
    return e;
}

// The rectangle spans the two points as given, so a line going up or left has a negative height or
// width; the layouter takes the min and max of its edges.
ReportElement &ReportBand::addLine(const QString &name, const QPointF &from, const QPointF &to) {
    return add(ReportElement::Kind::Line, name, QRectF(from, to));
}

ReportElement &ReportBand::addRect(const QString &name, const QRectF &geometry) {
    return add(ReportElement::Kind::Rect, name, geometry);
}

ReportElement &ReportBand::addImage(const QString &name, const QRectF &geometry,
                                    const QImage &image) {
    ReportElement &e = add(ReportElement::Kind::Image, name, geometry);
    e.image = image;
    return e;
}

ReportElement &ReportBand::addSystemValue(const QString &name, const QRectF &geometry,
                                          const QString &textTemplate) {
    ReportElement &e = add(ReportElement::Kind::SystemValue, name, geometry);
    e.text = textTemplate;
    return e;
}

// A linear search: with duplicate names the first added wins, and nullptr means no match.
// Sub-details are not searched here.
ReportElement *ReportBand::element(const QString &name) const {
    for (const auto &e : m_elements)
        if (e->name() == name)
            return e.get();
    return nullptr;
}

ReportSubDetail &ReportBand::addSubDetail(Query *dataSet) {
    m_subDetails.push_back(std::make_unique<ReportSubDetail>(dataSet));
    return *m_subDetails.back();
}

} // namespace plat
