#pragma once

#include "DataAwareControl.h"
#include "DataSource.h"
#include "windows/NotifyEvent.h"

#include <QComboBox>
#include <QPointer>
#include <QVariant>

namespace plat {

class DataSource;
class Field;
class FieldDataLink;

// A list of the rows of another data source (listSource): each row shows
// its listField values (several names separated by ';' are joined by
// " - ") and stands for its keyField value. The box shows the row whose
// key is the key value; choosing a row makes its key the key value and the
// list's current row. Bound to a field (dataSource, dataField), the key
// value is that field's value and choosing writes it at once; unbound, the
// box keeps its own key value. Choosing is refused while it or its field
// is read-only.
class DBLookupComboBox : public QComboBox, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);
    ~DBLookupComboBox() override;

    DataSource *listSource() const { return m_listSource; }
    void setListSource(DataSource *source);
    QString keyField() const { return m_keyField; }
    void setKeyField(const QString &name);
    QString listField() const { return m_listField; }
    void setListField(const QString &names);

    // Null when nothing is chosen.
    QVariant keyValue() const;
    // Shows the row of value and makes it the list's current row; bound,
    // also writes the field.
    void setKeyValue(const QVariant &value);
    // The text shown for the key value; empty when no row has it.
    QString text() const { return currentText(); }

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool canEdit() const;

    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    // After the list was closed (and a choice made in it was written),
    // before the box is left.
    NotifyEvent OnCloseUp;

    void showPopup() override;
    void hidePopup() override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void fillList();
    void showKey(const QVariant &value);
    void choose(int index);
    // Runs OnCloseUp once for the last close of the list.
    void closedUp();
    void locateListRow(const QVariant &value);
    int rowOfKey(const QVariant &value) const;

    QPointer<DataSource> m_listSource;
    QList<QMetaObject::Connection> m_listConnections;
    QString m_keyField;
    QString m_listField;
    QVariantList m_keys;
    QVariant m_keyValue;
    bool m_readOnly = false;
    bool m_filling = false;
    bool m_popupShown = false;
    bool m_closeUpPending = false;
};

} // namespace plat
