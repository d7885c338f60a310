#pragma once

#include <functional>

class QObject;

namespace plat {

// An assignable event handler that receives the object that fired it
// (a click, a show, a range error ...). Screens may keep a handler aside
// and bind another in its place, so handlers are values, not overrides.
using NotifyEvent = std::function<void(QObject *sender)>;

// Runs handler (when one is bound) through the application's exception
// guard; returns false when it threw.
bool fireGuarded(const NotifyEvent &handler, QObject *sender);

} // namespace plat
