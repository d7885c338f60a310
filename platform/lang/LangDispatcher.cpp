/*
 * Holds the active language number, 1 at start, and signals languageChanged only when the number
 * actually changes.
 */
#include "LangDispatcher.h"

namespace plat {

LangDispatcher::LangDispatcher(QObject *parent)
    : QObject(parent), m_names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                               QStringLiteral("English")} {}

void LangDispatcher::setActiveLanguage(int language) {
    if (language == m_active)
        return;
    m_active = language;
    emit languageChanged(language);
}

} // namespace plat
