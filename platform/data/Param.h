#pragma once

#include "FieldType.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace plat {

// One ":name" parameter of a statement. Its value travels as text, untyped
// (the server infers the type from where the parameter stands) unless an
// explicit data type is set. A parameter that was never given a value
// (not even null, through clear()) stops the statement from running.
class Param {
public:
    explicit Param(QString name) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }

    const QVariant &value() const { return m_value; }
    bool isNull() const;
    bool isBound() const { return m_bound; }
    void setValue(const QVariant &value);
    void clear(); // null
    void setAsString(const QString &value);
    // Null for an empty text: for columns where the product's database
    // stores blanks as null.
    void setAsStringOrNull(const QString &value);
    void setAsInteger(qint64 value);
    void setAsFloat(double value);
    void setAsDate(const QDate &value);
    void setAsDateTime(const QDateTime &value);
    void setAsBoolean(bool value);

    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;

    FieldType dataType() const { return m_type; }
    void setDataType(FieldType type) { m_type = type; }

    // A secret's value shows as "***" in the statement trace.
    bool isSecret() const { return m_secret; }
    void setSecret(bool secret) { m_secret = secret; }

    // Value, bound state, data type and secret flag of another parameter.
    void assign(const Param &other);

private:
    QString m_name;
    QVariant m_value;
    FieldType m_type = FieldType::Unknown;
    bool m_bound = false;
    bool m_secret = false;
};

} // namespace plat
