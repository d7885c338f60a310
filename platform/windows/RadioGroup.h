#pragma once

#include "NotifyEvent.h"

#include <QGroupBox>
#include <QStringList>

class QGridLayout;
class QRadioButton;

namespace plat {

// A captioned box of radio buttons laid out in columns, at most one of them
// chosen (itemIndex -1 for none). A click that chooses another item fires
// OnClick; every change of the chosen item, by the user or by the program,
// fires OnChange first. While read-only the user's clicks choose nothing.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(QWidget *parent, const QString &name, const QString &caption = {});

    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    QRadioButton *button(int index) const;

    int itemIndex() const { return m_index; }
    // Chooses an item (-1 for none) as the program does: OnChange, no OnClick.
    void setItemIndex(int index);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    NotifyEvent OnClick;
    NotifyEvent OnChange;

protected:
    // Whether the user may choose now; a descendant may refuse more.
    virtual bool mayChoose() const { return !m_readOnly; }
    // The user chose another item; the default takes it and fires the events.
    virtual void userChose(int index);
    // Shows an item as chosen, firing OnChange when it differs.
    void showIndex(int index);

private:
    friend class RadioItem;
    void rebuild();
    void buttonClicked(int index);

    QStringList m_items;
    QList<QRadioButton *> m_buttons;
    QGridLayout *m_layout;
    int m_columns = 1;
    int m_index = -1;
    bool m_readOnly = false;
};

} // namespace plat
