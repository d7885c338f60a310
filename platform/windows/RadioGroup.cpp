/*
 * Builds the group's radio buttons from the item list and keeps the chosen index itself instead of
 * relying on Qt's exclusivity. Each button is non-exclusive and will not toggle unless mayChoose
 * allows it. Each click goes to buttonClicked, which first puts the checks back to the stored
 * choice and then lets userChose take the new one. showIndex checks the buttons, stores m_index
 * and fires OnChange.
 */
#include "RadioGroup.h"

#include "app/Application.h"

#include <QGridLayout>
#include <QRadioButton>

namespace plat {

// A button of the group: it is chosen only when the group allows it.
class RadioItem : public QRadioButton {
public:
    RadioItem(const QString &caption, RadioGroup *group) : QRadioButton(caption), m_group(group) {}

protected:
    // A click toggles through nextCheckState, so skipping it leaves the button as it was while the
    // group refuses.
    void nextCheckState() override {
        if (m_group->mayChoose())
            QRadioButton::nextCheckState();
    }

private:
    RadioGroup *m_group;
};

RadioGroup::RadioGroup(QWidget *parent, const QString &name, const QString &caption)
    : QGroupBox(caption, parent), m_layout(new QGridLayout(this)) {
    setObjectName(name);
}

void RadioGroup::setItems(const QStringList &items) {
    m_items = items;
    rebuild();
}

void RadioGroup::setColumns(int columns) {
    m_columns = qMax(1, columns);
    rebuild();
}

QRadioButton *RadioGroup::button(int index) const {
    return m_buttons.value(index);
}

void RadioGroup::rebuild() {
    // Every rebuild deletes the old buttons, so pointers got from button() earlier do not outlive
    // it.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // Buttons fill each column top to bottom: 5 items in 2 columns give 3 rows, so items 0 to 2 go
    // in column 0 and items 3 and 4 in column 1.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new RadioItem(m_items[i], this);
        b->setObjectName(objectName() + QStringLiteral("_") + QString::number(i));
        // Exclusivity is off so that checking and unchecking stay under the group's control.
        b->setAutoExclusive(false);
        m_layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        connect(b, &QAbstractButton::clicked, this,
                [this, i] { guarded(this, [&] { buttonClicked(i); }); });
        m_buttons << b;
    }
    const int keep = m_index < m_items.size() ? m_index : -1;
    // The marker -2 lets showIndex store the kept index without firing OnChange for a rebuild. A
    // chosen index of 3 with only 2 new items falls back to -1.
    m_index = -2;
    showIndex(keep);
}

void RadioGroup::buttonClicked(int index) {
    // The click toggled the button (or the group refused it): show the
    // choice as it stands, then take the new one.
    const int before = m_index;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == before);
    // Clicking the already chosen item, or clicking while refused, leaves the choice as it was.
    if (index != before && mayChoose())
        userChose(index);
}

void RadioGroup::userChose(int index) {
    // OnChange fires inside showIndex, before OnClick.
    showIndex(index);
    fireGuarded(OnClick, this);
}

void RadioGroup::setItemIndex(int index) {
    showIndex(index);
}

void RadioGroup::showIndex(int index) {
    // Any out-of-range index, such as 7 of 3 items or -5, means no choice.
    if (index < -1 || index >= m_items.size())
        index = -1;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == index);
    if (index == m_index)
        return;
    const bool first = m_index == -2;
    m_index = index;
    if (!first)
        fireGuarded(OnChange, this);
}

} // namespace plat
