#pragma once

#include <QString>

class QWidget;

namespace plat {

// The caption the user reads for a control: its accessible name, given
// where the label that names it stands apart (a title row shared by
// several columns of controls); else the text of the label that names it
// (its buddy label, the label of its form row, or the label just before it
// in its row), without the accelerator's "&" and a closing ":". Empty when
// nothing names it.
QString captionOf(const QWidget *control);

} // namespace plat
