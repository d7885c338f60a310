/*
 * Reads an INI file of translations into one text hash per language section, selects one section
 * by index, and answers component texts from it, falling back to the built-in text.
 */
#include "ComponentTexts.h"

#include <QFile>
#include <QTextStream>

namespace plat {

ComponentTexts &ComponentTexts::instance() {
    static ComponentTexts texts;
    return texts;
}

void ComponentTexts::reset() {
    m_sectionNames.clear();
    m_sections.clear();
    m_selected = -1;
    m_active = false;
}

bool ComponentTexts::loadFile(const QString &path, int languageIndex) {
    // Clearing first means an unreadable file leaves the translation inactive instead of keeping
    // an earlier file's texts.
    reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            m_sectionNames.append(line.mid(1, line.size() - 2));
            m_sections.push_back(QHash<QString, QString>());
            continue;
        }
        const int eq = line.indexOf('=');
        // A key line before any section header, or with an empty key, is dropped.
        if (eq <= 0 || m_sections.isEmpty())
            continue;
        m_sections.last().insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    // With three sections, index 5 selects section 2 and -1 selects 0; a file with no sections is
    // active but selects none, so text returns built-ins.
    if (!m_sections.isEmpty())
        m_selected = qBound(0, languageIndex, int(m_sections.size()) - 1);
    m_active = true;
    return true;
}

QString ComponentTexts::text(const QString &id, const QString &builtIn) const {
    if (!m_active || m_selected < 0)
        return builtIn;
    return m_sections.at(m_selected).value(id, builtIn);
}

} // namespace plat
