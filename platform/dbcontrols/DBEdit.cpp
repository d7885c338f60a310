#include "DBEdit.h"

#include "DataSource.h"
#include "FieldDataLink.h"
#include "FieldText.h"

#include "app/Application.h"
#include "data/Field.h"
#include "format/DisplayFormat.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace plat {

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent), DataAwareControl(this) {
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
    const bool number =
        f && !f->isNull() &&
        (f->dataType() == FieldType::Integer || f->dataType() == FieldType::LargeInt ||
         f->dataType() == FieldType::Float || f->dataType() == FieldType::Numeric);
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
