#pragma once

#include "windows/NotifyEvent.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QFocusEvent;
class QWidget;

namespace plat {

class DataSource;
class Field;
class Query;

// What a data-aware control shares: its binding to (data source, field
// name), whether it may write, the user's pending change and the write of
// that change into the field. The control supplies how to show the field
// (showField) and how to write its own value into it (writeField).
class FieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit FieldDataLink(QWidget *control);
    ~FieldDataLink() override;

    DataSource *dataSource() const;
    void setDataSource(DataSource *source);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);

    // Without a data source the control works as its plain kind.
    bool isBound() const;
    Query *dataSet() const;
    // The bound field while its dataset is open and has it; else nullptr.
    Field *field() const;
    bool isActive() const { return field() != nullptr; }
    bool isEditing() const;
    // The field may be written now or after an automatic edit.
    bool canModify() const;

    // Puts the dataset into edit for a change the user is making; false
    // when it cannot be edited. The control keeps its display meanwhile.
    bool edit();
    // The user changed the control's value and it is not written yet.
    bool isModified() const { return m_modified; }
    void setModified() { m_modified = true; }
    // Writes a pending change (edit state first); throws what the field
    // throws (a text that is no valid number or date, ...).
    void updateRecord();
    // Shows the field anew, dropping a pending change.
    void reset();

    // The focus left the control: writes the pending change, then runs
    // onExit. A change the field refuses is reported and the focus goes
    // back to the control, without onExit. False when it was refused.
    bool leave(const NotifyEvent &onExit);

    // The protocol every data-aware control follows, in one place.
    // The user typed into a bound control: puts the dataset into edit and
    // marks the change pending, or, when it cannot be edited, shows the
    // field again over what was typed.
    void userChanged();
    // The focus came in: onEnter, when that counts as entering.
    void entered(const QFocusEvent &event, const NotifyEvent &onEnter);
    // The focus went out, counting as leaving: a bound control writes its
    // pending change first (leave), an unbound one only runs onExit.
    void exited(const QFocusEvent &event, const NotifyEvent &onExit);

    // How the control shows the current field (nullptr: nothing to show).
    std::function<void(Field *field)> showField;
    // How the control writes its value into the field.
    std::function<void(Field &field)> writeField;

    // Focus changes that count as entering or leaving a control: a popup
    // menu or another window taking the focus does not.
    static bool isEnterOrExit(Qt::FocusReason reason);

private:
    friend class DataSource;
    void sourceDestroyed();
    void connectSource();
    void fieldChanged(Field *field);

    QWidget *m_control;
    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QString m_fieldName;
    bool m_modified = false;
    bool m_editing = false;
};

} // namespace plat
