/*
 * Radio group bound to one field: m_values maps each item to a field value, the link's showField
 * picks the item matching the record through indexOf, and a click in userChose writes the chosen
 * value into the field at once instead of waiting for the focus to leave.
 */
#include "DBRadioGroup.h"

#include "DataSource.h"
#include "FieldDataLink.h"

#include "app/Application.h"
#include "data/Field.h"

namespace plat {

DBRadioGroup::DBRadioGroup(QWidget *parent, const QString &name, const QString &caption)
    : RadioGroup(parent, name, caption), DataAwareControl(this) {
    m_link->showField = [this](Field *f) { showField(f); };
    m_link->writeField = [this](Field &f) { writeField(f); };
}

DBRadioGroup::~DBRadioGroup() = default;

void DBRadioGroup::setValues(const QStringList &values) {
    m_values = values;
    m_link->reset();
}

QString DBRadioGroup::value() const {
    return m_values.value(itemIndex());
}

bool DBRadioGroup::canEdit() const {
    return !isReadOnly() && (!m_link->isBound() || m_link->canModify());
}

bool DBRadioGroup::mayChoose() const {
    return canEdit();
}

// Null matches no item; in a numeric field an item that parses as a number is compared by value,
// so 2 matches "2" or "2.0", while other items compare as case-insensitive text, so "s" matches
// "S".
int DBRadioGroup::indexOf(const Field &f) const {
    if (f.isNull())
        return -1;
    const bool numeric = f.dataType() == FieldType::Integer ||
                         f.dataType() == FieldType::LargeInt || f.dataType() == FieldType::Float ||
                         f.dataType() == FieldType::Numeric;
    for (int i = 0; i < m_values.size(); ++i) {
        bool ok = false;
        const double number = m_values[i].toDouble(&ok);
        if (numeric && ok ? f.asFloat() == number
                          : f.asString().compare(m_values[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DBRadioGroup::showField(Field *f) {
    if (!m_link->isBound())
        return;
    showIndex(f ? indexOf(*f) : -1);
}

void DBRadioGroup::writeField(Field &f) {
    if (itemIndex() < 0 || itemIndex() >= m_values.size())
        f.clear();
    else
        f.setAsString(m_values[itemIndex()]);
}

// Unbound, the plain group's behaviour applies; bound, a refused edit leaves the click without
// effect, and an empty or missing item value writes null.
void DBRadioGroup::userChose(int index) {
    if (!m_link->isBound()) {
        RadioGroup::userChose(index);
        return;
    }
    if (!m_link->edit())
        return;
    // The field's change shows the item (and fires OnChange); then the click.
    const QString chosen = m_values.value(index);
    Field *f = m_link->field();
    if (!f)
        return;
    if (chosen.isEmpty())
        f->clear();
    else
        f->setAsString(chosen);
    showIndex(index);
    fireGuarded(OnClick, this);
}

} // namespace plat
