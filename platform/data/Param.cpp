/*
 * Holds one statement parameter's value and flags. Every setter funnels through setValue or clear,
 * and both mark the parameter as bound.
 */
#include "Param.h"

#include "ValueText.h"

namespace plat {

bool Param::isNull() const {
    return valuetext::isNull(m_value);
}

void Param::setValue(const QVariant &value) {
    // Any value valuetext counts as null is stored as an invalid QVariant, so value() has a single
    // form for null.
    m_value = valuetext::isNull(value) ? QVariant() : value;
    m_bound = true;
}

void Param::clear() {
    m_value = QVariant();
    // Null is still a value: after clear() the parameter is bound and the statement can run.
    m_bound = true;
}

void Param::setAsString(const QString &value) {
    // A null QString is replaced with an empty literal before setValue sees it.
    setValue(value.isNull() ? QStringLiteral("") : value);
}

void Param::setAsStringOrNull(const QString &value) {
    // Both null and empty text clear the parameter.
    if (value.isEmpty())
        clear();
    else
        setValue(value);
}

void Param::setAsInteger(qint64 value) {
    setValue(qlonglong(value));
}

void Param::setAsFloat(double value) {
    setValue(value);
}

void Param::setAsDate(const QDate &value) {
    setValue(value.isValid() ? QVariant(value) : QVariant());
}

void Param::setAsDateTime(const QDateTime &value) {
    setValue(value.isValid() ? QVariant(value) : QVariant());
}

void Param::setAsBoolean(bool value) {
    setValue(value);
}

QString Param::asString() const {
    return valuetext::displayText(m_value);
}

qint64 Param::asInteger() const {
    if (m_value.typeId() == QMetaType::Double)
        return qRound64(m_value.toDouble());
    return m_value.toLongLong();
}

double Param::asFloat() const {
    return m_value.toDouble();
}

QDateTime Param::asDateTime() const {
    if (m_value.typeId() == QMetaType::QDate)
        return QDateTime(m_value.toDate(), QTime(0, 0));
    return m_value.toDateTime();
}

void Param::assign(const Param &other) {
    // The name is not copied, so this parameter keeps its own name.
    m_value = other.m_value;
    m_bound = other.m_bound;
    m_type = other.m_type;
    m_secret = other.m_secret;
}

} // namespace plat
