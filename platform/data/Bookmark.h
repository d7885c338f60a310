#pragma once

#include <QtGlobal>

namespace plat {

// A place in a dataset. Within one opening it finds its row again whatever
// was inserted or deleted around it; after the dataset was reopened it
// stands for the same position, as long as there are that many rows.
struct Bookmark {
    quint64 generation = 0;
    int rowId = -1;
    int recNo = 0;

    bool isNull() const { return generation == 0; }
    friend bool operator==(const Bookmark &, const Bookmark &) = default;
};

} // namespace plat
