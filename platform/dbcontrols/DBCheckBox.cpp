/*
 * Ties a check box to a field through the link: the link calls showField to tick the box from the
 * field and writeField to store its state. A click goes through nextCheckState, which puts the
 * dataset into edit, flips the box, marks the link modified and writes the record at once. The
 * checked and unchecked values are ';'-separated lists: any entry matches when shown, and only the
 * first is written.
 */
#include "DBCheckBox.h"

#include "DataSource.h"
#include "FieldDataLink.h"

#include "app/Application.h"
#include "data/Field.h"

#include <QFocusEvent>

namespace plat {

namespace {

// Compares text with each ';'-separated entry, ignoring case: "S;Y" matches "y".
bool matches(const QString &values, const QString &text) {
    const QStringList list = values.split(u';');
    for (const QString &value : list) {
        if (value.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The entry before the first ';': "S;Y" gives "S"; without a ';', the whole text.
QString firstOf(const QString &values) {
    return values.section(u';', 0, 0);
}

} // namespace

DBCheckBox::DBCheckBox(QWidget *parent) : QCheckBox(parent), DataAwareControl(this) {
    m_link->showField = [this](Field *f) { showField(f); };
    m_link->writeField = [this](Field &f) { writeField(f); };
}

DBCheckBox::DBCheckBox(DataSource *source, const QString &dataField, QWidget *parent)
    : DBCheckBox(parent) {
    setDataField(dataField);
    setDataSource(source);
}

DBCheckBox::~DBCheckBox() = default;

void DBCheckBox::setValueChecked(const QString &value) {
    m_checked = value;
    m_link->reset();
}

void DBCheckBox::setValueUnchecked(const QString &value) {
    m_unchecked = value;
    m_link->reset();
}

bool DBCheckBox::canEdit() const {
    return !m_readOnly && (!m_link->isBound() || m_link->canModify());
}

void DBCheckBox::showField(Field *f) {
    if (!m_link->isBound())
        return;
    // No field or a null value leaves the box unticked; a boolean field is read as a boolean, any
    // other type by its text.
    bool ticked = false;
    if (f && !f->isNull()) {
        if (f->dataType() == FieldType::Boolean)
            ticked = f->asBoolean();
        else
            ticked = matches(m_checked, f->asString());
    }
    setChecked(ticked);
}

void DBCheckBox::writeField(Field &f) {
    if (f.dataType() == FieldType::Boolean)
        f.setAsBoolean(isChecked());
    else
        f.setAsString(firstOf(isChecked() ? m_checked : m_unchecked));
}

void DBCheckBox::nextCheckState() {
    if (!canEdit())
        return;
    if (!m_link->isBound()) {
        QCheckBox::nextCheckState();
        return;
    }
    // If the dataset refuses to go into edit, the box is not flipped.
    guarded(this, [this] {
        if (!m_link->edit())
            return;
        QCheckBox::nextCheckState();
        m_link->setModified();
        m_link->updateRecord();
    });
    // A refused write shows the field's value again.
    if (m_link->isModified())
        m_link->reset();
}

void DBCheckBox::focusInEvent(QFocusEvent *event) {
    QCheckBox::focusInEvent(event);
    m_link->entered(*event, OnEnter);
}

void DBCheckBox::focusOutEvent(QFocusEvent *event) {
    QCheckBox::focusOutEvent(event);
    // Its change is written at once: nothing is pending when it leaves.
    m_link->exited(*event, OnExit);
}

} // namespace plat
