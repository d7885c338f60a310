/*
 * Switches a form's controls to read-only and back. take stores the show handler and each chosen
 * control's state in the array and switches those controls off. giveBack restores them from the
 * entries take filled, using the class name in each entry to pick the setter.
 */
#include "SavedObjects.h"

#include "grids/DBGrid.h"
#include "windows/Form.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <typeinfo>

namespace SavedObjectsView {

namespace {
const QString SpeedButton = QStringLiteral("TSpeedButton");
const QString MenuItemClass = QStringLiteral("TMenuItem");
const QString DBGridClass = QStringLiteral("TDBGrid");

// By the exact class, as derived classes are left alone.
QString savedClassOf(const QObject *object) {
    // typeid of the dereferenced object gives its dynamic type, so a subclass never matches these.
    const std::type_info &type = typeid(*object);
    if (type == typeid(plat::ToolButton) && object->objectName() != u"B_Sair")
        return SpeedButton;
    if (type == typeid(plat::MenuItem) && object->objectName() != u"Sair1")
        return MenuItemClass;
    if (type == typeid(plat::DBGrid))
        return DBGridClass;
    return {};
}
} // namespace

int take(plat::Form &form, TSavedObjects &saved) {
    // Entry 0 always holds the show handler, which is cleared on the form while the view lasts.
    saved[0] = TSavedObject{};
    saved[0].OnShow = form.OnShow;
    form.OnShow = nullptr;
    int count = 1;
    const QList<QObject *> components = form.findChildren<QObject *>();
    for (QObject *component : components) {
        // A full table stops the scan, so the count never exceeds the array size and nothing is
        // switched off without an entry.
        if (count >= int(saved.size()))
            break;
        const QString savedClass = savedClassOf(component);
        if (savedClass.isEmpty())
            continue;
        TSavedObject &entry = saved[count++];
        entry = TSavedObject{};
        entry.SavedObject = component;
        entry.SavedClass = savedClass;
        if (auto *grid = qobject_cast<plat::DBGrid *>(component)) {
            entry.ReadOnly = grid->isReadOnly();
            grid->setReadOnly(true);
        } else if (auto *item = qobject_cast<plat::MenuItem *>(component)) {
            entry.Enabled = item->isEnabled();
            item->setEnabled(false);
        } else if (auto *button = qobject_cast<plat::ToolButton *>(component)) {
            entry.Enabled = button->isEnabled();
            button->setEnabled(false);
        }
    }
    return count;
}

int giveBack(plat::Form &form, TSavedObjects &saved, int count) {
    for (int i = 0; i < count && i < int(saved.size()); ++i) {
        TSavedObject &entry = saved[i];
        if (i == 0) {
            form.OnShow = entry.OnShow;
            continue;
        }
        QObject *component = entry.SavedObject;
        // The QPointer becomes null when a control was deleted after take, and that entry is
        // skipped.
        if (!component)
            continue;
        // The class recorded by take selects the cast, so the type is not checked again.
        if (entry.SavedClass == DBGridClass)
            static_cast<plat::DBGrid *>(component)->setReadOnly(entry.ReadOnly);
        else if (entry.SavedClass == MenuItemClass)
            static_cast<plat::MenuItem *>(component)->setEnabled(entry.Enabled);
        else if (entry.SavedClass == SpeedButton)
            static_cast<plat::ToolButton *>(component)->setEnabled(entry.Enabled);
    }
    return 0;
}

} // namespace SavedObjectsView
