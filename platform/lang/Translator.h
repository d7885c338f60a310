#pragma once

#include "LangDispatcher.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

namespace plat {

// A form's translator: the texts of its components (captions, hints, titles)
// and of its messages in each language, applied whenever the dispatcher's
// language changes. A text left empty for a language keeps the Portuguese
// one.
class Translator : public QObject {
    Q_OBJECT
public:
    // The translator's parent is the form whose components it translates.
    explicit Translator(QObject *form, LangDispatcher *dispatcher = nullptr);

    void setDispatcher(LangDispatcher *dispatcher);
    LangDispatcher *dispatcher() const { return m_dispatcher; }
    int language() const;

    // A property of the component named `component` (the form itself when
    // empty): "text", "windowTitle", "toolTip", "title", "placeholderText"...
    void addProperty(const QString &component, const char *property, const QStringList &texts);
    void addCaption(const QString &component, const QStringList &texts) {
        addProperty(component, "text", texts);
    }
    void addHint(const QString &component, const QStringList &texts) {
        addProperty(component, "toolTip", texts);
    }
    // A part of the form built after it (a column added at run time): the
    // components of its texts are looked for under `part` alone (an empty
    // name: the part itself). apply(part) applies the part's texts; a
    // language change applies them with the rest, as long as the part lives.
    void addProperty(QObject *part, const QString &component, const char *property,
                     const QStringList &texts);
    void addCaption(QObject *part, const QString &component, const QStringList &texts) {
        addProperty(part, component, "text", texts);
    }
    void addHint(QObject *part, const QString &component, const QStringList &texts) {
        addProperty(part, component, "toolTip", texts);
    }
    // The text of a component's property in the active language; empty
    // when the translator has none for it.
    QString text(const QString &component, const char *property = "text") const;
    // A message string of the form, by identifier.
    void addString(const QString &id, const QStringList &texts);
    QString string(const QString &id) const;

    // Applies the texts of the active language now.
    void apply();
    // Applies the texts of one part now.
    void apply(QObject *part);

private:
    struct PropertyTexts {
        QString component;
        QByteArray property;
        QStringList texts;
    };
    struct Part {
        QPointer<QObject> root;
        QVector<PropertyTexts> properties;
    };
    QString pick(const QStringList &texts) const;
    // The entries' components under root (root itself for an empty name).
    void applyUnder(QObject *root, const QVector<PropertyTexts> &entries) const;
    void setText(QObject *target, const PropertyTexts &entry) const;

    QObject *m_form;
    QPointer<LangDispatcher> m_dispatcher;
    QVector<PropertyTexts> m_properties;
    QVector<Part> m_parts;
    QHash<QString, QStringList> m_strings;
};

} // namespace plat
