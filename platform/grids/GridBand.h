#pragma once

#include <QString>

namespace plat {

// A band of a banded view: a caption drawn above the titles of the columns
// that stand under it.
struct GridBand {
    QString caption;
    bool visible = true;
};

} // namespace plat
