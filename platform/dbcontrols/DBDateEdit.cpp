/*
 * Edits a date as masked "dd/mm/yyyy" text bound to a field through the link: showField turns the
 * field's date into text, and writeField parses the text, refuses dates outside the plausible
 * range and stores the date or null. Typing tells the link of a change. Leaving goes through the
 * link's leave when bound; unbound, it only checks that the text is a date and keeps the focus
 * when it is not. setDate writes to the field at once.
 */
#include "DBDateEdit.h"

#include "lang/SessionLanguage.h"

#include "DataSource.h"
#include "FieldDataLink.h"
#include "FieldText.h"

#include "app/Application.h"
#include "app/Error.h"
#include "app/Formats.h"
#include "data/Field.h"
#include "data/InvalidValueError.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace plat {

namespace {

// The refusal of a date outside the plausible ones, in the session's
// language, naming the caption (none when empty).
QString implausibleDate(const QString &typed, const QString &caption) {
    // Portuguese, Spanish, English with a caption, then without.
    static const QStringList texts{
        QStringLiteral("'%1' está fora do período aceito para \"%4\" (%2 a %3)."),
        QStringLiteral("'%1' está fuera del período aceptado para \"%4\" (%2 a %3)."),
        QStringLiteral("'%1' is outside the period accepted for \"%4\" (%2 to %3)."),
        QStringLiteral("'%1' está fora do período aceito (%2 a %3)."),
        QStringLiteral("'%1' está fuera del período aceptado (%2 a %3)."),
        QStringLiteral("'%1' is outside the period accepted (%2 to %3)."),
    };
    const int index = languageIndex(sessionLanguage());
    const QString name = caption.trimmed();
    // index picks the language among the first three texts, and adding 3 gives that language's
    // text without a caption. This first arg fills %1 to %3, leaving %4, the lowest marker left,
    // for the caption.
    const QString text = texts[name.isEmpty() ? index + 3 : index].arg(
        typed, dateToStr(DBDateEdit::firstPlausibleDate()),
        dateToStr(DBDateEdit::lastPlausibleDate()));
    return name.isEmpty() ? text : text.arg(name);
}

} // namespace

DBDateEdit::DBDateEdit(QWidget *parent) : QLineEdit(parent), DataAwareControl(this) {
    // Each '0' slot takes an optional digit; unfilled slots show a space.
    setInputMask(QStringLiteral("00/00/0000; "));
    m_link->showField = [this](Field *f) {
        if (m_link->isBound())
            showDate(f && !f->isNull() ? f->asDate() : QDate());
    };
    m_link->writeField = [this](Field &f) {
        const QDate date = typedDate();
        // An empty text yields a null date, which skips the range check and clears the field.
        if (date.isValid() && (date < firstPlausibleDate() || date > lastPlausibleDate()))
            throw Error(implausibleDate(displayText(), fieldtext::caption(this, &f)));
        if (date.isValid())
            f.setAsDate(date);
        else
            f.clear();
    };
    connect(this, &QLineEdit::textEdited, this, [this] { userEdited(); });
}

DBDateEdit::DBDateEdit(DataSource *source, const QString &dataField, QWidget *parent)
    : DBDateEdit(parent) {
    setDataField(dataField);
    setDataSource(source);
}

DBDateEdit::~DBDateEdit() = default;

QSize DBDateEdit::sizeHint() const {
    // A whole date with the cursor, the text margins and the frame.
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    const QMargins text = textMargins() + contentsMargins();
    const int inner = fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 2 * 2 + 1 +
                      text.left() + text.right();
    const int height = QLineEdit::sizeHint().height();
    return {
        style()->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(inner, height), this).width(),
        height};
}

QSize DBDateEdit::minimumSizeHint() const {
    return {sizeHint().width(), QLineEdit::minimumSizeHint().height()};
}

bool DBDateEdit::isEmpty() const {
    // With a mask, text() leaves the blanks out: only the separators remain.
    return QString(text()).remove(u'/').trimmed().isEmpty();
}

QDate DBDateEdit::typedDate() const {
    if (isEmpty())
        return {};
    // A partly typed or impossible date is refused here, whereas date() returns a null QDate for
    // it.
    const QDate date = strToDate(displayText());
    if (!date.isValid()) {
        // In the session's language, naming the date's caption.
        const InvalidValueError invalid(QString(), displayText(), FieldType::Date);
        throw Error(invalid.refusal(sessionLanguage(), fieldtext::caption(this, m_link->field())));
    }
    return date;
}

QDate DBDateEdit::date() const {
    return isEmpty() ? QDate() : strToDate(displayText());
}

void DBDateEdit::setDate(const QDate &date) {
    if (!m_link->isBound()) {
        showDate(date);
        return;
    }
    // Bound, nothing is shown when the dataset refuses edit; otherwise the date is shown, marked
    // modified and written to the field at once.
    if (!m_link->edit())
        return;
    showDate(date);
    m_link->setModified();
    m_link->updateRecord();
}

void DBDateEdit::showDate(const QDate &date) {
    const QString shown = date.isValid() ? dateToStr(date) : QString();
    // An empty masked text() is "//", not "", so the emptiness test keeps a null date from
    // rewriting an edit that is already empty.
    if (shown != text() && !(shown.isEmpty() && isEmpty()))
        setText(shown);
}

bool DBDateEdit::canEdit() const {
    return !isReadOnly() && (!m_link->isBound() || m_link->canModify());
}

void DBDateEdit::userEdited() {
    m_link->userChanged();
}

void DBDateEdit::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    m_link->entered(*event, OnEnter);
}

void DBDateEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    if (!FieldDataLink::isEnterOrExit(event->reason()))
        return;
    if (m_link->isBound()) {
        m_link->leave(OnExit);
        return;
    }
    // Unbound, the text is only parsed: when guarded reports the refusal, the focus is taken back
    // and OnExit does not fire.
    if (!guarded(this, [this] { typedDate(); })) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    fireGuarded(OnExit, this);
}

void DBDateEdit::keyPressEvent(QKeyEvent *event) {
    // While read-only, printable characters are dropped; navigation and other keys still reach the
    // line edit.
    if (!canEdit() && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace plat
