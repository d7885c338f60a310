#pragma once

#include <QIcon>

namespace plat {

// The small pictures of the toolbar and dialog buttons, drawn by us.
enum class Glyph {
    Exit,
    Ok,
    Cancel,
    Find,
    Details,
    Print,
    Preview,
    Chart,
    New,
    Edit,
    Delete,
    Filter,
    Save
};

QIcon glyph(Glyph which);

} // namespace plat
