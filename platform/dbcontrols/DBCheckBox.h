#pragma once

#include "DataAwareControl.h"
#include "windows/NotifyEvent.h"

#include <QCheckBox>

namespace plat {

class DataSource;
class Field;
class FieldDataLink;

// A check box bound to one field: ticked when the field holds one of the
// checked values, and a click writes the first checked or unchecked value
// at once (a boolean field takes true and false). Values are texts such as
// "1"/"0" or "S"/"N"; several may be given separated by ';'. A null or
// unknown value shows unticked. Clicks are refused while it or its field
// is read-only.
class DBCheckBox : public QCheckBox, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    DBCheckBox(DataSource *source, const QString &dataField, QWidget *parent = nullptr);
    ~DBCheckBox() override;

    QString valueChecked() const { return m_checked; }
    void setValueChecked(const QString &value);
    QString valueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString &value);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool canEdit() const;

    NotifyEvent OnEnter;
    NotifyEvent OnExit;

protected:
    void nextCheckState() override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField(Field *field);
    void writeField(Field &field);

    QString m_checked = QStringLiteral("True");
    QString m_unchecked = QStringLiteral("False");
    bool m_readOnly = false;
};

} // namespace plat
