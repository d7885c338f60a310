#pragma once

#include <QString>

namespace plat {

// What a number column holds exactly, as a cell or a box for it lets the
// user type: digits before and after the decimal separator, digits in all,
// and whether it takes a minus. -1 is no limit. Leading zeros of the whole
// part and trailing zeros of the decimals count for nothing, so "007,50"
// has one whole digit and one decimal. Texts are read as
// DisplayFormat::parseNumber reads them: ',' before the decimals, or a
// single '.' in a text without ','.
struct NumberLimits {
    int integerDigits = -1;
    int decimals = -1;
    int digits = -1;
    bool negative = true;

    // The typed text keeps within the limits (a whole number takes no
    // decimal comma). A text that is not (yet) a number passes but for its
    // minus: what it turns into is refused when it is written.
    bool admits(const QString &typed) const;
    // The value, as a double holds it, keeps within the limits.
    bool holds(double value) const;
    bool isUnlimited() const { return integerDigits < 0 && decimals < 0 && digits < 0 && negative; }
};

// The significant digits every double holds exactly (DBL_DIG): a number
// the client keeps as a double reaches the server as typed up to these.
inline constexpr int DoubleDigits = 15;

} // namespace plat
