/*
 * Words an invalid-value refusal from three tables of messages, chosen by the class of the field
 * type, the language and whether a caption is given.
 */
#include "InvalidValueError.h"

#include "lang/SessionLanguage.h"

#include <QStringList>

namespace plat {

// Each list holds the three languages with the caption placeholder, then the same three without
// it. A row's captionless form is therefore three places further on.
QString InvalidValueError::refusal(int language, const QString &caption) const {
    // Per kind: Portuguese, Spanish, English with a caption, then without.
    static const QStringList number{
        QStringLiteral("'%1' não é um número válido para \"%2\"."),
        QStringLiteral("'%1' no es un número válido para \"%2\"."),
        QStringLiteral("'%1' is not a valid number for \"%2\"."),
        QStringLiteral("'%1' não é um número válido."),
        QStringLiteral("'%1' no es un número válido."),
        QStringLiteral("'%1' is not a valid number."),
    };
    static const QStringList date{
        QStringLiteral("'%1' não é uma data válida para \"%2\"."),
        QStringLiteral("'%1' no es una fecha válida para \"%2\"."),
        QStringLiteral("'%1' is not a valid date for \"%2\"."),
        QStringLiteral("'%1' não é uma data válida."),
        QStringLiteral("'%1' no es una fecha válida."),
        QStringLiteral("'%1' is not a valid date."),
    };
    static const QStringList other{
        QStringLiteral("'%1' não é um valor válido para \"%2\"."),
        QStringLiteral("'%1' no es un valor válido para \"%2\"."),
        QStringLiteral("'%1' is not a valid value for \"%2\"."),
        QStringLiteral("'%1' não é um valor válido."),
        QStringLiteral("'%1' no es un valor válido."),
        QStringLiteral("'%1' is not a valid value."),
    };
    const bool isNumber = isNumberType(m_type);
    const bool isDate = m_type == FieldType::Date || m_type == FieldType::DateTime;
    // Time, String, Boolean, Blob and Unknown all fall to the generic wording.
    const QStringList &texts = isNumber ? number : isDate ? date : other;
    // The row is offset by 3 below when there is no caption to name.
    const int index = languageIndex(language);
    // A caption of only whitespace counts as no caption.
    const QString name = caption.trimmed();
    // Example: typed "12a", an Integer field, language 3 and caption " Price " give: '12a' is not
    // a valid number for "Price".
    return name.isEmpty() ? texts[index + 3].arg(m_typed) : texts[index].arg(m_typed, name);
}

} // namespace plat
