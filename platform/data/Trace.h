#pragma once

#include "BoundValue.h"
#include "PlanReuse.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace plat {

// One statement sent to a database, as the trace keeps it: the text as the
// program wrote it and each parameter's value as text ("NULL" for null,
// "***" for a secret).
struct TraceEntry {
    QString database;
    QString statement;
    QStringList paramNames;
    QStringList paramValues;
    bool ok = true;
    QString sqlState; // when the server refused the statement
    qint64 rowsAffected = 0;
    // The round trip the statement travelled in: statements sent together
    // share one.
    quint64 roundTrip = 0;
    // Whether it was kept prepared on the connection, and how.
    PlanReuse plan = PlanReuse::None;

    QString paramValue(const QString &name) const;
    // "statement [a='x', b=NULL]".
    QString toString() const;
};

// The statement trace. Off by default: nothing is kept and nothing is
// written anywhere unless it is enabled; a sink may write entries to a log.
class Trace {
public:
    using Sink = std::function<void(const TraceEntry &)>;

    static bool isEnabled();
    static void setEnabled(bool enabled);
    static QList<TraceEntry> entries();
    static QStringList statements();
    // How many round trips the kept entries took.
    static int roundTrips();
    static void clear();
    // How many entries are kept; older ones are dropped. Default 10000.
    static void setCapacity(int capacity);
    static void setSink(Sink sink);

    // The text a bound value shows in the trace.
    static QString displayValue(const BoundValue &value);

    // A new round trip's number, for the statements about to be sent.
    static quint64 nextRoundTrip();
    static void record(const QString &database, const QString &statement, const BoundValues &values,
                       bool ok, const QString &sqlState, qint64 rowsAffected, quint64 roundTrip,
                       PlanReuse plan = PlanReuse::None);
};

} // namespace plat
