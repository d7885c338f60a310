#pragma once

// Typing into a row of the sheet's comparison, as the tests of its row's
// post write it: "2:VALOR_UNITARIO=21.5;3:MARCA=SKF" puts the row in edit
// and sets participant 2's price and participant 3's brand (texts into
// text fields, numbers into the others).

#include "ComparisonStatement.h"
#include "data/Field.h"
#include "data/Query.h"

#include <QString>

namespace rowtyping {

inline void typeInto(plat::Query &row, const QString &edits) {
    row.edit();
    for (const QString &edit : edits.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = edit.indexOf(u':');
        const qsizetype equals = edit.indexOf(u'=');
        const int n = edit.left(colon).toInt();
        const QString stem = edit.mid(colon + 1, equals - colon - 1);
        const QString value = edit.mid(equals + 1);
        plat::Field &f = row.fieldByName(comparison::field(stem, n));
        if (f.dataType() == plat::FieldType::String)
            f.setValue(value);
        else
            f.setValue(value.toDouble());
    }
}

} // namespace rowtyping
