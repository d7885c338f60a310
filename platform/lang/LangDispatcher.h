#pragma once

#include <QObject>
#include <QStringList>

namespace plat {

// The library's language switch: languages are numbered from 1 (1
// Portuguese, 2 Spanish, 3 English). Every form translator links to one and
// follows its active language.
class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(QObject *parent = nullptr);

    QStringList languageNames() const { return m_names; }
    int activeLanguage() const { return m_active; }
    // Any integer is accepted; a translator falls back to the first
    // language for a number it has no texts for.
    void setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    QStringList m_names;
    int m_active = 1;
};

} // namespace plat
