#pragma once

#include "NotifyEvent.h"

#include <QPushButton>

namespace plat {

// A push button of a dialog (OK, Cancel ...): takes the focus, caption with
// an access key, optional glyph. Enter never presses it on its own: what
// Enter does is the window's rule.
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(QWidget *parent, const QString &name, const QString &caption);

    NotifyEvent OnClick;

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
};

} // namespace plat
