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

TypedTextValidator::TypedTextValidator(QLineEdit *edit) : QValidator(edit) {
    edit->setValidator(this);
    connect(edit, &QLineEdit::inputRejected, this, [] { beep(); });
}

QValidator::State TypedTextValidator::validate(QString &input, int &position) const {
    input = withoutNul(input, &position);
    if (!m_numeric)
        return Acceptable;
    for (const QChar c : std::as_const(input))
        if ((c < u'0' || c > u'9') && c != u'.' && c != u',' && c != u'-' && c != u'+' && c != u' ')
            return Invalid;
    return Acceptable;
}

} // namespace plat
