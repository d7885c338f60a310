/*
 * Reads the local time through a replaceable clock and converts date-times to day numbers.
 */
#include "Clock.h"

namespace plat {

namespace {
std::function<QDateTime()> &clock() {
    static std::function<QDateTime()> instance;
    return instance;
}
} // namespace

QDateTime localNow() {
    // An empty replacement falls back to the real clock.
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void setLocalClock(std::function<QDateTime()> replacement) {
    clock() = std::move(replacement);
}

double toDayNumber(const QDateTime &value) {
    // Example: 31/12/1899 at 18:00 gives 1 + 0.75 = 1.75.
    static const QDate epoch(1899, 12, 30);
    const qint64 days = epoch.daysTo(value.date());
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    return double(days) + fraction;
}

} // namespace plat
