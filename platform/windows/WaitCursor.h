#pragma once

namespace plat {

// The hourglass for as long as the guard lives; restored on every way out,
// exceptions included. Guards nest.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace plat
