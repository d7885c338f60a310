/*
 * Beeps for refused input through a replaceable hook, and falls back to the system beep when no
 * hook is set.
 */
#include "Beep.h"

#include <QApplication>

namespace plat {

namespace {
// A function-local static, built on first use.
std::function<void()> &hook() {
    static std::function<void()> instance;
    return instance;
}
} // namespace

void beep() {
    if (hook())
        hook()();
    else
        QApplication::beep();
}

std::function<void()> setBeepHook(std::function<void()> newHook) {
    std::function<void()> previous = std::move(hook());
    hook() = std::move(newHook);
    return previous;
}

} // namespace plat
