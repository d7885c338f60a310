#pragma once

#include <QValidator>

class QLineEdit;

namespace plat {

// What a line edit takes as the user types or pastes: never a NUL (no
// text column can hold one: it is dropped from what was pasted), and, in a
// box for a number, only what numbers are written with (digits, "." and
// ",", a sign, blanks); a letter is refused as it is typed, with a beep.
class TypedTextValidator : public QValidator {
    Q_OBJECT
public:
    // Installs itself on the edit (which owns it).
    explicit TypedTextValidator(QLineEdit *edit);

    bool isNumeric() const { return m_numeric; }
    void setNumeric(bool numeric) { m_numeric = numeric; }

    State validate(QString &input, int &position) const override;

private:
    bool m_numeric = false;
};

// The text without its NUL characters; position (when given) follows the
// characters that stay.
QString withoutNul(const QString &text, int *position = nullptr);

} // namespace plat
