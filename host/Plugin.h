#pragma once

#include <QLibrary>
#include <QString>

typedef struct pg_conn PGconn;

// The supply-purchasing plug-in as the host sees it: a library and its three
// exports, resolved before anything is called.
class CotaplugPlugin {
public:
    using DBSyncFn = void (*)(void *, PGconn *, void *);
    using ExFn = void (*)(void *, bool);
    using LibExitFn = void (*)();

    // Throws HostError when the library or one of its exports is missing.
    explicit CotaplugPlugin(const QString &path);
    ~CotaplugPlugin();

    void dbSync(PGconn *handle) { m_dbSync(nullptr, handle, nullptr); }
    void openPurchasing(bool modal) { m_ex(nullptr, modal); }
    // LibExit, then unload.
    void exit();

private:
    QLibrary m_library;
    DBSyncFn m_dbSync = nullptr;
    ExFn m_ex = nullptr;
    LibExitFn m_libExit = nullptr;
    bool m_exited = false;
};
