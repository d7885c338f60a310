#include "Plugin.h"

#include "HostSession.h"

CotaplugPlugin::CotaplugPlugin(const QString &path) : m_library(path) {
    if (!m_library.load())
        throw HostError("Could not load the plug-in: " + m_library.errorString().toStdString());
    auto resolve = [this](const char *name) {
        QFunctionPointer symbol = m_library.resolve(name);
        if (!symbol)
            throw HostError(std::string("The plug-in has no export ") + name);
        return symbol;
    };
    m_dbSync = reinterpret_cast<DBSyncFn>(resolve("DBSync"));
    m_ex = reinterpret_cast<ExFn>(resolve("Ex_F_CotacaoCompra"));
    m_libExit = reinterpret_cast<LibExitFn>(resolve("LibExit"));
}

CotaplugPlugin::~CotaplugPlugin() {
    if (!m_exited && m_libExit)
        exit();
}

void CotaplugPlugin::exit() {
    m_exited = true;
    m_libExit();
    m_library.unload();
}
