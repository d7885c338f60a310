/*
 * Converts between field values and their text: what counts as null, how a value displays, and how
 * text or a value of another type becomes a field type's value. parseText and coerce are the entry
 * points for conversion. Both go through the private number and date parsers and throw
 * InvalidValueError through invalid when the input cannot become the type. coerce sends strings to
 * parseText and handles other types directly.
 */
#include "ValueText.h"

#include "InvalidValueError.h"
#include "app/Error.h"
#include "app/Formats.h"

#include <QDateTime>
#include <cmath>

namespace plat::valuetext {

namespace {

[[noreturn]] void invalid(const QString &text, FieldType type, const QString &fieldName) {
    throw InvalidValueError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                                .arg(text, fieldTypeName(type), fieldName),
                            text, type);
}

// The formats are tried in order and the first valid parse wins. Slashed forms read day first, and
// the d/M forms catch the unpadded days and months that the dd/MM forms reject.
QDateTime parseDateTimeText(const QString &text) {
    static const char *const formats[] = {"dd/MM/yyyy HH:mm:ss",
                                          "dd/MM/yyyy HH:mm",
                                          "dd/MM/yyyy",
                                          "yyyy-MM-dd HH:mm:ss.zzz",
                                          "yyyy-MM-dd HH:mm:ss",
                                          "yyyy-MM-dd HH:mm",
                                          "yyyy-MM-ddTHH:mm:ss.zzz",
                                          "yyyy-MM-ddTHH:mm:ss",
                                          "yyyy-MM-dd",
                                          "d/M/yyyy H:mm:ss",
                                          "d/M/yyyy"};
    const QString trimmed = text.trimmed();
    for (const char *format : formats) {
        const QDateTime dt = QDateTime::fromString(trimmed, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    return {};
}

// Parses with the C locale. Only when that fails and the text has exactly one comma and no dot, it
// retries with the comma as the decimal point: 3,5 becomes 3.5, while 1,2,3 is not retried.
bool parseNumber(QString text, double &out) {
    text = text.trimmed();
    bool ok = false;
    out = QLocale::c().toDouble(text, &ok);
    if (!ok && text.count(u',') == 1 && !text.contains(u'.')) {
        text.replace(u',', u'.');
        out = QLocale::c().toDouble(text, &ok);
    }
    return ok;
}

// Integer needs a whole number inside int range, and LargeInt a whole number of magnitude up to
// 9.2e18; other types keep the double. For example, 2.5 as Integer throws, while 3.0 gives 3.
QVariant fromDouble(double d, FieldType type, const QString &source, const QString &fieldName) {
    switch (type) {
    case FieldType::Integer:
        if (d != std::trunc(d) || d < INT_MIN || d > INT_MAX)
            invalid(source, type, fieldName);
        return int(d);
    case FieldType::LargeInt:
        if (d != std::trunc(d) || std::fabs(d) > 9.2e18)
            invalid(source, type, fieldName);
        return qlonglong(d);
    default:
        return d;
    }
}

} // namespace

// Only an empty QString becomes null, and only when on is true; a blank of spaces or a non-string
// value stays as it is.
QVariant blankAsNull(const QVariant &value, bool on) {
    if (on && value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    return value;
}

// Besides invalid and typed-null variants, a date, time or datetime that holds an invalid value
// also counts as null.
bool isNull(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    default:
        return false;
    }
}

// Non-finite values get fixed names, and zero is special-cased so that negative zero prints as 0.
// Other values use the shortest fixed notation that reads back the same, so 0.1 prints as 0.1 and
// not 0.1000000000000000055.
QString numberText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString displayText(const QVariant &value) {
    if (isNull(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return value.toDate().toString(shortDateFormat);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    // A datetime at midnight shows its date alone, so a date stored as a datetime looks like a
    // plain date.
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        QString text = dt.date().toString(shortDateFormat);
        if (dt.time() != QTime(0, 0))
            text += dt.time().toString(QStringLiteral(" HH:mm:ss"));
        return text;
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QMetaType metaTypeOf(FieldType type) {
    switch (type) {
    case FieldType::String:
        return QMetaType::fromType<QString>();
    case FieldType::Integer:
        return QMetaType::fromType<int>();
    case FieldType::LargeInt:
        return QMetaType::fromType<qlonglong>();
    case FieldType::Float:
    case FieldType::Numeric:
        return QMetaType::fromType<double>();
    case FieldType::Boolean:
        return QMetaType::fromType<bool>();
    case FieldType::Date:
        return QMetaType::fromType<QDate>();
    case FieldType::Time:
        return QMetaType::fromType<QTime>();
    case FieldType::DateTime:
        return QMetaType::fromType<QDateTime>();
    case FieldType::Blob:
        return QMetaType::fromType<QByteArray>();
    case FieldType::Unknown:
        break;
    }
    return {};
}

// String and Unknown keep the text as it stands, with only the empty string as null. Every other
// type treats a blank of spaces as null before parsing.
QVariant parseText(const QString &text, FieldType type, const QString &fieldName) {
    if (type == FieldType::String || type == FieldType::Unknown)
        return text.isEmpty() ? QVariant() : QVariant(text);
    if (text.trimmed().isEmpty())
        return {};
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Numeric: {
        double d = 0;
        if (!parseNumber(text, d))
            invalid(text, type, fieldName);
        return fromDouble(d, type, text, fieldName);
    }
    case FieldType::Boolean: {
        const QString t = text.trimmed().toLower();
        // The words are matched after trimming and lowering: SIM, T and 1 read as true; NAO, não
        // and 0 read as false; anything else throws.
        if (t == u"true" || t == u"t" || t == u"1" || t == u"s" || t == u"sim" || t == u"y")
            return true;
        if (t == u"false" || t == u"f" || t == u"0" || t == u"n" || t == u"não" || t == u"nao")
            return false;
        // invalid never returns, so no case falls through into the next.
        invalid(text, type, fieldName);
    }
    case FieldType::Date: {
        const QDateTime dt = parseDateTimeText(text);
        if (!dt.isValid())
            invalid(text, type, fieldName);
        // Any time part the text had is dropped.
        return dt.date();
    }
    case FieldType::DateTime: {
        const QDateTime dt = parseDateTimeText(text);
        if (!dt.isValid())
            invalid(text, type, fieldName);
        return dt;
    }
    case FieldType::Time: {
        for (const char *format : {"HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
            const QTime t = QTime::fromString(text.trimmed(), QLatin1String(format));
            if (t.isValid())
                return t;
        }
        invalid(text, type, fieldName);
    }
    case FieldType::Blob:
        return text.toUtf8();
    default:
        return text;
    }
}

// Null of any kind becomes invalid first. A string goes to parseText, except for String (kept as
// is) and Blob (UTF-8 bytes). Other types convert directly, and a pair with no rule below ends in
// invalid.
QVariant coerce(const QVariant &value, FieldType type, const QString &fieldName) {
    if (isNull(value))
        return {};
    if (type == FieldType::Unknown)
        return value;
    const int id = value.typeId();
    if (id == QMetaType::QString) {
        if (type == FieldType::String)
            return value;
        if (type == FieldType::Blob)
            return value.toString().toUtf8();
        return parseText(value.toString(), type, fieldName);
    }
    switch (type) {
    case FieldType::String:
        return displayText(value);
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Numeric: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            invalid(value.toString(), type, fieldName);
        // Integer variants go to LargeInt without the double step, keeping digits past 2^53; other
        // sources go through fromDouble's checks.
        if (type == FieldType::LargeInt &&
            (id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::UInt))
            return value.toLongLong();
        return fromDouble(d, type, value.toString(), fieldName);
    }
    case FieldType::Boolean:
        if (id == QMetaType::Bool)
            return value;
        // A non-bool value that converts to a number is true when non-zero: 2 gives true, 0 gives
        // false.
        if (value.canConvert<double>())
            return value.toDouble() != 0;
        break;
    case FieldType::Date:
        if (id == QMetaType::QDate)
            return value;
        if (id == QMetaType::QDateTime)
            return value.toDateTime().date();
        break;
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime)
            return value;
        // A date becomes midnight of that day.
        if (id == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        break;
    case FieldType::Time:
        if (id == QMetaType::QTime)
            return value;
        if (id == QMetaType::QDateTime)
            return value.toDateTime().time();
        break;
    case FieldType::Blob:
        if (id == QMetaType::QByteArray)
            return value;
        break;
    case FieldType::Unknown:
        return value;
    }
    invalid(value.toString(), type, fieldName);
}

} // namespace plat::valuetext
