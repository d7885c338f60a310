/*
 * Finds the caption a user reads for a control. The accessible name comes first if it is set.
 * Otherwise it uses a label in the window whose buddy is the control, and failing that, the label
 * that the control's own layout puts before it. The label text loses its accelerator ampersands,
 * extra white space and trailing colons.
 */
#include "ControlCaption.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>

namespace plat {

namespace {

QString plainCaption(const QLabel *label) {
    if (!label)
        return {};
    QString text = label->text();
    // "&&" stays one ampersand; a single "&" only marks the accelerator.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    text = text.simplified();
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

// The label the control's own layout puts before it.
const QLabel *layoutLabel(const QWidget *control) {
    const QWidget *parent = control->parentWidget();
    if (!parent)
        return nullptr;
    const QList<QLayout *> layouts = parent->findChildren<QLayout *>();
    for (QLayout *layout : layouts) {
        // Only a layout that holds the control answers, and the first such layout decides even
        // when it finds no label.
        const int index = layout->indexOf(const_cast<QWidget *>(control));
        if (index < 0)
            continue;
        if (auto *form = qobject_cast<QFormLayout *>(layout))
            return qobject_cast<const QLabel *>(
                form->labelForField(const_cast<QWidget *>(control)));
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            // Only the cell directly to the left counts, so a control in column 0 gets no label
            // from the grid.
            QLayoutItem *before = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
            return before ? qobject_cast<const QLabel *>(before->widget()) : nullptr;
        }
        if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
            const bool row = box->direction() == QBoxLayout::LeftToRight ||
                             box->direction() == QBoxLayout::RightToLeft;
            // Spacers are skipped and the first item that is not a spacer decides; a vertical box
            // never yields a label.
            for (int i = index - 1; row && i >= 0; --i) {
                QLayoutItem *before = box->itemAt(i);
                if (before->spacerItem())
                    continue;
                return before->widget() ? qobject_cast<const QLabel *>(before->widget()) : nullptr;
            }
        }
        return nullptr;
    }
    return nullptr;
}

} // namespace

QString captionOf(const QWidget *control) {
    if (!control)
        return {};
    if (!control->accessibleName().trimmed().isEmpty())
        return control->accessibleName().simplified();
    const QList<QLabel *> labels = control->window()->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        if (label->buddy() == control)
            return plainCaption(label);
    return plainCaption(layoutLabel(control));
}

} // namespace plat
