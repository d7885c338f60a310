#include "NotifyEvent.h"

#include "app/Application.h"

namespace plat {

bool fireGuarded(const NotifyEvent &handler, QObject *sender) {
    if (!handler)
        return true;
    // A copy, so a handler that rebinds its own event keeps running.
    const NotifyEvent call = handler;
    return guarded(sender, [&] { call(sender); });
}

} // namespace plat
