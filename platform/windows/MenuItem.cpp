/*
 * Keeps a menu action's text in step with its caption and shortcut, and compares key events with
 * that shortcut in one normalized form. Changing either the caption or the shortcut rebuilds the
 * text. Every trigger, from a menu or from click(), runs OnClick through fireGuarded.
 */
#include "MenuItem.h"

#include <QKeyEvent>

namespace plat {

namespace {
// Keypad Enter and main Return compare equal on both sides, since combinationOf and matches both
// normalize.
QKeyCombination normalized(QKeyCombination combination) {
    if (combination.key() == Qt::Key_Enter)
        return QKeyCombination(combination.keyboardModifiers(), Qt::Key_Return);
    return combination;
}
} // namespace

MenuItem::MenuItem(QObject *parent, const QString &name, const QString &caption,
                   const QKeySequence &shortCut)
    : QAction(parent), m_caption(caption), m_shortCut(shortCut) {
    setObjectName(name);
    updateText();
    // This connection is the only path from a trigger to OnClick.
    connect(this, &QAction::triggered, this, [this] { fireGuarded(OnClick, this); });
}

void MenuItem::setCaption(const QString &caption) {
    m_caption = caption;
    updateText();
}

void MenuItem::setShortCut(const QKeySequence &shortCut) {
    m_shortCut = shortCut;
    updateText();
}

void MenuItem::updateText() {
    // A menu shows the text after the tab as the item's shortcut.
    if (m_shortCut.isEmpty())
        setText(m_caption);
    else
        setText(m_caption + QLatin1Char('\t') + m_shortCut.toString(QKeySequence::NativeText));
}

void MenuItem::click() {
    if (isEnabled())
        trigger();
}

QKeyCombination MenuItem::combinationOf(const QKeyEvent *event) {
    const int key = event->key();
    // A lone modifier press is no shortcut; Key_unknown makes shortCutFor give up at once.
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control ||
        key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return QKeyCombination(Qt::Key_unknown);
    // Only the four modifiers are kept, so KeypadModifier is dropped and a keypad key compares
    // like the main key with the same code.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return normalized(QKeyCombination(modifiers, Qt::Key(key)));
}

bool MenuItem::matches(QKeyCombination combination) const {
    // Only the first chord of a multi-chord sequence is compared.
    return !m_shortCut.isEmpty() && normalized(m_shortCut[0]) == combination;
}

} // namespace plat
