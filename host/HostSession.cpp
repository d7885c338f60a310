/*
 * Opens the host's PostgreSQL session through libpq and prepares it for the plug-ins. After
 * connecting, it enables the product role with a password read from settings, switches to
 * dorva_user, calls dorva.set_nls_parameters and sets the current company. exec runs each
 * statement with positional text parameters and turns any failed status into HostError.
 * writeHandover and handoverText then pass the stored options on, either as rows in
 * dorva.dorva_session or as NAME=VALUE text. The connection is closed by the destructor, or at
 * once when connecting fails.
 */
#include "HostSession.h"

#include "app/Settings.h"

#include <libpq-fe.h>

HostSession::HostSession(const HostOptions &options) : m_options(options) {
    // Before connecting, so that a missing setting leaves nothing open.
    const QByteArray rolePassword =
        plat::requiredSetting(QStringLiteral("DORVA_ROLE_PASSWORD")).toUtf8();
    const QByteArray server = options.server.toUtf8();
    const QByteArray user = options.user.toUtf8();
    const QByteArray password = options.password.toUtf8();
    const char *keywords[] = {"dbname", "user", "password", "fallback_application_name", nullptr};
    // An empty user or password is passed as null, so libpq ignores that keyword and falls back to
    // its own defaults instead of sending an empty value.
    const char *values[] = {server.constData(), user.isEmpty() ? nullptr : user.constData(),
                            password.isEmpty() ? nullptr : password.constData(), "suprimentos-host",
                            nullptr};
    // expand_dbname: SERVER NAME may be a connection string or "service=...".
    m_conn = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // The message is copied before PQfinish frees the connection that owns its text.
        const std::string message = PQerrorMessage(m_conn);
        PQfinish(m_conn);
        m_conn = nullptr;
        throw HostError("Could not connect to the database: " + message);
    }

    const char *roleValues[] = {rolePassword.constData()};
    // The role password goes as a bind parameter and never becomes part of the SQL text.
    exec("SELECT dorva.habilita_role($1)", 1, roleValues);
    exec("SET ROLE dorva_user");
    exec("SELECT dorva.set_nls_parameters()");
    setCompany(options.company);
}

void HostSession::setCompany(const QString &company) {
    const QByteArray value = company.toUtf8();
    const char *values[] = {value.constData()};
    exec("SELECT pkg_dorva.set_empresa($1)", 1, values);
    // The stored company changes only after the database accepted it, so later hand-over text and
    // rows match the session.
    m_options.company = company;
}

QString HostSession::handoverText() const {
    // Lines are separated by CR LF. With server s and company 1, the first line reads SERVER
    // NAME=s and the last DEFAULT COMPANY=1.
    return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=%4")
        .arg(m_options.server, m_options.user, m_options.password, m_options.company);
}

HostSession::~HostSession() {
    if (m_conn)
        PQfinish(m_conn);
}

void HostSession::exec(const char *sql, int count, const char *const *values) {
    // Parameters and results are in text format, and a null types array lets the server infer each
    // parameter's type.
    PGresult *result = PQexecParams(m_conn, sql, count, nullptr, values, nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    // The message is copied before PQclear frees the result. A null result gives PGRES_FATAL_ERROR
    // from PQresultStatus, so it throws as well.
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw HostError("Database session set-up failed: " + message);
}

void HostSession::writeHandover() {
    const struct {
        const char *name;
        QString value;
    } rows[] = {{"*BDE*LANGUAGE", m_options.language},
                {"*BDE*DEFAULT COMPANY", m_options.company},
                {"*BDE*SERVER NAME", m_options.server},
                {"*BDE*USER NAME", m_options.user},
                {"*BDE*PASSWORD", m_options.password}};
    // n_value numbers the rows in array order, 1 for LANGUAGE up to 5 for PASSWORD.
    int order = 0;
    for (const auto &row : rows) {
        const QByteArray value = row.value.toUtf8();
        // The order goes as text, like the other parameters, and the server converts it for
        // n_value.
        const QByteArray n = QByteArray::number(++order);
        const char *values[] = {row.name, value.constData(), n.constData()};
        exec("INSERT INTO dorva.dorva_session (name, c_value, n_value) VALUES ($1, $2, $3)", 3,
             values);
    }
}
