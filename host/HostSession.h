#pragma once

#include <QString>
#include <stdexcept>

typedef struct pg_conn PGconn;

struct HostOptions {
    QString server; // libpq service name or connection string
    QString user;
    QString password; // never printed
    QString language = QStringLiteral("1");
    QString company = QStringLiteral("1");
};

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The host's own database session: connected under the user's account with
// the product's role, language settings and current company, as the
// plug-ins expect to find it.
class HostSession {
public:
    explicit HostSession(const HostOptions &options);
    ~HostSession();
    HostSession(const HostSession &) = delete;
    HostSession &operator=(const HostSession &) = delete;

    PGconn *handle() const { return m_conn; }

    // Writes the hand-over rows the supply-purchasing plug-in reads.
    void writeHandover();
    // The hand-over text the approval plug-in connects with: NAME=VALUE
    // lines (it holds the password: passed on, never shown).
    QString handoverText() const;
    // Makes company the session's current company.
    void setCompany(const QString &company);

private:
    void exec(const char *sql, int count = 0, const char *const *values = nullptr);

    HostOptions m_options;
    PGconn *m_conn = nullptr;
};
