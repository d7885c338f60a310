#pragma once

#include "NotifyEvent.h"

#include <QAction>
#include <QKeySequence>

class QKeyEvent;

namespace plat {

// An item of a popup menu: caption, shortcut and click handler. The
// shortcut is not a Qt shortcut: the key dispatcher runs it, giving the
// menu nearest to the focused control precedence, so QAction's own
// shortcut stays empty.
class MenuItem : public QAction {
    Q_OBJECT
    // The text without the shortcut shown after it; translators set this.
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    MenuItem(QObject *parent, const QString &name, const QString &caption,
             const QKeySequence &shortCut = {});

    NotifyEvent OnClick;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QKeySequence shortCut() const { return m_shortCut; }
    void setShortCut(const QKeySequence &shortCut);
    // Runs the item as a click would (nothing when it is disabled).
    void click();

    // The key of an event as a shortcut compares it (keypad Enter is Enter).
    static QKeyCombination combinationOf(const QKeyEvent *event);
    bool matches(QKeyCombination combination) const;

private:
    void updateText();

    QString m_caption;
    QKeySequence m_shortCut;
};

} // namespace plat
