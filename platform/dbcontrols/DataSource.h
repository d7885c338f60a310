#pragma once

#include "data/Query.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace plat {

class FieldDataLink;

// Links a dataset to the controls and grids that show it: relays the
// dataset's scrolling, state, field and data changes, and lets typing in a
// control put the dataset into edit (autoEdit). A disabled source shows its
// controls as if the dataset were closed. It tells the dataset the caption
// under which each of its controls shows a field (FieldCaptions).
class DataSource : public QObject, public FieldCaptions {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(Query *dataSet, QObject *parent = nullptr);
    ~DataSource() override;

    Query *dataSet() const { return m_dataSet; }
    void setDataSet(Query *dataSet);

    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Inactive while there is no dataset or the source is disabled.
    Query::State state() const;
    bool isActive() const { return state() != Query::State::Inactive; }
    bool isEditing() const;
    // Puts the dataset into edit when it is browsing and autoEdit allows it;
    // true when it is in edit or insert state afterwards.
    bool edit();

    // Every linked control writes the text the user typed and has not yet
    // written (as before a post with the focus still in a control).
    void updateRecord();

    // The caption of the first control bound to the field that has one
    // (fieldtext::caption).
    QString captionOf(const Field &field) const override;

signals:
    // Another dataset, or the source was enabled or disabled.
    void dataSetChanged();
    void stateChanged(plat::Query::State state);
    // The rows were replaced or another row became current: show it anew.
    void recordChanged();
    // One field of the current record changed (nullptr: all of them).
    void fieldChanged(plat::Field *field);
    // Rows were added, removed or rewritten (lists built from the rows).
    void rowsChanged();

private:
    friend class FieldDataLink;
    void addLink(FieldDataLink *link) { m_links.append(link); }
    void removeLink(FieldDataLink *link) { m_links.removeAll(link); }
    void connectDataSet();

    QPointer<Query> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
    QList<FieldDataLink *> m_links;
    bool m_autoEdit = true;
    bool m_enabled = true;
};

} // namespace plat
