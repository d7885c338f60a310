#include "GridFormat.h"

#include "data/ValueText.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace plat::gridformat {

namespace {

bool isNumberPlaceholder(QChar c) {
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// Splits at unquoted ';'.
QStringList sections(const QString &format) {
    QStringList result{QString()};
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            result.append(QString());
            continue;
        }
        result.last().append(c);
    }
    return result;
}

struct NumberPattern {
    QString prefix;
    QString suffix;
    bool thousands = false;
    int integerZeros = 0;
    int decimalZeros = 0;
    int decimalHashes = 0;
    bool hasPlaceholders = false;
};

NumberPattern parse(const QString &section) {
    NumberPattern p;
    bool afterPoint = false;
    bool placeholdersDone = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (p.hasPlaceholders ? p.suffix : p.prefix).append(c);
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (isNumberPlaceholder(c) && !placeholdersDone) {
            p.hasPlaceholders = true;
            if (c == u',')
                p.thousands = true;
            else if (c == u'.')
                afterPoint = true;
            else if (c == u'0')
                ++(afterPoint ? p.decimalZeros : p.integerZeros);
            else if (afterPoint)
                ++p.decimalHashes;
            continue;
        }
        if (p.hasPlaceholders)
            placeholdersDone = true;
        (p.hasPlaceholders ? p.suffix : p.prefix).append(c);
    }
    return p;
}

QString groupThousands(const QString &digits) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(thousandsSeparator);
        out.append(digits[i]);
    }
    return out;
}

QString formatWith(const NumberPattern &p, double value, bool withSign) {
    if (!p.hasPlaceholders)
        return p.prefix + p.suffix;
    const int decimals = p.decimalZeros + p.decimalHashes;
    QString text = QString::number(std::fabs(value), 'f', decimals);
    QString integerPart = text.section(u'.', 0, 0);
    QString decimalPart = text.section(u'.', 1, 1);
    while (decimalPart.size() > p.decimalZeros && decimalPart.endsWith(u'0'))
        decimalPart.chop(1);
    if (integerPart == QLatin1String("0") && p.integerZeros == 0)
        integerPart.clear();
    while (integerPart.size() < p.integerZeros)
        integerPart.prepend(u'0');
    if (p.thousands)
        integerPart = groupThousands(integerPart);
    QString number = integerPart;
    if (!decimalPart.isEmpty())
        number += decimalSeparator + decimalPart;
    const bool roundsToZero = text.count(u'0') + text.count(u'.') == text.size();
    if (withSign && value < 0 && !roundsToZero)
        number.prepend(u'-');
    return p.prefix + number + p.suffix;
}

} // namespace

QString formatNumber(const QString &format, double value) {
    const QStringList parts = sections(format);
    if (value < 0 && parts.size() > 1 && !parts[1].isEmpty())
        return formatWith(parse(parts[1]), value, false);
    if (value == 0 && parts.size() > 2 && !parts[2].isEmpty())
        return formatWith(parse(parts[2]), value, false);
    return formatWith(parse(parts[0]), value, true);
}

QString formatDateTime(const QString &format, const QDateTime &value) {
    // Translate the pattern into Qt's, token by token.
    QString qt;
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        int run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c)
            ++run;
        const QString token = format.mid(i, run);
        i += run;
        switch (c.unicode()) {
        case 'd':
            qt += QString(qMin(run, 4), u'd');
            break;
        case 'y':
            qt += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case 'h':
            qt += run == 1 ? QStringLiteral("H") : QStringLiteral("HH");
            afterHour = true;
            continue;
        case 'n':
            qt += QString(qMin(run, 2), u'm');
            break;
        case 'm':
            qt += afterHour && run <= 2 ? QString(run, u'm') : QString(qMin(run, 4), u'M');
            break;
        case 's':
            qt += QString(qMin(run, 2), u's');
            break;
        default:
            if (c.isLetter())
                qt += u'\'' + token + u'\'';
            else
                qt += token;
            continue; // separators keep an hour's context for minutes
        }
        afterHour = false;
    }
    return value.toString(qt);
}

QString formatValue(const QString &format, const QVariant &value) {
    if (valuetext::isNull(value))
        return {};
    if (!format.isEmpty()) {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return formatNumber(format, value.toDouble());
        case QMetaType::QDate:
            return formatDateTime(format, QDateTime(value.toDate(), QTime(0, 0)));
        case QMetaType::QDateTime:
            return formatDateTime(format, value.toDateTime());
        default:
            break;
        }
    }
    return valuetext::displayText(value);
}

} // namespace plat::gridformat
