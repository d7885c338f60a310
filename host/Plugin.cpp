/*
 * Loads a plug-in library with QLibrary and resolves its exports into typed function pointers. A
 * missing library or symbol throws HostError before anything is called. Each subclass resolves its
 * own exports first and LibExit last. exit calls LibExit and unloads; the destructor does this
 * only when exit was never called and LibExit was resolved.
 */
#include "Plugin.h"

#include "HostSession.h"

PluginLibrary::PluginLibrary(const QString &path) : m_library(path) {
    if (!m_library.load())
        throw HostError("Could not load the plug-in: " + m_library.errorString().toStdString());
}

PluginLibrary::~PluginLibrary() {
    // A constructor that threw before resolveLibExit leaves m_libExit null, so LibExit is not
    // called for that library.
    if (!m_exited && m_libExit)
        exit();
}

QFunctionPointer PluginLibrary::resolve(const char *name) {
    QFunctionPointer symbol = m_library.resolve(name);
    if (!symbol)
        throw HostError(std::string("The plug-in has no export ") + name);
    return symbol;
}

void PluginLibrary::exit() {
    // Set first, so that the destructor does not call LibExit again even if LibExit throws.
    m_exited = true;
    m_libExit();
    m_library.unload();
}

CotaplugPlugin::CotaplugPlugin(const QString &path) : PluginLibrary(path) {
    m_dbSync = reinterpret_cast<DBSyncFn>(resolve("DBSync"));
    m_ex = reinterpret_cast<ExFn>(resolve("Ex_F_CotacaoCompra"));
    resolveLibExit();
}

AlcaplugPlugin::AlcaplugPlugin(const QString &path) : PluginLibrary(path) {
    m_dbSyncXE = reinterpret_cast<DBSyncXEFn>(resolve("DBSyncXE"));
    m_setEmpresa = reinterpret_cast<SetEmpresaFn>(resolve("SetEmpresa"));
    m_ex = reinterpret_cast<ExFn>(resolve("Ex_F_Alcadas_Compra"));
    resolveLibExit();
}

void AlcaplugPlugin::dbSyncXE(const QString &handover) {
    const QByteArray text = handover.toUtf8();
    // text holds the UTF-8 bytes for the duration of the call; the first two arguments are passed
    // as null.
    m_dbSyncXE(nullptr, nullptr, text.constData());
}
