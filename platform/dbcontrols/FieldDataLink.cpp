/*
 * Carries the protocol of a data-aware control: it registers with a DataSource, shows the field
 * again through the control's showField on dataset, record or own-field changes, marks user edits
 * pending after putting the dataset into edit, and writes them through writeField when the focus
 * leaves or the source calls updateRecord. m_modified is the pending flag, and m_editing blocks
 * reset while the link itself starts an edit.
 */
#include "FieldDataLink.h"

#include "DataSource.h"
#include "FieldText.h"

#include "app/Application.h"
#include "data/InvalidValueError.h"
#include "lang/SessionLanguage.h"

#include <QFocusEvent>
#include <QWidget>

namespace plat {

// Parented to the control, so it is deleted with it.
FieldDataLink::FieldDataLink(QWidget *control) : QObject(control), m_control(control) {}

FieldDataLink::~FieldDataLink() {
    if (m_source)
        m_source->removeLink(this);
}

DataSource *FieldDataLink::dataSource() const {
    return m_source;
}

bool FieldDataLink::isBound() const {
    return m_source != nullptr;
}

// Drops the old source's connections and registration before binding the new one; reset then shows
// the field under the new source.
void FieldDataLink::setDataSource(DataSource *source) {
    if (m_source == source)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    connectSource();
    reset();
}

void FieldDataLink::setFieldName(const QString &name) {
    m_fieldName = name;
    reset();
}

void FieldDataLink::connectSource() {
    if (!m_source)
        return;
    m_source->addLink(this);
    m_connections << connect(m_source, &DataSource::dataSetChanged, this, [this] { reset(); });
    m_connections << connect(m_source, &DataSource::recordChanged, this, [this] { reset(); });
    m_connections << connect(m_source, &DataSource::fieldChanged, this,
                             [this](Field *f) { fieldChanged(f); });
    // A change of state alone (edit, post) leaves the values as they are.
}

// The source is going away, so its connections are only forgotten; reset then shows the field as
// unbound.
void FieldDataLink::sourceDestroyed() {
    m_connections.clear();
    m_source = nullptr;
    reset();
}

Query *FieldDataLink::dataSet() const {
    return m_source ? m_source->dataSet() : nullptr;
}

// Null when unbound, when the source is inactive (closed or disabled), when no name is set, or
// when the dataset lacks the field or gives it a negative index.
Field *FieldDataLink::field() const {
    if (!m_source || !m_source->isActive() || m_fieldName.isEmpty())
        return nullptr;
    Field *f = m_source->dataSet()->findField(m_fieldName);
    return f && f->index() >= 0 ? f : nullptr;
}

bool FieldDataLink::isEditing() const {
    return m_source && m_source->isEditing();
}

bool FieldDataLink::canModify() const {
    const Field *f = field();
    if (!f || f->isReadOnly() || m_source->dataSet()->isReadOnly())
        return false;
    return m_source->isEditing() || m_source->autoEdit();
}

bool FieldDataLink::edit() {
    if (!canModify())
        return false;
    if (isEditing())
        return true;
    // Editing an empty dataset inserts a record, which shows the new
    // record in every control but this one: it keeps what is typed.
    bool editing = false;
    // m_editing turns reset into a no-op for the signals the edit raises, and is cleared again
    // before any exception is rethrown.
    m_editing = true;
    try {
        editing = m_source->edit();
    } catch (...) {
        m_editing = false;
        throw;
    }
    m_editing = false;
    return editing;
}

// Nothing pending does nothing; a vanished field or a refused edit drops the change through reset.
// When the value is refused, m_modified stays set, so the next leave tries again.
void FieldDataLink::updateRecord() {
    if (!m_modified)
        return;
    Field *f = field();
    if (!f) {
        reset();
        return;
    }
    if (!edit()) {
        reset();
        return;
    }
    try {
        writeField(*f);
    } catch (const InvalidValueError &e) {
        // In the session's language, by the caption the user reads.
        throw Error(e.refusal(sessionLanguage(), fieldtext::caption(m_control, f)));
    }
    m_modified = false;
}

void FieldDataLink::reset() {
    if (m_editing)
        return;
    m_modified = false;
    if (showField)
        showField(field());
}

void FieldDataLink::fieldChanged(Field *changed) {
    Field *mine = field();
    if (mine && changed == mine)
        reset();
}

bool FieldDataLink::leave(const NotifyEvent &onExit) {
    if (!guarded(m_control, [this] { updateRecord(); })) {
        m_control->setFocus(Qt::OtherFocusReason);
        return false;
    }
    fireGuarded(onExit, m_control);
    return true;
}

void FieldDataLink::userChanged() {
    if (!isBound())
        return;
    bool editing = false;
    guarded(m_control, [&] { editing = edit(); });
    if (editing)
        setModified();
    else
        reset();
}

void FieldDataLink::entered(const QFocusEvent &event, const NotifyEvent &onEnter) {
    if (isEnterOrExit(event.reason()))
        fireGuarded(onEnter, m_control);
}

void FieldDataLink::exited(const QFocusEvent &event, const NotifyEvent &onExit) {
    if (!isEnterOrExit(event.reason()))
        return;
    if (isBound())
        leave(onExit);
    else
        fireGuarded(onExit, m_control);
}

// Switching windows (ActiveWindowFocusReason) or opening a popup neither fires onEnter nor writes
// the pending change.
bool FieldDataLink::isEnterOrExit(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace plat
