#pragma once

#include "DataAwareControl.h"
#include "windows/RadioGroup.h"

namespace plat {

class DataSource;
class Field;

// A radio group bound to one field: item i stands for values()[i] ("1",
// "2" or "S", "N"; compared as numbers when the field holds numbers). It
// shows the item of the current record's value (none for null or an
// unknown value) and a click writes the item's value at once, putting the
// dataset into edit. OnChange fires whenever the shown item changes, as
// the record or the field changes too; clicks are refused while it or its
// field is read-only.
class DBRadioGroup : public RadioGroup, public DataAwareControl {
    Q_OBJECT
public:
    DBRadioGroup(QWidget *parent, const QString &name, const QString &caption = {});
    ~DBRadioGroup() override;

    QStringList values() const { return m_values; }
    void setValues(const QStringList &values);
    // The value of the chosen item; empty when none.
    QString value() const;

    bool canEdit() const;

protected:
    bool mayChoose() const override;
    void userChose(int index) override;

private:
    void showField(Field *field);
    void writeField(Field &field);
    int indexOf(const Field &field) const;

    QStringList m_values;
};

} // namespace plat
