/*
 * Converts PostgreSQL text-format values to and from QVariant. typeOf, sizeOf and scaleOf
 * interpret a column's oid and typmod. decode turns a cell's text into a Qt value according to its
 * FieldType; for dates and times, a small Cursor parses the text in the session's DateStyle.
 * encode writes parameter values as text, and oidOf maps a FieldType back to the oid declared for
 * a parameter. The parse helpers consume the cursor left to right and return false on a mismatch,
 * which decode turns into a null QVariant.
 */
#include "PgTextCodec.h"

#include "ValueText.h"

#include <QDateTime>
#include <QTimeZone>
#include <charconv>
#include <cstring>

namespace plat::pgcodec {

namespace {

// Type oids of the server's built-in types (pg_type.dat).
enum : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    CharOid = 18,
    NameOid = 19,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestamptzOid = 1184,
    NumericOid = 1700,
};

// A small cursor over the digits of a date or time text.
struct Cursor {
    const char *p;
    const char *end;

    bool atEnd() const { return p >= end; }
    // Bound-checked, so callers can test for a digit without checking atEnd first.
    bool digit() const { return p < end && *p >= '0' && *p <= '9'; }
    // Reads every digit that follows and returns false when there is none. The optional count
    // includes leading zeros ("05" gives 5 and 2 digits); parseTime needs it to scale a fraction.
    bool number(int &out, int *digits = nullptr) {
        const char *start = p;
        out = 0;
        while (digit())
            out = out * 10 + (*p++ - '0');
        if (digits)
            *digits = int(p - start);
        return p > start;
    }
    bool accept(char c) {
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    void skipSpaces() {
        while (p < end && *p == ' ')
            ++p;
    }
    // Consumes a run of ASCII letters, such as a weekday or month name; it returns an empty array
    // when none follow.
    QByteArray word() {
        const char *start = p;
        while (p < end && ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')))
            ++p;
        return QByteArray(start, int(p - start));
    }
};

// Compares the first three letters ignoring case, so "JAN" and "January" both give 1. An unknown
// name gives 0, which later makes the QDate invalid.
int monthOf(const QByteArray &name) {
    static const char *const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i) {
        if (qstrnicmp(name.constData(), names[i], 3) == 0)
            return i + 1;
    }
    return 0;
}

// Detects the " BC" suffix. The caller shortens the text so the parsers never see it, then negates
// the year.
bool endsWithBc(const char *data, int length) {
    return length >= 3 && std::memcmp(data + length - 3, " BC", 3) == 0;
}

// "HH:MM:SS[.ffffff]" at the cursor.
bool parseTime(Cursor &c, QTime &out) {
    int h = 0, m = 0, s = 0, ms = 0;
    if (!c.number(h) || !c.accept(':') || !c.number(m))
        return false;
    // Seconds are optional: "10:20" parses as 10:20:00.
    if (c.accept(':') && !c.number(s))
        return false;
    if (c.accept('.')) {
        int fraction = 0, digits = 0;
        c.number(fraction, &digits);
        // Scales any fraction to milliseconds: ".123456" (6 digits) becomes 123, and ".5" (1
        // digit) becomes 500.
        while (digits > 3) {
            fraction /= 10;
            --digits;
        }
        while (digits < 3) {
            fraction *= 10;
            ++digits;
        }
        ms = fraction;
    }
    // Out-of-range fields such as hour 25 are caught by QTime's validity check rather than by the
    // parsing above.
    out = QTime(h, m, s, ms);
    return out.isValid();
}

// Numeric date in the given style at the cursor.
bool parseDate(Cursor &c, const DateStyle &style, QDate &out) {
    int a = 0, b = 0, y = 0;
    if (style.format == DateStyle::Iso) {
        if (!c.number(y) || !c.accept('-') || !c.number(a) || !c.accept('-') || !c.number(b))
            return false;
        out = QDate(y, a, b);
        return out.isValid();
    }
    // In the non-ISO numeric forms, German separates with dots, SQL with slashes and the Postgres
    // style with dashes; each puts the year last.
    const char sep = style.format == DateStyle::German ? '.'
                     : style.format == DateStyle::Sql  ? '/'
                                                       : '-';
    if (!c.number(a) || !c.accept(sep) || !c.number(b) || !c.accept(sep) || !c.number(y))
        return false;
    // German is always day first; the others follow the DMY flag, so "31/01/2024" in SQL with DMY
    // gives 31 January 2024.
    const bool dayFirst = style.format == DateStyle::German || style.dayFirst;
    out = dayFirst ? QDate(y, b, a) : QDate(y, a, b);
    return out.isValid();
}

// "Wed Jan 31 10:20:30 2024" (month first) or "Wed 31 Jan 10:20:30 2024".
bool parsePostgresTimestamp(Cursor &c, QDateTime &out) {
    // Skips the weekday name.
    c.word();
    c.skipSpaces();
    int day = 0, month = 0, year = 0;
    // A digit after the weekday means day-first output ("Wed 31 Jan"); otherwise the month name
    // comes first ("Wed Jan 31").
    if (c.digit()) {
        c.number(day);
        c.skipSpaces();
        month = monthOf(c.word());
    } else {
        month = monthOf(c.word());
        c.skipSpaces();
        c.number(day);
    }
    c.skipSpaces();
    QTime time;
    if (!parseTime(c, time))
        return false;
    c.skipSpaces();
    // Anything after the year, such as a zone name, is left unread.
    if (!c.number(year))
        return false;
    out = QDateTime(QDate(year, month, day), time);
    return out.isValid();
}

QVariant decodeDateTime(Oid oid, const char *data, int length, const DateStyle &style) {
    const bool bc = endsWithBc(data, length);
    Cursor c{data, data + length - (bc ? 3 : 0)};
    QDateTime dt;
    if (oid == DateOid) {
        QDate date;
        if (!parseDate(c, style, date))
            return {};
        // "0044-03-15 BC" yields year -44.
        return bc ? QDate(-date.year(), date.month(), date.day()) : date;
    }
    if (style.format == DateStyle::Postgres) {
        if (!parsePostgresTimestamp(c, dt))
            return {};
    } else {
        QDate date;
        QTime time;
        // ISO, SQL and German output put the date, one space, then the time.
        if (!parseDate(c, style, date) || !c.accept(' ') || !parseTime(c, time))
            return {};
        dt = QDateTime(date, time);
    }
    if (bc)
        dt.setDate(QDate(-dt.date().year(), dt.date().month(), dt.date().day()));
    if (oid == TimestamptzOid && style.format == DateStyle::Iso &&
        (c.p < c.end && (*c.p == '+' || *c.p == '-'))) {
        // ISO output carries a numeric offset; other styles name the zone,
        // which is the session's own, so the wall time stands as it is.
        const int sign = *c.p++ == '-' ? -1 : 1;
        int h = 0, m = 0, s = 0;
        c.number(h);
        if (c.accept(':'))
            c.number(m);
        if (c.accept(':'))
            c.number(s);
        // For "2024-01-31 10:20:30+05:30" the offset is 5*3600+30*60 = 19800 s; "-08" gives -28800
        // s. The value is then shifted to the client's local time.
        dt = QDateTime(dt.date(), dt.time(), QTimeZone(sign * (h * 3600 + m * 60 + s)))
                 .toLocalTime();
    }
    return dt;
}

// Text that does not parse as T, for instance a value beyond its range, is returned as the raw
// text rather than lost.
template <class T> QVariant decodeInteger(const char *data, int length) {
    T value = 0;
    const auto result = std::from_chars(data, data + length, value);
    if (result.ec != std::errc())
        return QString::fromLatin1(data, length);
    return QVariant::fromValue(value);
}

QVariant decodeDouble(const char *data, int length) {
    double value = 0;
    const auto result = std::from_chars(data, data + length, value);
    if (result.ec == std::errc())
        return value;
    // Text that from_chars refuses is tried with Qt's parser, which gives 0 when it fails too.
    return QByteArray::fromRawData(data, length).toDouble();
}

} // namespace

// "ISO, DMY" gives Iso with dayFirst set, and "SQL, MDY" gives Sql month-first. A null setting, or
// one matching no known prefix, keeps the ISO format; a null setting is also month-first.
DateStyle DateStyle::fromSetting(const char *setting) {
    DateStyle style;
    if (!setting)
        return style;
    const QByteArray text = QByteArray(setting).toUpper();
    if (text.startsWith("SQL"))
        style.format = Sql;
    else if (text.startsWith("POSTGRES"))
        style.format = Postgres;
    else if (text.startsWith("GERMAN"))
        style.format = German;
    style.dayFirst = text.contains("DMY");
    return style;
}

FieldType typeOf(Oid type, int typmod) {
    switch (type) {
    case BoolOid:
        return FieldType::Boolean;
    case ByteaOid:
        return FieldType::Blob;
    case Int2Oid:
    case Int4Oid:
        return FieldType::Integer;
    case Int8Oid:
    case OidOid:
        return FieldType::LargeInt;
    case Float4Oid:
    case Float8Oid:
        return FieldType::Float;
    case NumericOid: {
        // NUMBER(p) keys and codes read as integers; everything else as a
        // double.
        if (typmod >= 4) {
            // The typmod stores precision and scale after an offset of 4. For NUMERIC(10,2),
            // typmod-4 = 10*65536+2, so precision is 10 and scale 2 (Numeric). NUMERIC(12) has
            // scale 0, so it becomes LargeInt.
            const int precision = ((typmod - 4) >> 16) & 0xffff;
            const int scale = (typmod - 4) & 0xffff;
            if (scale == 0 && precision <= 18)
                return FieldType::LargeInt;
        }
        return FieldType::Numeric;
    }
    case DateOid:
        return FieldType::Date;
    case TimeOid:
        return FieldType::Time;
    case TimestampOid:
    case TimestamptzOid:
        return FieldType::DateTime;
    default:
        return FieldType::String;
    }
}

int sizeOf(Oid type, int typmod) {
    switch (type) {
    case BpcharOid:
    case VarcharOid:
        // varchar(20) has typmod 24, giving 20. An unconstrained column's typmod is below 4,
        // giving 0.
        return typmod >= 4 ? typmod - 4 : 0;
    case NumericOid:
        // A numeric column reports its precision as its size.
        return typmod >= 4 ? ((typmod - 4) >> 16) & 0xffff : 0;
    case CharOid:
        return 1;
    default:
        return 0;
    }
}

int scaleOf(Oid type, int typmod) {
    if (type == NumericOid && typmod >= 4)
        return (typmod - 4) & 0xffff;
    return 0;
}

Oid oidOf(FieldType type) {
    switch (type) {
    case FieldType::String:
        return TextOid;
    case FieldType::Integer:
        return Int4Oid;
    case FieldType::LargeInt:
        return Int8Oid;
    case FieldType::Float:
        return Float8Oid;
    case FieldType::Numeric:
        return NumericOid;
    case FieldType::Boolean:
        return BoolOid;
    case FieldType::Date:
        return DateOid;
    case FieldType::Time:
        return TimeOid;
    case FieldType::DateTime:
        return TimestampOid;
    case FieldType::Blob:
        return ByteaOid;
    case FieldType::Unknown:
        break;
    }
    // Unknown gives 0, which leaves the parameter untyped.
    return 0;
}

QByteArray encode(const QVariant &value, FieldType type) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        if (type == FieldType::Boolean)
            return value.toBool() ? "true" : "false";
        // '1' and '0' read as booleans and as numbers alike.
        return value.toBool() ? "1" : "0";
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        // Whole numbers become decimal text through QVariant's own conversion.
        return value.toString().toLatin1();
    case QMetaType::Double:
    case QMetaType::Float:
        return valuetext::numberText(value.toDouble()).toLatin1();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        // Milliseconds are written only when nonzero, so 10:20:30.000 becomes "10:20:30".
        return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"))
            .toLatin1();
    }
    case QMetaType::QDateTime: {
        // The value is converted to local time and written with no offset.
        const QDateTime dt = value.toDateTime().toLocalTime();
        return dt
            .toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                       : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .toLatin1();
    }
    case QMetaType::QByteArray:
        // Blobs use bytea hex input, so the bytes 0x01 0xff become "\x01ff". For other types, a
        // byte array is passed on as it is.
        if (type == FieldType::Blob || type == FieldType::Unknown)
            return "\\x" + value.toByteArray().toHex();
        return value.toByteArray();
    default:
        // Any other type goes through its string form as UTF-8.
        return value.toString().toUtf8();
    }
}

QVariant decode(FieldType type, Oid oid, const char *data, int length, const DateStyle &style) {
    switch (type) {
    case FieldType::String:
        return QString::fromUtf8(data, length);
    case FieldType::Integer:
        return decodeInteger<int>(data, length);
    case FieldType::LargeInt:
        return decodeInteger<qlonglong>(data, length);
    case FieldType::Float:
    case FieldType::Numeric:
        return decodeDouble(data, length);
    case FieldType::Boolean:
        // True only when the text starts with 't'; any other text, including empty text, reads as
        // false.
        return length > 0 && data[0] == 't';
    case FieldType::Date:
    case FieldType::DateTime:
        return decodeDateTime(oid, data, length, style);
    case FieldType::Time: {
        Cursor c{data, data + length};
        QTime time;
        if (!parseTime(c, time))
            return {};
        return time;
    }
    case FieldType::Blob: {
        size_t size = 0;
        // The unescaped buffer is allocated by libpq, copied into the QByteArray, then freed with
        // PQfreemem. A null return gives an empty array.
        unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(data), &size);
        if (!raw)
            return QByteArray();
        QByteArray bytes(reinterpret_cast<const char *>(raw), qsizetype(size));
        PQfreemem(raw);
        return bytes;
    }
    case FieldType::Unknown:
        break;
    }
    // Unknown types, and anything the switch does not return, read as UTF-8 text.
    return QString::fromUtf8(data, length);
}

} // namespace plat::pgcodec
