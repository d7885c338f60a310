#pragma once

#include <QLibrary>
#include <QString>

typedef struct pg_conn PGconn;

// A plug-in library as the host sees it: loaded, its exports resolved
// before anything is called, LibExit called and the library unloaded at the
// end.
class PluginLibrary {
public:
    using LibExitFn = void (*)();

    // Throws HostError when the library cannot be loaded.
    explicit PluginLibrary(const QString &path);
    virtual ~PluginLibrary();
    PluginLibrary(const PluginLibrary &) = delete;
    PluginLibrary &operator=(const PluginLibrary &) = delete;

    // LibExit, then unload.
    void exit();

protected:
    // The export of that name; throws HostError when there is none.
    QFunctionPointer resolve(const char *name);
    // Resolves LibExit, after the library's other exports.
    void resolveLibExit() { m_libExit = reinterpret_cast<LibExitFn>(resolve("LibExit")); }

private:
    QLibrary m_library;
    LibExitFn m_libExit = nullptr;
    bool m_exited = false;
};

// The supply-purchasing plug-in: DBSync with the host's connection, then
// "Compra de Suprimentos" as often as the user opens it.
class CotaplugPlugin : public PluginLibrary {
public:
    using DBSyncFn = void (*)(void *, PGconn *, void *);
    using ExFn = void (*)(void *, bool);

    explicit CotaplugPlugin(const QString &path);

    void dbSync(PGconn *handle) { m_dbSync(nullptr, handle, nullptr); }
    void openPurchasing(bool modal) { m_ex(nullptr, modal); }

private:
    DBSyncFn m_dbSync = nullptr;
    ExFn m_ex = nullptr;
};

// The purchase-approval plug-in: DBSyncXE with the hand-over text (it opens
// a connection of its own), SetEmpresa when the user's company changes, and
// "Alçadas de Compras Suprimentos" as often as the user opens it.
class AlcaplugPlugin : public PluginLibrary {
public:
    using DBSyncXEFn = void (*)(void *, void *, const char *);
    using SetEmpresaFn = void (*)(double);
    using ExFn = void (*)(void *, bool);

    explicit AlcaplugPlugin(const QString &path);

    // The text goes as zero-terminated UTF-8.
    void dbSyncXE(const QString &handover);
    void setEmpresa(double company) { m_setEmpresa(company); }
    void openApprovals(bool modal) { m_ex(nullptr, modal); }

private:
    DBSyncXEFn m_dbSyncXE = nullptr;
    SetEmpresaFn m_setEmpresa = nullptr;
    ExFn m_ex = nullptr;
};
