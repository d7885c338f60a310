// The exports the host calls, and the library's start and unload.
#include "Library.h"

#include <QCoreApplication>

#define COTAPLUG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The library starts on the host's first call rather than in an ELF
// constructor: a constructor of the library's own runs before the static
// objects of the units it links are initialized. Between loading and the
// first call the host can observe no difference.
void ensureStarted() {
    static bool started = false;
    if (!started) {
        started = true;
        cotaplug::LibInit();
    }
}

__attribute__((destructor)) void libraryUnloaded() {
    // Windows can only be destroyed while the host's application exists.
    if (QCoreApplication::instance())
        cotaplug::LibUnload();
}

} // namespace

COTAPLUG_EXPORT void DBSync(void *, PGconn *handle, void *) {
    ensureStarted();
    cotaplug::DBSync(handle);
}

COTAPLUG_EXPORT void Ex_F_CotacaoCompra(void *, bool modal) {
    ensureStarted();
    cotaplug::Ex_F_CotacaoCompra(modal);
}

COTAPLUG_EXPORT void LibExit(void) {
    ensureStarted();
    cotaplug::LibExit();
}
