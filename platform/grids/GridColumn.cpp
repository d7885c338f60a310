/*
 * Holds a grid column's settings and announces their changes. Most setters store a value and emit
 * changed only when it differs; the check-box, button and footer setters emit on each call. The
 * caption, check-box and band setters also emit contentChanged, which asks for the width to be
 * found again. A width given by setWidth becomes the column's own, and setFittedWidth leaves it
 * alone from then on.
 */
#include "GridColumn.h"

#include "data/ValueText.h"

namespace plat {

namespace {
// '1', 1 and 1.0 are the same tick.
QString normalized(const QVariant &value) {
    return valuetext::displayText(value).trimmed();
}
} // namespace

GridColumn::GridColumn(const QString &name, QObject *parent) : QObject(parent) {
    setObjectName(name);
}

// Stores the value and returns true only when it differs, so an unchanged setting emits nothing.
template <class T> static bool assign(T &member, const T &value) {
    if (member == value)
        return false;
    member = value;
    return true;
}

void GridColumn::touch() {
    emit changed();
}

void GridColumn::setCaption(const QString &caption) {
    if (assign(m_caption, caption)) {
        touch();
        emit contentChanged();
    }
}

void GridColumn::setFieldName(const QString &fieldName) {
    if (assign(m_fieldName, fieldName))
        touch();
}

void GridColumn::setWidth(int width) {
    // The width counts as the column's own even when its value is unchanged; a negative width is
    // taken as 0.
    m_ownWidth = true;
    if (assign(m_width, qMax(0, width)))
        touch();
}

void GridColumn::setFittedWidth(int width) {
    // Does nothing for a column with a width of its own, so a fitted width cannot undo one set by
    // the design or by the user.
    if (!m_ownWidth && assign(m_width, qMax(0, width)))
        touch();
}

void GridColumn::setAlignment(Qt::Alignment alignment) {
    m_ownAlignment = true;
    if (assign(m_alignment, alignment))
        touch();
}

void GridColumn::setHeaderAlignment(Qt::Alignment alignment) {
    if (assign(m_headerAlignment, alignment))
        touch();
}

void GridColumn::setVisible(bool visible) {
    if (assign(m_visible, visible))
        touch();
}

void GridColumn::setReadOnly(bool readOnly) {
    if (assign(m_readOnly, readOnly))
        touch();
}

void GridColumn::setDisplayFormat(const QString &format) {
    if (assign(m_displayFormat, format))
        touch();
}

void GridColumn::setCheckBox(const QVariant &checked, const QVariant &unchecked) {
    // Nothing is compared with the old values: changed and contentChanged are emitted on each
    // call.
    m_kind = Kind::CheckBox;
    m_checked = checked;
    m_unchecked = unchecked;
    touch();
    emit contentChanged();
}

void GridColumn::setEllipsisButton() {
    m_kind = Kind::Button;
    touch();
}

void GridColumn::setPickList(const QStringList &items) {
    if (assign(m_pickList, items))
        touch();
}

bool GridColumn::isChecked(const QVariant &value) const {
    // A null value is not ticked, even when the checked value is itself null.
    return !valuetext::isNull(value) && normalized(value) == normalized(m_checked);
}

void GridColumn::setFooterSummary(Summary summary, const QString &format) {
    m_summary = summary;
    m_summaryFormat = format;
    touch();
}

void GridColumn::setBandIndex(int band) {
    if (assign(m_band, band)) {
        touch();
        emit contentChanged();
    }
}

void GridColumn::setSortOrder(Sort sort) {
    if (assign(m_sort, sort))
        touch();
}

void GridColumn::setHeaderColor(const QColor &color) {
    if (assign(m_headerColor, color))
        touch();
}

void GridColumn::copyPropertiesFrom(const GridColumn &other) {
    m_caption = other.m_caption;
    m_width = other.m_width;
    m_ownWidth = other.m_ownWidth;
    m_alignment = other.m_alignment;
    m_ownAlignment = other.m_ownAlignment;
    m_headerAlignment = other.m_headerAlignment;
    m_visible = other.m_visible;
    m_readOnly = other.m_readOnly;
    m_displayFormat = other.m_displayFormat;
    m_kind = other.m_kind;
    m_checked = other.m_checked;
    m_unchecked = other.m_unchecked;
    m_pickList = other.m_pickList;
    m_summary = other.m_summary;
    m_summaryFormat = other.m_summaryFormat;
    m_band = other.m_band;
    m_sort = other.m_sort;
    m_headerColor = other.m_headerColor;
    // One changed signal covers all the copied settings, and no contentChanged is emitted.
    // m_ownWidth travels with the width, so a template's fitted width stays fitted in the copy.
    touch();
}

} // namespace plat
