#pragma once

#include <functional>

namespace plat {

// The workstation's beep, for refused input.
void beep();
// Replaces what beep() does (tests count beeps); returns the hook it
// replaced. An empty hook restores the system beep.
std::function<void()> setBeepHook(std::function<void()> hook);

} // namespace plat
