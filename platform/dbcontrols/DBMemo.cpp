/*
 * Multi-line edit bound to one field: the link's showField and writeField hooks carry text between
 * field and widget, every user change passes through userEdited, which trims the text to what the
 * field holds before telling the link, and m_showing keeps text set by code from counting as
 * typing.
 */
#include "DBMemo.h"

#include "DataSource.h"
#include "FieldDataLink.h"
#include "FieldText.h"

#include "app/Application.h"
#include "data/Field.h"
#include "windows/TypedText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextCursor>

namespace plat {

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent), DataAwareControl(this) {
    m_link->showField = [this](Field *f) {
        if (m_link->isBound())
            showText(f ? f->asString() : QString());
    };
    m_link->writeField = [this](Field &f) {
        const QString text = toPlainText();
        if (text.isEmpty())
            f.clear();
        else
            f.setAsString(text);
    };
    // textChanged also fires for setPlainText, so m_showing is what tells text put by showText
    // apart from the user's typing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            userEdited();
    });
}

DBMemo::DBMemo(DataSource *source, const QString &dataField, QWidget *parent) : DBMemo(parent) {
    setDataField(dataField);
    setDataSource(source);
}

DBMemo::~DBMemo() = default;

bool DBMemo::canEdit() const {
    return !isReadOnly() && (!m_link->isBound() || m_link->canModify());
}

// Equal text is left alone, since setPlainText would reset the cursor and undo history and raise
// textChanged for nothing.
void DBMemo::showText(const QString &text) {
    if (text == toPlainText())
        return;
    m_showing = true;
    setPlainText(text);
    m_showing = false;
}

void DBMemo::userEdited() {
    // What the field can hold: no more than its column's length (within
    // the memo's own limit), never a NUL, typed or pasted.
    int limit = fieldtext::textLength(m_link->field());
    // The smaller positive limit wins: a column of 40 with maxLength 10 gives 10, a column of 0
    // (no limit) with maxLength 10 gives 10, and maxLength 0 keeps 40.
    if (m_maxLength > 0 && (limit <= 0 || m_maxLength < limit))
        limit = m_maxLength;
    const QString typed = toPlainText();
    int position = textCursor().position();
    QString kept = withoutNul(typed, &position);
    if (limit > 0 && kept.size() > limit) {
        // Keeps the first characters, as an edit's limit would.
        kept.truncate(limit);
        position = qMin(position, limit);
    }
    // Rewrites only when something was dropped, so ordinary typing keeps its cursor; showText's
    // guard keeps the rewrite from coming back into userEdited.
    if (kept != typed) {
        showText(kept);
        QTextCursor cursor = textCursor();
        cursor.setPosition(position);
        setTextCursor(cursor);
    }
    m_link->userChanged();
}

void DBMemo::focusInEvent(QFocusEvent *event) {
    QPlainTextEdit::focusInEvent(event);
    m_link->entered(*event, OnEnter);
}

void DBMemo::focusOutEvent(QFocusEvent *event) {
    QPlainTextEdit::focusOutEvent(event);
    m_link->exited(*event, OnExit);
}

void DBMemo::keyPressEvent(QKeyEvent *event) {
    // Only printable keys are refused; a paste or delete that changes a bound memo still reaches
    // userChanged, which shows the field again when it cannot be edited.
    if (!canEdit() && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace plat
