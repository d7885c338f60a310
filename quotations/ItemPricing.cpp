/*
 * Provides the quotation sheet's pricing rules. These convert the tax and adjustment types between
 * their shown sign and stored letter, compute item and quote totals, round amounts by decimal
 * text, compare totals with the lowest, and map freight choices. The functions share no state;
 * storedItemTotal chains itemTotal, tax and rounded.
 */
#include "ItemPricing.h"

#include <QList>
#include <cmath>

namespace pricing {

bool isValidTaxType(const QVariant &shown) {
    // Null, invalid or empty counts as valid and leaves the type unset; any other text must equal
    // Percent or Amount.
    if (shown.isNull() || !shown.isValid())
        return true;
    const QString text = shown.toString();
    return text.isEmpty() || text == Percent || text == Amount;
}

QString taxTypeError() {
    return QStringLiteral("Tipo imposto inválido. Os valores permitidos são \"%\" e \"$\" !");
}

QString storedTaxType(const QVariant &shown) {
    // Anything but Percent, empty text included, is stored as V.
    return shown.toString() == Percent ? QStringLiteral("P") : QStringLiteral("V");
}

QString shownTaxType(const QVariant &stored) {
    return stored.toString() == u"P" ? Percent : Amount;
}

double tax(const Item &item) {
    // As a percentage, the rates apply to the line's value: quantity 2, price 10, ICMS 12 and IPI
    // 5 give 20 × 17 / 100 = 3.4. Otherwise ICMS and IPI are amounts and are summed.
    if (item.taxType == Percent)
        return item.quantity * item.unitPrice * (item.icms + item.ipi) / 100;
    return item.icms + item.ipi;
}

double itemTotal(const Item &item) {
    return item.quantity * item.unitPrice + tax(item) + item.icmsSt - item.discount +
           item.surcharge;
}

// Rounds half up on the printed decimal digits rather than the binary value: 2.675 at scale 2
// prints as 2.67500000000000 and gives 2.68. Trailing fraction zeros and leading whole zeros are
// dropped.
QString decimalText(double value, int scale) {
    if (!std::isfinite(value))
        return QString::number(value);
    scale = qMax(0, scale);
    const bool negative = value < 0;
    const double magnitude = std::abs(value);
    // As many decimals as leave 15 significant digits (and at least one
    // beyond the scale, to round on).
    const int exponent = magnitude == 0 ? 0 : int(std::floor(std::log10(magnitude)));
    // The bound keeps one digit past the scale to round on and caps the decimals at 40; at 1e20 it
    // falls back to scale + 1.
    const int decimals = qBound(scale + 1, 14 - exponent, 40);
    const QString text = QString::number(magnitude, 'f', decimals);
    const qsizetype point = text.indexOf(u'.');
    QString digits = text.left(point) + text.mid(point + 1, scale);
    const bool up = text.at(point + 1 + scale) >= u'5';
    // The carry runs left through nines, and all nines grows a digit: 9.995 at scale 2 gives
    // digits 999, then 1000, printed as 10.
    if (up) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits.at(i) == u'9'; --i)
            digits[i] = u'0';
        if (i < 0)
            digits.prepend(u'1');
        else
            digits[i] = QChar(digits.at(i).unicode() + 1);
    }
    QString whole = digits.left(digits.size() - scale);
    QString fraction = digits.right(scale);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString out = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    // A value that rounds to zero prints without a sign: -0.004 at scale 2 gives 0.
    if (negative && out != u"0")
        out.prepend(u'-');
    return out;
}

double rounded(double value, int scale) {
    return decimalText(value, scale).toDouble();
}

double storedItemTotal(const Item &item) {
    return rounded(itemTotal(item), AmountScale);
}

// Zeros are skipped as quotes not given; empty or all-zero input gives no value.
std::optional<double> leastNonZero(const QList<double> &totals) {
    std::optional<double> least;
    for (double total : totals)
        if (total != 0 && (!least || total < *least))
            least = total;
    return least;
}

// Gives null for a zero total; with m 100, v 120 gives 20 and v 80 gives -20.
QVariant percentAboveLeast(double v, double m) {
    if (v == 0)
        return {};
    if (v == m)
        return 0.0;
    if (v > m)
        return (v - m) * 100 / m;
    return (100 - v * 100 / m) * (-1);
}

double quoteTotal(const Quote &quote) {
    auto adjustment = [&](double value, const QString &type) {
        if (value == 0)
            return 0.0;
        // A percent adjustment applies to the items only, never the freight: items 1000, freight
        // 50, a 10 % surcharge and a 20 discount as an amount give 1000 + 50 + 100 − 20 = 1130.
        return type == Percent ? value / 100 * quote.items : value;
    };
    return quote.freight + quote.items + adjustment(quote.surcharge, quote.surchargeType) -
           adjustment(quote.discount, quote.discountType);
}

QString storedAdjustmentType(const QString &shown) {
    return shown.startsWith(Percent) ? QStringLiteral("P") : QStringLiteral("V");
}

QString freightCode(int item) {
    switch (item) {
    case 0:
        return QStringLiteral("C");
    case 1:
        return QStringLiteral("F");
    case 2:
        return QStringLiteral("R");
    default:
        return {};
    }
}

// Inverse of freightCode; any other code gives -1.
int freightItem(const QVariant &code) {
    const QString text = code.toString();
    if (text == u"C")
        return 0;
    if (text == u"F")
        return 1;
    if (text == u"R")
        return 2;
    return -1;
}

bool freightValueEditable(int item, bool quoteOpen) {
    // An unknown choice (-1) stays editable while the quote is open.
    return (item == 1 || item < 0) && quoteOpen;
}

bool freightClearsValue(int item) {
    return item == 0 || item == 2;
}

QString sendFormat(int item) {
    if (item == 0)
        return QStringLiteral("I");
    if (item == 1)
        return QStringLiteral("E");
    // Any item other than 0 and 1, unknown included, gives W.
    return QStringLiteral("W");
}

std::optional<double> imposedDiscount(const QVariant &term, const QVariant &termOnEntering,
                                      double termDiscount) {
    // A term seen on entering that is still the same imposes nothing; with no term on entering,
    // any positive term discount is imposed.
    const bool same = !termOnEntering.isNull() && termOnEntering.isValid() &&
                      term.toString() == termOnEntering.toString();
    if (same || termDiscount <= 0)
        return std::nullopt;
    return termDiscount;
}

bool validityRefused(bool changed, int closed, const QDate &validUntil, const QDate &today) {
    // A change is refused only when the quote's closed flag is exactly 1 and its valid date lies
    // before today; an invalid date never refuses.
    return changed && closed == 1 && validUntil.isValid() && validUntil < today;
}

} // namespace pricing
