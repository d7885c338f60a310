/*
 * Keeps per-language texts for the form's components, for parts added later and for message
 * strings, and writes the active language's texts into component properties. Lookups search the
 * form's entries first, then each part's. apply runs on every languageChanged of the linked
 * dispatcher.
 */
#include "Translator.h"

#include "LangDispatcher.h"

#include <QVariant>

#include <algorithm>

namespace plat {

Translator::Translator(QObject *form, LangDispatcher *dispatcher) : QObject(form), m_form(form) {
    setObjectName(QStringLiteral("siLang1"));
    setDispatcher(dispatcher);
}

void Translator::setDispatcher(LangDispatcher *dispatcher) {
    // Dropping the old connection keeps a replaced dispatcher's language changes from still
    // applying texts.
    if (m_dispatcher)
        disconnect(m_dispatcher, nullptr, this, nullptr);
    m_dispatcher = dispatcher;
    if (m_dispatcher)
        connect(m_dispatcher, &LangDispatcher::languageChanged, this,
                qOverload<>(&Translator::apply));
}

int Translator::language() const {
    // Without a dispatcher, the first language's texts are used.
    return m_dispatcher ? m_dispatcher->activeLanguage() : 1;
}

void Translator::addProperty(const QString &component, const char *property,
                             const QStringList &texts) {
    m_properties.append({component, QByteArray(property), texts});
}

void Translator::addProperty(QObject *part, const QString &component, const char *property,
                             const QStringList &texts) {
    // Entries for a part already registered join its existing Part.
    auto found = std::find_if(m_parts.begin(), m_parts.end(),
                              [part](const Part &p) { return p.root == part; });
    if (found == m_parts.end()) {
        // A part gone since leaves its place to the new one.
        m_parts.removeIf([](const Part &p) { return p.root.isNull(); });
        m_parts.append(Part{part, {}});
        found = std::prev(m_parts.end());
    }
    found->properties.append({component, QByteArray(property), texts});
}

void Translator::addString(const QString &id, const QStringList &texts) {
    m_strings.insert(id, texts);
}

QString Translator::string(const QString &id) const {
    return pick(m_strings.value(id));
}

// Form entries win over part entries for the same component and property, and the first matching
// entry in each list is used.
QString Translator::text(const QString &component, const char *property) const {
    for (const PropertyTexts &entry : m_properties)
        if (entry.component == component && entry.property == property)
            return pick(entry.texts);
    for (const Part &part : m_parts)
        for (const PropertyTexts &entry : part.properties)
            if (entry.component == component && entry.property == property)
                return pick(entry.texts);
    return {};
}

QString Translator::pick(const QStringList &texts) const {
    // For language 2 with texts {"Sim","Si"}, index 1 gives "Si"; for language 3, or an empty
    // second text, texts[0] is returned, and an empty list gives an empty string.
    const int index = language() - 1;
    if (index >= 0 && index < texts.size() && !texts.at(index).isEmpty())
        return texts.at(index);
    return texts.value(0);
}

void Translator::setText(QObject *target, const PropertyTexts &entry) const {
    // A component that shows more than its caption in its text (a menu
    // item with its shortcut) takes the caption instead.
    const bool hasCaption =
        entry.property == "text" && target->metaObject()->indexOfProperty("caption") >= 0;
    target->setProperty(hasCaption ? "caption" : entry.property.constData(), pick(entry.texts));
}

void Translator::applyUnder(QObject *root, const QVector<PropertyTexts> &entries) const {
    for (const PropertyTexts &entry : entries) {
        QObject *target =
            entry.component.isEmpty() ? root : root->findChild<QObject *>(entry.component);
        if (target)
            setText(target, entry);
    }
}

void Translator::apply() {
    applyUnder(m_form, m_properties);
    for (const Part &part : std::as_const(m_parts))
        if (part.root)
            applyUnder(part.root, part.properties);
}

void Translator::apply(QObject *part) {
    // A null part, or one never registered, applies nothing.
    for (const Part &p : std::as_const(m_parts))
        if (part && p.root == part)
            applyUnder(part, p.properties);
}

} // namespace plat
