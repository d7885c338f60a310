#pragma once

#include "DataAwareControl.h"
#include "windows/Form.h"
#include "windows/NotifyEvent.h"

#include <QLineEdit>

namespace plat {

class DataSource;
class Field;
class FieldDataLink;

// A line edit bound to one field of a data source: shows the current
// record's value, puts the dataset into edit when the user types and
// writes the text into the field when the focus leaves (an empty text is
// null). Typing is refused while the field cannot be written (dataset
// closed or read-only, read-only field, no edit allowed); readOnly stays
// the edit's own property. Without a data source it is a plain edit.
class DBEdit : public QLineEdit, public DataAwareControl {
    Q_OBJECT
public:
    enum class CharCase { Normal, Upper, Lower };
    Q_ENUM(CharCase)

    explicit DBEdit(QWidget *parent = nullptr);
    DBEdit(DataSource *source, const QString &dataField, QWidget *parent = nullptr);
    ~DBEdit() override;

    // The user may type now: neither the edit nor its field is read-only.
    bool canEdit() const;

    // A number field shown by a display format (",0.00" shows "1.234,50");
    // empty, as every control shows numbers. The text shown reads back as
    // the same number.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);

    // Typed letters become upper or lower case.
    CharCase charCase() const { return m_charCase; }
    void setCharCase(CharCase charCase) { m_charCase = charCase; }

    NotifyEvent OnEnter;
    // After the typed text reached the field.
    NotifyEvent OnExit;
    // Seen before the edit; returns true when it consumed the key.
    KeyPressEvent OnKeyDown;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showField(Field *field);
    void userEdited();
    QString cased(const QString &text) const;

    CharCase m_charCase = CharCase::Normal;
    QString m_displayFormat;
};

} // namespace plat
