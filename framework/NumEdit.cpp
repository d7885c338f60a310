/*
 * A right-aligned numeric line edit whose keystrokes are screened one at a time. keyPressEvent
 * passes navigation and clipboard keys to QLineEdit and hands typed characters to typeChar, which
 * refuses them with a beep, redirects them or inserts them through toggleSign and insertChar.
 * Pastes and drops are checked by canHold, both in keyPressEvent and in a validator. The text
 * never holds thousands separators: value() rebuilds the number from it, and paintEvent draws
 * formattedText() instead while the control is unfocused. On focus out the range is checked, and
 * the focus is pulled back while the value lies outside it.
 */
#include "NumEdit.h"

#include "app/Application.h"
#include "format/DisplayFormat.h"
#include "windows/Beep.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QValidator>

#include <cmath>

namespace {
// ASCII digits only, the same set valueOf copies into the string it parses.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Keys the edit handles natively: moving, deleting forward, the clipboard.
bool isNativeKey(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        break;
    }
    return event == QKeySequence::Copy || event == QKeySequence::Paste ||
           event == QKeySequence::Cut;
}

// The character a key types, as the typing rules see it; null for keys
// that type nothing (function keys, Alt combinations, modifiers).
QChar typedChar(const QKeyEvent *event) {
    // Backspace is sent to typeChar as '\b' instead of to the native handler, so it follows the
    // same rules as other typed keys.
    if (event->key() == Qt::Key_Backspace)
        return QLatin1Char('\b');
    // Alt and Meta combinations give a null character, so keyPressEvent passes them to QLineEdit
    // untouched.
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = event->text();
    return text.isEmpty() ? QChar() : text.at(0);
}
} // namespace

namespace {
// Pasted or dropped text (which the typing rules never see) is taken only
// when the edit can hold it: a number a double can hold, within the
// control's width.
class PasteRule : public QValidator {
public:
    explicit PasteRule(TNumEdit *edit) : QValidator(edit), m_edit(edit) {}
    State validate(QString &input, int &) const override {
        // There is no Intermediate state: a text the edit cannot hold is rejected whole.
        return m_edit->canHold(input) ? Acceptable : Invalid;
    }

private:
    TNumEdit *m_edit;
};
} // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(fixedText(0));
    setValidator(new PasteRule(this));
}

bool TNumEdit::canHold(const QString &candidate) const {
    // The width test applies only when the candidate is longer than the current text, so a
    // replacement of equal or shorter length passes even if the current text already overflows.
    return std::isfinite(valueOf(candidate)) && keepsDigits(candidate) &&
           (candidate.length() <= text().length() || fitsWidth(candidate));
}

bool TNumEdit::keepsDigits(const QString &candidate) const {
    plat::NumberLimits held = m_limits;
    // A negative or too-large digit count in the limits is replaced by DoubleDigits, so no more
    // digits are admitted than a double keeps.
    if (held.digits < 0 || held.digits > plat::DoubleDigits)
        held.digits = plat::DoubleDigits;
    return held.admits(candidate);
}

QChar TNumEdit::decimalSeparator() const {
    return QChar(plat::DisplayFormat::decimalSeparator);
}

QString TNumEdit::numberFormat(bool separators) const {
    QString format = separators ? QStringLiteral("#,0") : QStringLiteral("0");
    // For example, 3 decimals with separators gives "#,0.000", and 0 decimals gives "#,0" with no
    // point.
    if (m_decimals > 0)
        format += u'.' + QString(m_decimals, u'0');
    return format;
}

QString TNumEdit::fixedText(double value) const {
    return plat::DisplayFormat::formatNumber(value, numberFormat(false));
}

QString TNumEdit::formattedText() const {
    return plat::DisplayFormat::formatNumber(value(), numberFormat(m_showSeparator));
}

void TNumEdit::setAlignment(Qt::Alignment alignment) {
    QLineEdit::setAlignment(alignment);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setDecimals(int decimals) {
    // The value is read before the count changes, so the text is rebuilt from the same number in
    // the new format. The count is clamped to 0..255.
    const double current = value();
    m_decimals = qBound(0, decimals, 255);
    setValue(current);
}

void TNumEdit::setShowSeparator(bool on) {
    m_showSeparator = on;
    update();
}

double TNumEdit::value() const {
    return valueOf(text());
}

double TNumEdit::valueOf(const QString &t) const {
    // A text equal to a non-empty objectName reads as 0.
    if (!objectName().isEmpty() && t == objectName())
        return 0;
    // Digits and the first decimal separator only, after a leading zero.
    const QChar separator = decimalSeparator();
    // The leading "0" makes ",5" parse as 0.5 and an empty text as 0. With ',' as the separator,
    // "-1.234,5" becomes "01234.5", and the leading minus then gives -1234.5.
    QString number = QStringLiteral("0");
    bool separatorSeen = false;
    for (QChar c : t) {
        if (isDigit(c)) {
            number += c;
        } else if (c == separator && !separatorSeen) {
            number += QLatin1Char('.');
            separatorSeen = true;
        }
    }
    const double v = number.toDouble();
    // Only a minus at the front counts; a '-' anywhere else is skipped like any other non-digit.
    return t.startsWith(QLatin1Char('-')) ? -v : v;
}

void TNumEdit::setValue(double value) {
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

bool TNumEdit::isInRange(double value) const {
    // The bounds are inclusive. Min and max both 0 switch the check off, so an exact [0, 0] range
    // cannot be requested.
    return (m_minValue == 0 && m_maxValue == 0) || (m_minValue <= value && value <= m_maxValue);
}

void TNumEdit::refuse() {
    plat::beep();
}

void TNumEdit::keyPressEvent(QKeyEvent *event) {
    if (event == QKeySequence::Paste) {
        // A paste the edit cannot hold is refused as a typed key is.
        QString candidate = text();
        // The candidate is the text with the selection, or nothing at the caret, replaced by the
        // clipboard text: what the paste would produce.
        const int from = hasSelectedText() ? selectionStart() : cursorPosition();
        candidate.replace(from, selectedText().length(), QGuiApplication::clipboard()->text());
        if (!canHold(candidate)) {
            event->accept();
            return refuse();
        }
    }
    if (isNativeKey(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = typedChar(event);
    if (c.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The key is accepted before typeChar runs, so it does not propagate to the parent even when
    // it is refused.
    event->accept();
    plat::guarded(this, [&] { typeChar(c); });
}

void TNumEdit::typeChar(QChar c) {
    const QChar separator = decimalSeparator();
    // Both ',' and '.' type the decimal separator, whichever key the keyboard offers.
    if (c == QLatin1Char(',') || c == QLatin1Char('.'))
        c = separator;
    const bool digit = isDigit(c);
    const bool isBackspace = c == QLatin1Char('\b');
    if (!digit && c != separator && c != QLatin1Char('-') && !isBackspace)
        return refuse();

    const QString t = text();
    const int caret = cursorPosition();
    const bool selected = hasSelectedText();
    const bool allSelected = selected && selectedText().length() == t.length();
    // Nothing goes before the sign.
    if ((digit || c == separator) && value() < 0 && caret == 0 && !selected)
        return refuse();
    if (c == separator && m_decimals == 0)
        return refuse();
    // A minus that would make the value negative, where it cannot be.
    if (c == QLatin1Char('-') && !m_limits.negative && (allSelected || value() > 0))
        return refuse();

    // With only part of the text selected, or nothing selected, the minus toggles the sign
    // wherever the caret is. With everything selected it falls through and replaces the text.
    if (c == QLatin1Char('-') && !allSelected)
        return toggleSign();

    if (c == separator && !allSelected) {
        // A second separator only moves the caret just past the existing one.
        const int at = t.indexOf(separator);
        if (at >= 0) {
            setCursorPosition(at + 1);
            return;
        }
        if (selected)
            del();
        const QString rest = text();
        const int from = cursorPosition();
        // Digits after the caret beyond Decimals are cut before the separator goes in: "12345"
        // with the caret at 2 and 2 decimals becomes "1234", then "12,34".
        if (rest.length() - from > m_decimals) {
            setText(rest.left(from + m_decimals));
            setCursorPosition(from);
        }
        return insertChar(separator);
    }

    if (digit && !selected) {
        const int at = t.indexOf(separator);
        // When the decimal part is full, "1,25" with the caret right after ',' drops its last
        // digit to "1,2", and typing 7 gives "1,72". With the caret at the end of the text, the
        // digit is refused.
        if (at >= 0 && caret > at && t.length() - at - 1 >= m_decimals) {
            // The decimal part is full: keep its length.
            if (caret == t.length())
                return refuse();
            setText(t.left(t.length() - 1));
            setCursorPosition(caret);
        }
    }

    if (isBackspace) {
        backspace();
        return;
    }
    insertChar(c);
}

void TNumEdit::toggleSign() {
    // The caret moves with the sign so it stays beside the same digit. Zero has no sign to toggle
    // and is left as it is.
    const double v = value();
    QString t = text();
    int caret = cursorPosition();
    if (v > 0) {
        t.prepend(QLatin1Char('-'));
        ++caret;
    } else if (v < 0) {
        t.remove(0, 1);
        caret = qMax(0, caret - 1);
    } else {
        return;
    }
    setText(t);
    setCursorPosition(caret);
}

void TNumEdit::insertChar(QChar c) {
    QString after = text();
    // The candidate mirrors insert(): the selection is removed and the character goes at its
    // start.
    if (hasSelectedText())
        after.remove(selectionStart(), selectedText().length());
    after.insert(hasSelectedText() ? selectionStart() : cursorPosition(), c);
    // The edit does not scroll: typing stops at the control's width.
    if (after.length() > text().length() && (!fitsWidth(after) || !keepsDigits(after)))
        return refuse();
    insert(QString(c));
}

bool TNumEdit::fitsWidth(const QString &candidate) const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    // QLineEdit keeps two pixels free on each side of its text.
    return fontMetrics().horizontalAdvance(candidate) <= contents.width() - 4;
}

void TNumEdit::focusInEvent(QFocusEvent *event) {
    // Entering the control rewrites the text in fixed notation with Decimals decimals before
    // OnEnter fires.
    setText(fixedText(value()));
    QLineEdit::focusInEvent(event);
    plat::fireGuarded(OnEnter, this);
    selectAll();
    // The click that focused the control must not undo the selection.
    m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *event) {
    QLineEdit::mouseReleaseEvent(event);
    // Only the first release after a mouse focus reselects; the flag is also cleared on focus out.
    if (m_selectOnRelease) {
        m_selectOnRelease = false;
        selectAll();
    }
}

void TNumEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    m_selectOnRelease = false;
    const Qt::FocusReason reason = event->reason();
    // Switching windows or opening a menu is no exit from the control.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason) {
        update();
        return;
    }
    // The range is checked only on a real exit, and OnExit fires only when the value is in range.
    if (isInRange(value())) {
        update();
        plat::fireGuarded(OnExit, this);
        return;
    }
    // When out of range, OnOutOfRange replaces the beep. The text is then selected and the focus
    // taken back, so the user cannot leave until the value fits.
    if (OnOutOfRange)
        plat::fireGuarded(OnOutOfRange, this);
    else
        plat::beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void TNumEdit::paintEvent(QPaintEvent *event) {
    // While focused, the native editing text shows. Otherwise the control draws its panel and
    // formattedText itself, thousands separators included.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    QRect area = style()
                     ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                     .marginsRemoved(textMargins());
    area.adjust(2, 0, -3, 0);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    // Only the horizontal part of the alignment is kept; the text is always centred vertically.
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    painter.drawText(area, int(horizontal | Qt::AlignVCenter), formattedText());
}
