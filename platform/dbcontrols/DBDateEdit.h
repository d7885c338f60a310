#pragma once

#include "DataAwareControl.h"
#include "windows/NotifyEvent.h"

#include <QDate>
#include <QLineEdit>

namespace plat {

class DataSource;
class Field;
class FieldDataLink;

// A date edit that may be empty: the masked text "dd/mm/yyyy", showing
// "  /  /    " when empty. Bound to a field it behaves as DBEdit (an empty
// edit writes null, a date field's time is dropped); without a data source
// it keeps its own date. A text that is no date is refused when the focus
// leaves: the error is reported and the focus stays; so is, bound, a date
// no record of the product holds (outside 01/01/1900 to 31/12/2099, a slip
// of the finger as 01/01/0001 or 31/12/9999), naming the edit's caption.
class DBDateEdit : public QLineEdit, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent = nullptr);
    DBDateEdit(DataSource *source, const QString &dataField, QWidget *parent = nullptr);
    ~DBDateEdit() override;

    // The date shown; a null QDate when empty or not a valid date.
    QDate date() const;
    // Shows date (a null QDate empties it); bound, also writes the field.
    void setDate(const QDate &date);
    // No digit typed.
    bool isEmpty() const;
    bool canEdit() const;

    NotifyEvent OnEnter;
    NotifyEvent OnExit;

    // The dates a bound edit writes.
    static QDate firstPlausibleDate() { return QDate(1900, 1, 1); }
    static QDate lastPlausibleDate() { return QDate(2099, 12, 31); }

    // Room for a whole date, "00/00/0000", in the edit's font.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showDate(const QDate &date);
    void userEdited();
    // The date typed; throws plat::Error when the text is no date.
    QDate typedDate() const;
};

} // namespace plat
