#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace plat {

// The built-in texts of the grid and editor components, and their
// translation loaded from an INI file with one section per language.
class ComponentTexts {
public:
    static ComponentTexts &instance();

    // Loads the file and selects the language section with the given index
    // (counting from 0, limited to the sections present). Returns false,
    // leaving the translation inactive, when the file cannot be read.
    bool loadFile(const QString &path, int languageIndex);
    void reset();

    bool isActive() const { return m_active; }
    QStringList sections() const { return m_sectionNames; }
    int selectedSection() const { return m_selected; }

    // The translated text of a component string, or the built-in one.
    QString text(const QString &id, const QString &builtIn) const;

private:
    QStringList m_sectionNames;
    QVector<QHash<QString, QString>> m_sections;
    int m_selected = -1;
    bool m_active = false;
};

} // namespace plat
