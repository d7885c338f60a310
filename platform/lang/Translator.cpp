#include "Translator.h"

#include "LangDispatcher.h"

#include <QVariant>

namespace plat {

Translator::Translator(QObject *form, LangDispatcher *dispatcher) : QObject(form), m_form(form) {
    setObjectName(QStringLiteral("siLang1"));
    setDispatcher(dispatcher);
}

void Translator::setDispatcher(LangDispatcher *dispatcher) {
    if (m_dispatcher)
        disconnect(m_dispatcher, nullptr, this, nullptr);
    m_dispatcher = dispatcher;
    if (m_dispatcher)
        connect(m_dispatcher, &LangDispatcher::languageChanged, this, &Translator::apply);
}

int Translator::language() const {
    return m_dispatcher ? m_dispatcher->activeLanguage() : 1;
}

void Translator::addProperty(const QString &component, const char *property,
                             const QStringList &texts) {
    m_properties.append({component, QByteArray(property), texts});
}

void Translator::addString(const QString &id, const QStringList &texts) {
    m_strings.insert(id, texts);
}

QString Translator::string(const QString &id) const {
    return pick(m_strings.value(id));
}

QString Translator::text(const QString &component, const char *property) const {
    for (const PropertyTexts &entry : m_properties)
        if (entry.component == component && entry.property == property)
            return pick(entry.texts);
    return {};
}

QString Translator::pick(const QStringList &texts) const {
    const int index = language() - 1;
    if (index >= 0 && index < texts.size() && !texts.at(index).isEmpty())
        return texts.at(index);
    return texts.value(0);
}

void Translator::apply() {
    for (const PropertyTexts &entry : std::as_const(m_properties)) {
        QObject *target =
            entry.component.isEmpty() ? m_form : m_form->findChild<QObject *>(entry.component);
        if (!target)
            continue;
        // A component that shows more than its caption in its text (a menu
        // item with its shortcut) takes the caption instead.
        const bool hasCaption =
            entry.property == "text" && target->metaObject()->indexOfProperty("caption") >= 0;
        target->setProperty(hasCaption ? "caption" : entry.property.constData(), pick(entry.texts));
    }
}

} // namespace plat
