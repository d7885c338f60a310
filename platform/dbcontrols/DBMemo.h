#pragma once

#include "DataAwareControl.h"
#include "windows/NotifyEvent.h"

#include <QPlainTextEdit>

namespace plat {

class DataSource;
class Field;
class FieldDataLink;

// A multi-line text bound to one field, with the behaviour of DBEdit:
// shows the current record, typing puts the dataset into edit, the text
// reaches the field when the focus leaves (empty is null), and typing is
// refused while the field cannot be written. maxLength 0 is no limit.
class DBMemo : public QPlainTextEdit, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);
    DBMemo(DataSource *source, const QString &dataField, QWidget *parent = nullptr);
    ~DBMemo() override;

    bool canEdit() const;
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }

    NotifyEvent OnEnter;
    NotifyEvent OnExit;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showText(const QString &text);
    void userEdited();

    int m_maxLength = 0;
    bool m_showing = false;
};

} // namespace plat
