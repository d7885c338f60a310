#pragma once

#include <QDateTime>
#include <functional>

namespace plat {

// The workstation's clock. Tests replace it to compare it with a fixed
// server clock; everything else reads the real time.
QDateTime localNow();
void setLocalClock(std::function<QDateTime()> clock);

// A date-time as a day number (days since 30/12/1899 plus the fraction of
// the day), the way the product's routines compare clocks.
double toDayNumber(const QDateTime &value);

} // namespace plat
