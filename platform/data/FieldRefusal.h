#pragma once

#include "DatabaseError.h"

#include <functional>
#include <optional>

namespace plat {

class Field;
class Query;

// A value the server refused for one field of a dataset: a check of its
// column failed (23514), or its number has more digits than the column
// holds (22003). The user is told in the session's language, by the
// caption under which the window shows the field ("\"Unitário\" não pode
// ser negativo."), never by the constraint. message() is that refusal with
// the server's own text on the lines after it, for the technical copy (the
// error window shows the first line); userMessage() the refusal alone.
class FieldRefusal : public DatabaseError {
public:
    FieldRefusal(const DatabaseError &cause, const QString &refusal);
    const QString &refusal() const { return m_refusal; }
    QString userMessage() const override { return m_refusal; }

private:
    QString m_refusal;
};

// The error as the refusal of the field of the dataset it concerns, when
// it is one of the two and a grid or control of the window shows that
// field (Query::fieldCaption); nothing otherwise. A check names its
// constraint, whose columns the catalog knows (or PostgreSQL's own naming
// tells: "<table>_<column>_check"); the field is the one written to such a
// column (its declared source column, or a field of the column's name),
// the one holding a negative value first. An overflow names no column: the
// field is the one whose value has more whole digits than its column
// keeps. Only fields the filter takes are looked at (all without one).
std::optional<FieldRefusal> fieldRefusal(const DatabaseError &error, const Query &dataSet,
                                         const std::function<bool(const Field &)> &filter = {});

// Throws the error as fieldRefusal() words it, or as it is.
[[noreturn]] void throwFieldRefusal(const DatabaseError &error, const Query &dataSet,
                                    const std::function<bool(const Field &)> &filter = {});

} // namespace plat
