#pragma once

#include <QStringList>

class FieldSearchDialog;

namespace plat {
class ToolButton;
}

// The operator list of the generation-5 look-ups.
QStringList searchOperators5();

// Puts the "Localizar" button on the look-up's toolbar, renames the
// search menu item after it and keeps the button enabled only while there
// is a word to look for.
plat::ToolButton *createLocateButton(FieldSearchDialog &form);
