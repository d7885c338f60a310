/*
 * Presents one column of a Query through its current record. Each read finds the value through
 * m_index in the dataset, and any index below zero reads as null. String values are parsed into
 * the requested type on the way out. Each write is converted to the field's type through
 * valuetext, then handed to Query::setCurrentValue.
 */
#include "Field.h"

#include "Query.h"
#include "ValueText.h"

namespace plat {

Field::Field(Query *dataSet, QString name, FieldType type, int size, int scale)
    : m_dataSet(dataSet), m_name(std::move(name)), m_type(type), m_size(size), m_scale(scale) {}

void Field::setDisplayFormat(const QString &format) {
    if (m_displayFormat == format)
        return;
    m_displayFormat = format;
    // The change is announced only while the field is in use (index 0 or more) and the dataset is
    // notifying. An unused field just keeps the new format.
    if (m_index >= 0 && m_dataSet->notifying())
        emit m_dataSet->recordChanged(this);
}

QVariant Field::value() const {
    // An index below zero means the dataset is closed or lacks this column, so an invalid QVariant
    // is returned without asking the dataset.
    return m_index < 0 ? QVariant() : m_dataSet->currentValue(m_index);
}

QVariant Field::oldValue() const {
    return m_index < 0 ? QVariant() : m_dataSet->currentOldValue(m_index);
}

bool Field::isNull() const {
    return valuetext::isNull(value());
}

bool Field::isChanged() const {
    const QVariant now = value();
    const QVariant before = oldValue();
    // Null status is compared before the text. A change between null and a value whose text
    // happens to match null's text still counts as a change.
    if (valuetext::isNull(now) != valuetext::isNull(before))
        return true;
    return valuetext::displayText(now) != valuetext::displayText(before);
}

QString Field::asString() const {
    return valuetext::displayText(value());
}

int Field::asInteger() const {
    return int(asLargeInt());
}

qint64 Field::asLargeInt() const {
    const QVariant v = value();
    // A double is rounded to nearest instead of truncated by toLongLong: 2.6 gives 3.
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    if (v.typeId() == QMetaType::QString)
        return qRound64(valuetext::parseText(v.toString(), FieldType::Float, m_name).toDouble());
    return v.toLongLong();
}

double Field::asFloat() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return valuetext::parseText(v.toString(), FieldType::Float, m_name).toDouble();
    return v.toDouble();
}

bool Field::asBoolean() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return valuetext::parseText(v.toString(), FieldType::Boolean, m_name).toBool();
    return v.toBool();
}

QDate Field::asDate() const {
    return asDateTime().date();
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    switch (v.typeId()) {
    case QMetaType::QDate:
        // A plain date becomes that date at midnight.
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString:
        return valuetext::parseText(v.toString(), FieldType::DateTime, m_name).toDateTime();
    default:
        // Any type that is not a date, a date-time or text gives an invalid QDateTime.
        return {};
    }
}

QByteArray Field::asBytes() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

void Field::setValue(const QVariant &value) {
    // The value is converted to the field's own type before the dataset stores it.
    m_dataSet->setCurrentValue(*this, valuetext::coerce(value, m_type, m_name));
}

void Field::setAsString(const QString &text) {
    // The text is parsed by the field's type, unlike setValue, which converts an existing
    // QVariant.
    m_dataSet->setCurrentValue(*this, valuetext::parseText(text, m_type, m_name));
}

void Field::setAsInteger(qint64 value) {
    setValue(qlonglong(value));
}

void Field::setAsFloat(double value) {
    setValue(value);
}

void Field::setAsBoolean(bool value) {
    setValue(value);
}

void Field::setAsDate(const QDate &value) {
    // An invalid date is stored as null.
    setValue(value.isValid() ? QVariant(value) : QVariant());
}

void Field::setAsDateTime(const QDateTime &value) {
    setValue(value.isValid() ? QVariant(value) : QVariant());
}

void Field::clear() {
    // Null is written straight to the dataset, without going through coerce.
    m_dataSet->setCurrentValue(*this, QVariant());
}

} // namespace plat
