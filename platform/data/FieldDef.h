#pragma once

#include "FieldType.h"

#include <QString>

namespace plat {

// A column of an in-memory dataset.
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
};

} // namespace plat
