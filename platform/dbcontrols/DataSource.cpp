/*
 * Sits between one Query and the FieldDataLinks registered with it: connectDataSet turns the
 * dataset's signals into the source's own, dropping them while disabled, and the links answer
 * those signals by showing their fields again. The source also registers with the dataset as its
 * FieldCaptions, answering through its links which caption a field is shown under.
 */
#include "DataSource.h"

#include "FieldDataLink.h"
#include "FieldText.h"

namespace plat {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::DataSource(Query *dataSet, QObject *parent) : QObject(parent) {
    setDataSet(dataSet);
}

// Unregisters its captions from the dataset before unbinding the links.
DataSource::~DataSource() {
    if (m_dataSet)
        m_dataSet->removeFieldCaptions(this);
    // Links outlive their source only as unbound links.
    const QList<FieldDataLink *> links = m_links;
    for (FieldDataLink *link : links)
        link->sourceDestroyed();
}

// Old connections and the caption registration go before the switch, new ones come after, and
// dataSetChanged is last so links reset against the new dataset.
void DataSource::setDataSet(Query *dataSet) {
    if (m_dataSet == dataSet)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_dataSet)
        m_dataSet->removeFieldCaptions(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->addFieldCaptions(this);
    connectDataSet();
    emit dataSetChanged();
}

QString DataSource::captionOf(const Field &field) const {
    for (const FieldDataLink *link : m_links) {
        if (link->field() != &field)
            continue;
        const QString caption = fieldtext::caption(link->m_control, &field);
        if (!caption.isEmpty())
            return caption;
    }
    return {};
}

void DataSource::connectDataSet() {
    Query *q = m_dataSet;
    if (!q)
        return;
    // Each connection is kept so setDataSet can disconnect exactly these when the dataset changes.
    auto relay = [this](auto signal, auto handler) {
        m_connections << connect(m_dataSet, signal, this, handler);
    };
    relay(&Query::destroyed, [this] { setDataSet(nullptr); });
    relay(&Query::stateChanged, [this](Query::State s) {
        if (m_enabled)
            emit stateChanged(s);
    });
    // A wholesale data change refreshes both the shown record and any lists built from the rows.
    relay(&Query::dataChanged, [this] {
        if (m_enabled) {
            emit recordChanged();
            emit rowsChanged();
        }
    });
    relay(&Query::currentChanged, [this] {
        if (m_enabled)
            emit recordChanged();
    });
    relay(&Query::recordChanged, [this](Field *field) {
        if (!m_enabled)
            return;
        if (field)
            emit fieldChanged(field);
        else
            emit recordChanged();
    });
    auto rows = [this] {
        if (m_enabled)
            emit rowsChanged();
    };
    relay(&Query::rowInserted, rows);
    relay(&Query::rowRemoved, rows);
    relay(&Query::rowUpdated, rows);
}

void DataSource::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit dataSetChanged();
}

Query::State DataSource::state() const {
    return m_dataSet && m_enabled ? m_dataSet->state() : Query::State::Inactive;
}

bool DataSource::isEditing() const {
    const Query::State s = state();
    return s == Query::State::Edit || s == Query::State::Insert;
}

// Edit or Insert state returns true untouched; otherwise only a browsing, writable dataset with
// autoEdit on is asked, and the answer is read back from the state afterwards.
bool DataSource::edit() {
    if (isEditing())
        return true;
    if (state() != Query::State::Browse || !m_autoEdit || m_dataSet->isReadOnly())
        return false;
    m_dataSet->edit();
    return isEditing();
}

// An Error thrown by one link stops the loop, leaving later links' changes pending.
void DataSource::updateRecord() {
    const QList<FieldDataLink *> links = m_links;
    for (FieldDataLink *link : links)
        link->updateRecord();
}

} // namespace plat
