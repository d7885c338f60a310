#pragma once

#include "FieldType.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace plat {

// One parameter value as it travels to the server: the value (null =
// invalid QVariant), an explicit type or Unknown (sent untyped, so the
// server infers it), and whether the trace must hide it.
struct BoundValue {
    QString name;
    QVariant value;
    FieldType type = FieldType::Unknown;
    bool secret = false;
};

using BoundValues = std::vector<BoundValue>;

} // namespace plat
