#include "DBEdit.h"

#include "DataSource.h"
#include "FieldDataLink.h"
#include "FieldText.h"

#include "app/Application.h"
#include "data/ColumnCatalog.h"
#include "data/Field.h"
#include "format/DisplayFormat.h"
#include "windows/TypedText.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace plat {

namespace {

// What the field can hold limits what can be typed: no more characters
// than its column's length (within the edit's own limit), no NUL, no
// letters in a number; and, once the user is about to type (digits), no
// more digits than its column keeps and no minus where it takes none.
void limitTyping(QLineEdit &edit, const Field *field, bool digits = false) {
    const int length = fieldtext::textLength(field);
    if (length > 0 && edit.maxLength() > length)
        edit.setMaxLength(length);
    auto *typing = edit.findChild<TypedTextValidator *>(QString(), Qt::FindDirectChildrenOnly);
    if (!typing)
        return;
    const bool number = field && fieldtext::isNumeric(field->dataType());
    typing->setNumeric(number);
    if (digits)
        typing->setLimits(number ? numberLimits(*field) : NumberLimits());
}

} // namespace

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent), DataAwareControl(this) {
    new TypedTextValidator(this);
    m_link->showField = [this](Field *f) { showField(f); };
    m_link->writeField = [this](Field &f) {
        if (text().isEmpty())
            f.clear();
        else
            fieldtext::write(f, text());
    };
    connect(this, &QLineEdit::textEdited, this, [this] { userEdited(); });
}

DBEdit::DBEdit(DataSource *source, const QString &dataField, QWidget *parent) : DBEdit(parent) {
    setDataField(dataField);
    setDataSource(source);
}

DBEdit::~DBEdit() = default;

bool DBEdit::canEdit() const {
    return !isReadOnly() && (!m_link->isBound() || m_link->canModify());
}

void DBEdit::setDisplayFormat(const QString &format) {
    m_displayFormat = format;
    showField(m_link->field());
}

void DBEdit::showField(Field *f) {
    if (!m_link->isBound())
        return;
    limitTyping(*this, f);
    const bool number = f && !f->isNull() && fieldtext::isNumeric(f->dataType());
    const QString shown = number && !m_displayFormat.isEmpty()
                              ? DisplayFormat::formatNumber(f->asFloat(), m_displayFormat)
                              : fieldtext::display(f);
    if (shown != text())
        setText(shown);
}

QString DBEdit::cased(const QString &text) const {
    switch (m_charCase) {
    case CharCase::Upper:
        return text.toUpper();
    case CharCase::Lower:
        return text.toLower();
    case CharCase::Normal:
        break;
    }
    return text;
}

void DBEdit::userEdited() {
    if (m_charCase != CharCase::Normal && cased(text()) != text()) {
        const int position = cursorPosition();
        setText(cased(text()));
        setCursorPosition(position);
    }
    m_link->userChanged();
}

void DBEdit::focusInEvent(QFocusEvent *event) {
    // Before anything is typed: a limit the screen set since the field was
    // shown stays within the field's length.
    limitTyping(*this, m_link->field(), true);
    QLineEdit::focusInEvent(event);
    m_link->entered(*event, OnEnter);
}

void DBEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    m_link->exited(*event, OnExit);
}

void DBEdit::keyPressEvent(QKeyEvent *event) {
    if (OnKeyDown) {
        bool consumed = false;
        const KeyPressEvent handler = OnKeyDown;
        guarded(this, [&] { consumed = handler(this, event); });
        if (consumed)
            return;
    }
    // A character the field cannot take is refused before it shows.
    if (!canEdit() && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace plat
