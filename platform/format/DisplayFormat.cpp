/*
 * Renders numbers, dates and other variants as the product shows them, reads typed numbers back,
 * and turns display formats into spreadsheet format codes. A number format is split into sections
 * by splitSections, each section is parsed by parsePattern, and numberFormat caches the result per
 * thread; formatNumber picks a section with sectionFor and builds the text with the fixed
 * separators. A date format is parsed by parseDateFormat into parts, which formatDateTime maps
 * onto a QLocale pattern and spreadsheetDateFormat onto a spreadsheet code. displayText picks
 * between these by the variant's type.
 */
#include "DisplayFormat.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace plat::DisplayFormat {

namespace {

// The product's regional settings, for the names of months and days.
const QLocale &productLocale() {
    // Built once on first use, so every caller shares the same Portuguese (Brazil) names whatever
    // the workstation's locale.
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// Splits at each ';' outside quotes and keeps the quote characters, so parsePattern still sees the
// quoted literals; an empty format gives one empty section, and "0;" gives "0" and an empty second
// section.
QStringList splitSections(const QString &format) {
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << QString();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// Text before the first digit is the prefix and text after the last digit is the suffix; literals
// between digits are dropped. A '#' before the point is not counted, and hasDigits false means the
// whole section is literal text.
struct NumberPattern {
    QString prefix;
    QString suffix;
    int integerZeros = 0;
    int decimalZeros = 0;
    int decimalHashes = 0;
    bool thousands = false;
    bool hasDigits = false;
};

// Example: "Total:,0.00" gives prefix "Total:", thousands true, integerZeros 1 and decimalZeros 2;
// a second '.' or a ',' after the point is taken as literal text.
NumberPattern parsePattern(const QString &section) {
    NumberPattern p;
    bool afterPoint = false;
    bool seenDigit = false;
    QString pendingLiteral;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                pendingLiteral += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            // Only the text pending at the first digit becomes the prefix; any later pending text
            // is cleared at the next digit.
            if (!seenDigit)
                p.prefix = pendingLiteral;
            pendingLiteral.clear();
            seenDigit = true;
            if (afterPoint)
                (c == u'0' ? p.decimalZeros : p.decimalHashes)++;
            else if (c == u'0')
                p.integerZeros++;
        } else if (c == u',' && !afterPoint) {
            p.thousands = true;
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
        } else {
            pendingLiteral += c;
        }
    }
    // A section with no digit keeps all its literal text as the prefix, which formatNumber shows
    // alone.
    p.hasDigits = seenDigit;
    if (seenDigit)
        p.suffix = pendingLiteral;
    else
        p.prefix = pendingLiteral;
    return p;
}

// A number format's sections (positive; negative; zero), each parsed; an
// empty section shows as the first.
struct NumberFormat {
    NumberPattern sections[3];
    // The first section always counts as its own; sections two and three only when present and
    // non-empty.
    bool own[3] = {true, false, false};
};

const NumberFormat &numberFormat(const QString &format) {
    // Grids format every cell they draw or measure by the few formats of
    // their columns: each is parsed once.
    thread_local QHash<QString, NumberFormat> parsed;
    auto known = parsed.constFind(format);
    if (known == parsed.cend()) {
        // The cache is bounded by clearing it whole at 256 formats. The returned reference lives
        // in the hash, so it holds only until the next call on this thread.
        if (parsed.size() >= 256)
            parsed.clear();
        NumberFormat f;
        const QStringList sections = splitSections(format);
        // A fourth or later section is ignored.
        for (qsizetype i = 0; i < 3 && i < sections.size(); ++i) {
            f.sections[i] = parsePattern(sections[i]);
            f.own[i] = i == 0 || !sections[i].isEmpty();
        }
        known = parsed.insert(format, f);
    }
    return known.value();
}

// The pattern that shows value, and whether a minus sign goes before it
// (a value without a section of its own).
const NumberPattern &sectionFor(double value, const NumberFormat &format, bool &sign) {
    // Example: with "0,00;(0,00)", -5 takes section 1 and no sign; with "0,00" alone, -5 takes
    // section 0 with sign true; 0 with only two sections takes section 0 with no sign.
    sign = false;
    if (value < 0 && format.own[1])
        return format.sections[1];
    if (value == 0 && format.own[2])
        return format.sections[2];
    sign = value < 0;
    return format.sections[0];
}

// A separator goes before each digit whose distance from the end is a multiple of three: "1234567"
// becomes "1.234.567"; an empty text stays empty.
QString groupDigits(const QString &digits) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QChar(groupSeparator);
        out += digits[i];
    }
    return out;
}

// One piece of a date format: a literal text, or a run of one specifier
// letter ('d', 'M' month, 'm' minute, 'y', 'h', 's', 'z', 'a' am/pm).
struct DatePart {
    bool literal = false;
    QString text;
    QChar letter;
    int run = 0;
};

// Letters are matched case-insensitively in runs. 'n' is always minutes, capped at two; 'm' is
// minutes only right after an hour run (literals in between do not reset that), else month.
// Example: "dd/mm/yyyy hh:nn" gives d2 '/' M2 '/' y4 ' ' h2 ':' m2. A quote without its closing
// takes the rest of the format.
QList<DatePart> parseDateFormat(const QString &format) {
    QList<DatePart> parts;
    auto literal = [&](const QString &text) {
        if (!parts.isEmpty() && parts.back().literal)
            parts.back().text += text;
        else
            parts.append({true, text, {}, 0});
    };
    bool lastWasHour = false;
    const int n = int(format.size());
    for (int i = 0; i < n;) {
        const QChar c = format[i];
        if (c == u'"' || c == u'\'') {
            const int end = format.indexOf(c, i + 1);
            literal(format.mid(i + 1, (end < 0 ? n : end) - i - 1));
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (format.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            parts.append({false, {}, u'a', 1});
            i += 5;
            continue;
        }
        const QChar lower = c.toLower();
        int run = 1;
        while (i + run < n && format[i + run].toLower() == lower)
            ++run;
        i += run;
        if (lower == u'd' || lower == u'y' || lower == u'h' || lower == u's' || lower == u'z') {
            parts.append({false, {}, lower, run});
            lastWasHour = lower == u'h';
        } else if (lower == u'n') {
            parts.append({false, {}, u'm', std::min(run, 2)});
        } else if (lower == u'm') {
            parts.append(
                {false, {}, lastWasHour ? u'm' : u'M', lastWasHour ? std::min(run, 2) : run});
            lastWasHour = false;
        } else {
            // Any other letter or sign becomes literal text, so formatDateTime quotes it and Qt
            // never reads it as a specifier.
            literal(QString(run, c));
        }
    }
    return parts;
}

// The patterns used when no format is given, by displayText here and matched by
// spreadsheetDateFormat's defaults.
const QString shortDate = QStringLiteral("dd/MM/yyyy");
const QString longTime = QStringLiteral("HH:mm:ss");

} // namespace

QString notANumberText() {
    return QStringLiteral("#NUM!");
}

QString numberText(double value) {
    if (!std::isfinite(value))
        return notANumberText();
    // No "-0".
    if (value == 0)
        return QStringLiteral("0");
    // Shortest text that reads back as the same double, with the product's decimal comma: 12.5
    // becomes "12,5".
    return QString::number(value, 'f', QLocale::FloatingPointShortest)
        .replace(u'.', QChar(decimalSeparator));
}

// Example: "#,##0.00" with 1234.5 gives fixed "1234.50", integer "1234", decimals "50", grouped
// "1.234", so "1.234,50". With "0.##", 3.10 becomes "3,1" and 3.0 becomes "3".
QString formatNumber(double value, const QString &format) {
    if (format.isEmpty() || !std::isfinite(value))
        return numberText(value);
    bool negative = false;
    const NumberPattern &p = sectionFor(value, numberFormat(format), negative);
    QString sign = negative ? QStringLiteral("-") : QString();
    if (!p.hasDigits)
        return sign + p.prefix;

    const int maxDecimals = p.decimalZeros + p.decimalHashes;
    const QString fixed = QString::number(std::fabs(value), 'f', maxDecimals);
    const qsizetype point = fixed.indexOf(u'.');
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString decimals = point < 0 ? QString() : fixed.mid(point + 1);
    // Trailing zeros beyond the '0' places are the optional '#' places and are dropped.
    while (decimals.size() > p.decimalZeros && decimals.endsWith(u'0'))
        decimals.chop(1);
    // With no '0' before the point a zero integer part vanishes: "#.00" shows 0.5 as ",50".
    if (integer == QStringLiteral("0") && p.integerZeros == 0)
        integer.clear();
    while (integer.size() < p.integerZeros)
        integer.prepend(u'0');
    // A value that rounds to zero loses its sign.
    if (!sign.isEmpty() &&
        std::none_of(fixed.begin(), fixed.end(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        sign.clear();
    // Grouping runs after zero padding, so padded zeros are grouped too.
    if (p.thousands)
        integer = groupDigits(integer);
    QString out = sign + p.prefix + integer;
    if (!decimals.isEmpty())
        out += QChar(decimalSeparator) + decimals;
    return out + p.suffix;
}

// Each part is mapped to a Qt pattern: literals quoted with '' doubled, am/pm as "AP", any 'z' run
// as "zzz", other runs passed as they are, with names from the Portuguese locale.
QString formatDateTime(const QDateTime &value, const QString &format) {
    QString qt;
    for (const DatePart &part : parseDateFormat(format)) {
        if (part.literal) {
            qt += u'\'' + QString(part.text).replace(u'\'', QStringLiteral("''")) + u'\'';
        } else if (part.letter == u'a') {
            qt += QStringLiteral("AP");
        } else if (part.letter == u'z') {
            qt += QStringLiteral("zzz");
        } else {
            qt += QString(part.run, part.letter);
        }
    }
    return productLocale().toString(value, qt);
}

QString displayText(const QVariant &value, const QString &format) {
    // Null: no value, or an invalid date or time.
    if (!value.isValid() || value.isNull())
        return {};
    // Each type is dispatched to the number, date or text rule; types without a case fall back to
    // QVariant's own text.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Whole numbers beyond a double's 53 bits keep every digit.
        return format.isEmpty() ? value.toString() : formatNumber(value.toDouble(), format);
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble(), format);
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        if (!date.isValid())
            return {};
        // A date with a format is shown as that date at midnight, so time specifiers show zeros.
        return format.isEmpty() ? date.toString(shortDate)
                                : formatDateTime(QDateTime(date, QTime(0, 0)), format);
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return {};
        if (!format.isEmpty())
            return formatDateTime(dt, format);
        QString text = dt.date().toString(shortDate);
        // Without a format, a date-time at exactly midnight shows its date only.
        if (dt.time() != QTime(0, 0))
            text += u' ' + dt.time().toString(longTime);
        return text;
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        if (!time.isValid())
            return {};
        return format.isEmpty() ? time.toString(longTime)
                                : formatDateTime(QDateTime(QDate(1899, 12, 30), time), format);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

// Example: "1.234,56" has a comma, so its dots go and the comma becomes '.', giving 1234.56;
// "1.234.567" has no comma and several dots, so they all go; "12.5" and "1.234" keep their single
// dot as a decimal point. Spaces anywhere are removed and two commas fail.
bool parseNumber(const QString &text, double &value) {
    QString t = text.trimmed();
    t.remove(u' ');
    if (t.count(u',') > 1)
        return false;
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    } else if (t.count(u'.') > 1) {
        t.remove(u'.');
    }
    // Accepts an optional sign and forms such as "5", "5." and ".5"; the C locale then reads '.'
    // as the point.
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(t).hasMatch())
        return false;
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    return ok;
}

namespace {

// Literal text in a spreadsheet format code: quoted, a double quote
// escaped on its own, the characters of plain stay as they are.
QString spreadsheetLiteral(const QString &text, const QString &plain = {}) {
    QString out;
    QString run;
    auto flush = [&] {
        if (!run.isEmpty())
            out += u'"' + run + u'"';
        run.clear();
    };
    for (QChar c : text) {
        if (c == u'"') {
            flush();
            out += QStringLiteral("\\\"");
        } else if (plain.contains(c)) {
            flush();
            out += c;
        } else {
            run += c;
        }
    }
    flush();
    return out;
}

} // namespace

// Each section is parsed again, uncached, and rebuilt: "#,##0.00" and ",0.00" both give
// "#,##0.00", "0.##" gives "0.##". An empty section gives an empty code, so later sections keep
// their places.
QString spreadsheetNumberFormat(const QString &format) {
    if (format.isEmpty())
        return {};
    QStringList codes;
    for (const QString &section : splitSections(format)) {
        const NumberPattern p = parsePattern(section);
        QString code = spreadsheetLiteral(p.prefix, QStringLiteral("-+() "));
        if (p.hasDigits) {
            const QString zeros(std::max(p.integerZeros, 1), u'0');
            QString integer = p.integerZeros > 0 ? zeros : QStringLiteral("#");
            if (p.thousands)
                integer = QStringLiteral("#,##") + zeros;
            code += integer;
            if (p.decimalZeros + p.decimalHashes > 0)
                code += u'.' + QString(p.decimalZeros, u'0') + QString(p.decimalHashes, u'#');
            code += spreadsheetLiteral(p.suffix, QStringLiteral("-+() "));
        }
        codes << code;
    }
    return codes.join(u';');
}

// Both kinds of 'm' become spreadsheet 'm', a 'z' run of any length becomes "000", and am/pm
// becomes "AM/PM".
QString spreadsheetDateFormat(const QString &format, bool withTime) {
    if (format.isEmpty())
        return withTime ? QStringLiteral("dd/mm/yyyy hh:mm:ss") : QStringLiteral("dd/mm/yyyy");
    QString code;
    for (const DatePart &part : parseDateFormat(format)) {
        if (part.literal)
            code += spreadsheetLiteral(part.text, QStringLiteral("/:- "));
        else if (part.letter == u'a')
            code += QStringLiteral("AM/PM");
        else if (part.letter == u'z')
            code += QStringLiteral("000");
        else if (part.letter == u'M')
            code += QString(part.run, u'm');
        else
            code += QString(part.run, part.letter);
    }
    return code;
}

} // namespace plat::DisplayFormat
