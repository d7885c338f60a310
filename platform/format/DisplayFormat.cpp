#include "DisplayFormat.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace plat::DisplayFormat {

namespace {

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

struct NumberPattern {
    QString prefix;
    QString suffix;
    int integerZeros = 0;
    int decimalZeros = 0;
    int decimalHashes = 0;
    bool thousands = false;
    bool hasDigits = false;
};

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
    p.hasDigits = seenDigit;
    if (seenDigit)
        p.suffix = pendingLiteral;
    else
        p.prefix = pendingLiteral;
    return p;
}

QString groupDigits(const QString &digits, const QString &separator) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

} // namespace

QString formatNumber(double value, const QString &format, const QLocale &locale) {
    if (format.isEmpty())
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    const QStringList sections = splitSections(format);
    QString section = sections[0];
    QString sign;
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        section = sections[1];
    } else if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
        section = sections[2];
    } else if (value < 0) {
        sign = QStringLiteral("-");
    }
    const NumberPattern p = parsePattern(section);
    if (!p.hasDigits)
        return sign + p.prefix;

    const int maxDecimals = p.decimalZeros + p.decimalHashes;
    const QString fixed = QString::number(std::fabs(value), 'f', maxDecimals);
    QString integer = fixed.section(u'.', 0, 0);
    QString decimals = fixed.section(u'.', 1, 1);
    while (decimals.size() > p.decimalZeros && decimals.endsWith(u'0'))
        decimals.chop(1);
    if (integer == QStringLiteral("0") && p.integerZeros == 0)
        integer.clear();
    while (integer.size() < p.integerZeros)
        integer.prepend(u'0');
    // A value that rounds to zero loses its sign.
    if (!sign.isEmpty() && !fixed.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        sign.clear();
    if (p.thousands)
        integer = groupDigits(integer, locale.groupSeparator());
    QString out = sign + p.prefix + integer;
    if (!decimals.isEmpty())
        out += locale.decimalPoint() + decimals;
    return out + p.suffix;
}

QString formatDateTime(const QDateTime &value, const QString &format) {
    QString qt;
    bool lastWasHour = false;
    const int n = int(format.size());
    for (int i = 0; i < n;) {
        const QChar c = format[i];
        if (c == u'"' || c == u'\'') {
            const int end = format.indexOf(c, i + 1);
            const QString literal = format.mid(i + 1, (end < 0 ? n : end) - i - 1);
            qt += u'\'' + QString(literal).replace(u'\'', QStringLiteral("''")) + u'\'';
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (format.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            qt += QStringLiteral("AP");
            i += 5;
            continue;
        }
        const QChar lower = c.toLower();
        int run = 1;
        while (i + run < n && format[i + run].toLower() == lower)
            ++run;
        if (lower == u'd' || lower == u'y' || lower == u'h' || lower == u's') {
            qt += QString(run, lower);
            lastWasHour = lower == u'h';
        } else if (lower == u'n') {
            qt += QString(qMin(run, 2), u'm');
        } else if (lower == u'm') {
            qt += QString(lastWasHour ? qMin(run, 2) : run, lastWasHour ? u'm' : u'M');
            lastWasHour = false;
        } else if (lower == u'z') {
            qt += QStringLiteral("zzz");
        } else if (c.isLetter()) {
            qt += u'\'' + QString(run, c) + u'\'';
        } else {
            qt += QString(run, c);
        }
        i += run;
    }
    return QLocale::c().toString(value, qt);
}

} // namespace plat::DisplayFormat
