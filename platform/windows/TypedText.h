#pragma once

#include "format/NumberLimits.h"

#include <QValidator>

class QLineEdit;

namespace plat {

// What a line edit takes as the user types or pastes: never a NUL (no
// text column can hold one: it is dropped from what was pasted), and, in a
// box for a number, only what numbers are written with (digits, "." and
// ",", a sign, blanks), and within what its column holds (NumberLimits:
// no minus where it cannot be negative, no more digits than it keeps
// exactly); a letter or a digit too many is refused as it is typed, with a
// beep. Only what the user types while the edit has the focus is held to
// the limits, and taking characters away never is: a value shown with more
// than they allow shows as it is and can be mended.
class TypedTextValidator : public QValidator {
    Q_OBJECT
public:
    // Installs itself on the edit (which owns it).
    explicit TypedTextValidator(QLineEdit *edit);

    bool isNumeric() const { return m_numeric; }
    void setNumeric(bool numeric) { m_numeric = numeric; }
    // Of a number box; none unless set.
    const NumberLimits &limits() const { return m_limits; }
    void setLimits(const NumberLimits &limits) { m_limits = limits; }

    State validate(QString &input, int &position) const override;

private:
    QLineEdit *m_edit;
    // The text before the change being validated.
    QString m_shown;
    bool m_numeric = false;
    NumberLimits m_limits;
};

// The text without its NUL characters; position (when given) follows the
// characters that stay.
QString withoutNul(const QString &text, int *position = nullptr);

} // namespace plat
