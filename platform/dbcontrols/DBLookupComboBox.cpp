/*
 * Fills a combo box from the rows of a list data source and keeps a parallel list of their keys,
 * so item i stands for list row i. The key shown comes from the bound field or, unbound, from
 * m_keyValue; showKey selects the item whose key has the same display text. A choice goes through
 * choose, which writes the key, moves the list's current row and then announces the popup's close.
 * The items are refilled when the list source's rows or dataset change.
 */
#include "DBLookupComboBox.h"

#include "DataSource.h"
#include "FieldDataLink.h"

#include "app/Application.h"
#include "data/Field.h"
#include "data/ValueText.h"
#include "format/DisplayFormat.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>

namespace plat {

namespace {

// Keys compare by display text, so 5 and "5" match; a null on either side matches nothing, so a
// null key selects no item.
bool sameKey(const QVariant &a, const QVariant &b) {
    if (valuetext::isNull(a) || valuetext::isNull(b))
        return false;
    return valuetext::displayText(a) == valuetext::displayText(b);
}

} // namespace

DBLookupComboBox::DBLookupComboBox(QWidget *parent) : QComboBox(parent), DataAwareControl(this) {
    m_link->showField = [this](Field *f) {
        if (m_link->isBound())
            showKey(f ? f->value() : QVariant());
    };
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
}

DBLookupComboBox::~DBLookupComboBox() = default;

void DBLookupComboBox::setListSource(DataSource *source) {
    // Connections to the former source are dropped so its signals no longer refill this box.
    for (const QMetaObject::Connection &c : std::as_const(m_listConnections))
        disconnect(c);
    m_listConnections.clear();
    m_listSource = source;
    if (source) {
        auto refill = [this] { fillList(); };
        m_listConnections << connect(source, &DataSource::rowsChanged, this, refill);
        m_listConnections << connect(source, &DataSource::dataSetChanged, this, refill);
        m_listConnections << connect(source, &QObject::destroyed, this, refill);
    }
    fillList();
}

void DBLookupComboBox::setKeyField(const QString &name) {
    m_keyField = name;
    fillList();
}

void DBLookupComboBox::setListField(const QString &names) {
    m_listField = names;
    fillList();
}

void DBLookupComboBox::fillList() {
    // showKey does nothing while m_filling is set; the key is selected once, after the last item
    // is added.
    m_filling = true;
    clear();
    m_keys.clear();
    Query *list = m_listSource && m_listSource->isActive() ? m_listSource->dataSet() : nullptr;
    const Field *key = list ? list->findField(m_keyField) : nullptr;
    // There are no items without an active list source and a key field, found by name, whose index
    // is 0 or more, as valueAt needs.
    if (key && key->index() >= 0) {
        QList<int> shown;
        for (const QString &name : m_listField.split(u';', Qt::SkipEmptyParts)) {
            if (const Field *f = list->findField(name.trimmed()))
                shown << f->index();
        }
        // When no listField name is found, each row shows its key.
        if (shown.isEmpty())
            shown << key->index();
        for (int row = 0; row < list->recordCount(); ++row) {
            QStringList texts;
            for (int column : std::as_const(shown))
                texts << DisplayFormat::displayText(list->valueAt(row, column));
            // For listField "Code;Name", a row shows, for example, "12 - Tool"; its key goes to
            // the same position in m_keys.
            addItem(texts.join(QStringLiteral(" - ")));
            m_keys << list->valueAt(row, key->index());
        }
    }
    m_filling = false;
    showKey(keyValue());
}

int DBLookupComboBox::rowOfKey(const QVariant &value) const {
    for (int row = 0; row < m_keys.size(); ++row) {
        if (sameKey(m_keys.at(row), value))
            return row;
    }
    return -1;
}

QVariant DBLookupComboBox::keyValue() const {
    if (!m_link->isBound())
        return m_keyValue;
    const Field *f = m_link->field();
    return f ? f->value() : QVariant();
}

void DBLookupComboBox::showKey(const QVariant &value) {
    if (!m_filling)
        setCurrentIndex(rowOfKey(value));
}

void DBLookupComboBox::setKeyValue(const QVariant &value) {
    if (m_link->isBound()) {
        if (!m_link->edit())
            return;
        // Each call installs a writeField that stores this value, since the constructor sets none
        // for this box.
        m_link->writeField = [value](Field &f) { f.setValue(value); };
        m_link->setModified();
        m_link->updateRecord();
    } else {
        m_keyValue = value;
    }
    showKey(keyValue());
    locateListRow(value);
}

void DBLookupComboBox::locateListRow(const QVariant &value) {
    Query *list = m_listSource && m_listSource->isActive() ? m_listSource->dataSet() : nullptr;
    const int row = rowOfKey(value);
    // The list's row moves only when the key is in it, the list is not being edited and the row
    // differs.
    if (!list || row < 0 || list->isEditing() || list->currentIndex() == row)
        return;
    // setRecNo is given the row plus one: item 0 is record 1.
    list->setRecNo(row + 1);
}

bool DBLookupComboBox::canEdit() const {
    return !m_readOnly && (!m_link->isBound() || m_link->canModify());
}

void DBLookupComboBox::choose(int index) {
    if (index < 0 || index >= m_keys.size())
        return;
    const QVariant key = m_keys.at(index);
    // A read-only box or a refused write calls reset on the link instead of keeping the chosen
    // item.
    if (!canEdit() || !guarded(this, [&] { setKeyValue(key); }))
        m_link->reset();
    // The box shows the key value, whatever was refused.
    showKey(keyValue());
    // The list closed for this choice: announce it now that it is written.
    closedUp();
}

void DBLookupComboBox::closedUp() {
    if (!m_closeUpPending)
        return;
    m_closeUpPending = false;
    fireGuarded(OnCloseUp, this);
}

void DBLookupComboBox::showPopup() {
    if (!canEdit())
        return;
    m_popupShown = true;
    QComboBox::showPopup();
}

void DBLookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    // Only a close that follows this box's showPopup is announced.
    if (!m_popupShown)
        return;
    m_popupShown = false;
    // The list closes before the choice made in it is written (Qt chooses
    // after closing): the close is announced with the choice, or, when the
    // list closed without one, as soon as control returns to the event loop,
    // and in any case before the box is left. So it never comes after what
    // the user does next (a click on a row that a reopen would undo).
    m_closeUpPending = true;
    // Queued, the call runs after the activated signal has been handled; if choose already
    // announced the close, closedUp finds nothing pending.
    QMetaObject::invokeMethod(
        this, [this] { closedUp(); }, Qt::QueuedConnection);
}

void DBLookupComboBox::focusInEvent(QFocusEvent *event) {
    QComboBox::focusInEvent(event);
    m_link->entered(*event, OnEnter);
}

void DBLookupComboBox::focusOutEvent(QFocusEvent *event) {
    QComboBox::focusOutEvent(event);
    // The focus going into the box's own list does not leave the box.
    if (m_popupShown || !FieldDataLink::isEnterOrExit(event->reason()))
        return;
    // A close still queued is announced before OnExit.
    closedUp();
    fireGuarded(OnExit, this);
}

void DBLookupComboBox::keyPressEvent(QKeyEvent *event) {
    // While read-only, every key but Tab and Backtab is dropped, so the focus can still move on.
    if (!canEdit() && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DBLookupComboBox::wheelEvent(QWheelEvent *event) {
    // While read-only, the wheel cannot step to another item.
    if (!canEdit()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace plat
