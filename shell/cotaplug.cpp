// The exports the host calls, and the library's load and unload.
#include "Library.h"

#include <QCoreApplication>

#define COTAPLUG_EXPORT extern "C" __attribute__((visibility("default")))

COTAPLUG_EXPORT void DBSync(void *, PGconn *handle, void *) { cotaplug::DBSync(handle); }

COTAPLUG_EXPORT void Ex_F_CotacaoCompra(void *, bool modal) { cotaplug::Ex_F_CotacaoCompra(modal); }

COTAPLUG_EXPORT void LibExit(void) { cotaplug::LibExit(); }

namespace {

__attribute__((constructor)) void libraryLoaded() {
    // The host creates its application before loading a plug-in; without
    // one there is nothing the library could show.
    if (QCoreApplication::instance())
        cotaplug::LibInit();
}

__attribute__((destructor)) void libraryUnloaded() {
    // Windows can only be destroyed while the host's application exists.
    if (QCoreApplication::instance())
        cotaplug::LibUnload();
}

} // namespace
