#include "NumberLimits.h"

#include <QLocale>

#include <cmath>

namespace plat {

namespace {

struct TypedDigits {
    int integer = 0;
    int decimals = 0;
    int all = 0;
};

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The digits of the text with its decimal separator at point (-1: none).
TypedDigits digitsOf(const QString &typed, qsizetype point) {
    TypedDigits d;
    QString whole, decimals;
    for (qsizetype i = 0; i < typed.size(); ++i)
        if (isDigit(typed.at(i)))
            (point >= 0 && i > point ? decimals : whole) += typed.at(i);
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    d.integer = int(whole.size());
    d.decimals = int(decimals.size());
    // A whole number's trailing zeros count: 10^20 is twenty-one digits,
    // as the user reads it.
    d.all = d.integer + d.decimals;
    return d;
}

bool within(int count, int limit) {
    return limit < 0 || count <= limit;
}

bool keepsDigits(const NumberLimits &limits, const TypedDigits &d) {
    return within(d.integer, limits.integerDigits) && within(d.decimals, limits.decimals) &&
           within(d.all, limits.digits);
}

} // namespace

bool NumberLimits::admits(const QString &typed) const {
    if (!negative && typed.contains(u'-'))
        return false;
    // No decimal comma in a whole number.
    if (decimals == 0 && typed.contains(u','))
        return false;
    const qsizetype commas = typed.count(u',');
    if (commas > 1)
        return true;
    auto keeps = [this](const TypedDigits &d) { return keepsDigits(*this, d); };
    if (commas == 1)
        return keeps(digitsOf(typed, typed.indexOf(u',')));
    // A single '.' is the decimal point, or the first thousands separator
    // of a number still being typed ("1.234" on the way to "1.234,5").
    if (typed.count(u'.') == 1 && keeps(digitsOf(typed, typed.indexOf(u'.'))))
        return true;
    return keeps(digitsOf(typed, -1));
}

bool NumberLimits::holds(double value) const {
    if (!std::isfinite(value))
        return false;
    if (value < 0 && !negative)
        return false;
    // Read to the digits a double holds, so that its own noise
    // (328.75000000000006) counts for nothing.
    const double read = QString::number(std::fabs(value), 'e', DoubleDigits - 1).toDouble();
    const QString text = QString::number(read, 'f', QLocale::FloatingPointShortest);
    return keepsDigits(*this, digitsOf(text, text.indexOf(u'.')));
}

} // namespace plat
