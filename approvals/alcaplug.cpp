// The exports the host calls, and the library's start and unload.
#include "LibraryXE.h"

#include <QCoreApplication>
#include <QString>

#define ALCAPLUG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The library starts on the host's first call rather than in an ELF
// constructor: a constructor of the library's own runs before the static
// objects of the units it links are initialized. Between loading and the
// first call the host can observe no difference.
void ensureStarted() {
    static bool started = false;
    if (!started) {
        started = true;
        alcaplug::LibInit();
    }
}

__attribute__((destructor)) void libraryUnloaded() {
    // Windows can only be destroyed while the host's application exists.
    if (QCoreApplication::instance())
        alcaplug::LibUnload();
}

} // namespace

ALCAPLUG_EXPORT void DBSyncXE(void *, void *, const char *handover) {
    ensureStarted();
    alcaplug::DBSyncXE(handover ? QString::fromUtf8(handover) : QString());
}

ALCAPLUG_EXPORT void SetEmpresa(double company) {
    ensureStarted();
    alcaplug::SetEmpresa(company);
}

ALCAPLUG_EXPORT void Ex_F_Alcadas_Compra(void *, bool modal) {
    ensureStarted();
    alcaplug::Ex_F_Alcadas_Compra(modal);
}

ALCAPLUG_EXPORT void LibExit(void) {
    ensureStarted();
    alcaplug::LibExit();
}
