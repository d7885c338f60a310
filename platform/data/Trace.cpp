/*
 * Keeps a process-wide, capacity-bounded list of statement trace entries in one function-local
 * static state. record() fills it only while tracing is enabled. Each recorded entry goes to the
 * optional sink before it is kept, and parameter values are turned into display text at record
 * time by displayValue. Readers such as entries(), statements() and roundTrips() work on copies or
 * summaries of the kept list.
 */
#include "Trace.h"

#include "ValueText.h"

#include <QDateTime>
#include <QSet>

namespace plat {

namespace {

struct TraceState {
    bool enabled = false;
    int capacity = 10000;
    QList<TraceEntry> entries;
    Trace::Sink sink;
};

// A function-local static, so the state is built on first use, whichever caller comes first, and
// does not depend on static-initialization order.
TraceState &state() {
    static TraceState s;
    return s;
}

} // namespace

QString TraceEntry::paramValue(const QString &name) const {
    for (int i = 0; i < paramNames.size(); ++i) {
        if (paramNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return paramValues.value(i);
    }
    return {};
}

QString TraceEntry::toString() const {
    QString text = statement;
    if (!paramNames.isEmpty()) {
        QStringList pairs;
        for (int i = 0; i < paramNames.size(); ++i)
            pairs << paramNames.at(i) + u'=' + paramValues.value(i);
        text += QStringLiteral(" [") + pairs.join(QStringLiteral(", ")) + u']';
    }
    if (!ok)
        text += QStringLiteral(" -> error ") + sqlState;
    return text;
}

bool Trace::isEnabled() {
    return state().enabled;
}

void Trace::setEnabled(bool enabled) {
    state().enabled = enabled;
}

QList<TraceEntry> Trace::entries() {
    return state().entries;
}

QStringList Trace::statements() {
    QStringList out;
    for (const TraceEntry &entry : state().entries)
        out << entry.statement;
    return out;
}

// Counts distinct round-trip numbers: entries recorded with 7, 7 and 8 give 2.
int Trace::roundTrips() {
    QSet<quint64> trips;
    for (const TraceEntry &entry : state().entries)
        trips.insert(entry.roundTrip);
    return int(trips.size());
}

// Numbers start at 1, so the 0 that a default TraceEntry holds never matches an issued round trip.
quint64 Trace::nextRoundTrip() {
    static quint64 counter = 0;
    return ++counter;
}

void Trace::clear() {
    state().entries.clear();
}

// The capacity is at least 1. Shrinking drops the oldest entries first, so 5 entries under
// capacity 3 keep the last 3.
void Trace::setCapacity(int capacity) {
    state().capacity = qMax(1, capacity);
    while (state().entries.size() > state().capacity)
        state().entries.removeFirst();
}

void Trace::setSink(Sink sink) {
    state().sink = std::move(sink);
}

// A secret is masked before the null check, so a null secret still shows ***.
QString Trace::displayValue(const BoundValue &value) {
    if (value.secret)
        return QStringLiteral("***");
    if (valuetext::isNull(value.value))
        return QStringLiteral("NULL");
    switch (value.value.typeId()) {
    case QMetaType::QString:
        return u'\'' + value.value.toString() + u'\'';
    case QMetaType::QByteArray:
        return QStringLiteral("<%1 bytes>").arg(value.value.toByteArray().size());
    case QMetaType::QDate:
        return value.value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return valuetext::displayText(value.value);
    }
}

void Trace::record(const QString &database, const QString &statement, const BoundValues &values,
                   bool ok, const QString &sqlState, qint64 rowsAffected, quint64 roundTrip,
                   PlanReuse plan) {
    TraceState &s = state();
    if (!s.enabled)
        return;
    TraceEntry entry;
    entry.database = database;
    entry.statement = statement;
    entry.ok = ok;
    entry.sqlState = sqlState;
    entry.rowsAffected = rowsAffected;
    entry.roundTrip = roundTrip;
    entry.plan = plan;
    for (const BoundValue &value : values) {
        entry.paramNames << value.name;
        entry.paramValues << displayValue(value);
    }
    if (s.sink)
        s.sink(entry);
    // The sink sees the entry before it is moved into the list. At most one oldest entry is
    // dropped per call, which is enough since each call adds one.
    s.entries.append(std::move(entry));
    if (s.entries.size() > s.capacity)
        s.entries.removeFirst();
}

} // namespace plat
