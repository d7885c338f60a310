/*
 * Filters line-edit input. NUL characters are stripped from every input. In numeric mode any
 * character other than digits, separators, signs and blanks is rejected, and while the edit has
 * focus the text must pass NumberLimits unless the change only removed characters. The previous
 * text is tracked through textChanged for that comparison, and rejected input beeps.
 */
#include "TypedText.h"

#include "Beep.h"

#include <QLineEdit>

namespace plat {

QString withoutNul(const QString &text, int *position) {
    if (!text.contains(QChar(0)))
        return text;
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QChar(0))
            kept += text.at(i);
        else if (position && i < *position)
            --*position;
    }
    return kept;
}

namespace {

// After is before with characters taken away in one place (a Backspace,
// a Delete, a selection cut), nothing typed in their stead.
bool isDeletion(const QString &before, const QString &after) {
    if (after.size() >= before.size())
        return false;
    qsizetype same = 0;
    while (same < after.size() && after.at(same) == before.at(same))
        ++same;
    // From "12345" to "125", the common prefix is "12" and the rest, "5", is the last character of
    // before, so this counts as a deletion. "1295" fails, because "95" is not "45".
    return QStringView(after).mid(same) == QStringView(before).right(after.size() - same);
}

} // namespace

TypedTextValidator::TypedTextValidator(QLineEdit *edit)
    : QValidator(edit), m_edit(edit), m_shown(edit->text()) {
    edit->setValidator(this);
    // textChanged comes after an accepted change, so during validate m_shown still holds the text
    // before it.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_shown = text; });
    connect(edit, &QLineEdit::inputRejected, this, [] { beep(); });
}

QValidator::State TypedTextValidator::validate(QString &input, int &position) const {
    input = withoutNul(input, &position);
    if (!m_numeric)
        return Acceptable;
    for (const QChar c : std::as_const(input))
        if ((c < u'0' || c > u'9') && c != u'.' && c != u',' && c != u'-' && c != u'+' && c != u' ')
            return Invalid;
    // Text set by the program while the edit lacks focus is not held to the limits.
    if (m_edit->hasFocus() && !m_limits.admits(input) && !isDeletion(m_shown, input))
        return Invalid;
    return Acceptable;
}

} // namespace plat
