/*
 * A dialog push button that is never the default and fires OnClick through fireGuarded on each
 * click.
 */
#include "Button.h"

namespace plat {

Button::Button(QWidget *parent, const QString &name, const QString &caption)
    : QPushButton(caption, parent) {
    setObjectName(name);
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { fireGuarded(OnClick, this); });
}

} // namespace plat
