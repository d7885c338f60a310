/*
 * Sets up and tears down a loaded cotaplug on a throwaway test database. The constructor exports
 * the role password, creates the database, connects the host session for the given user and calls
 * LibInit; the destructor runs LibExit and LibUnload before closing the connections and dropping
 * the database. Hand-over rows are inserted on the host connection before sync runs DBSync, and
 * the admin connection opens only on first request.
 */
#include "LibraryFixture.h"

#include "Library.h"
#include "TestDb.h"

#include <libpq-fe.h>

LibraryFixture::LibraryFixture(const QString &user) {
    qputenv("DORVA_ROLE_PASSWORD", testdb::setting(QStringLiteral("DORVA_ROLE_PASSWORD")).toUtf8());
    m_database = testdb::createDatabase(QStringLiteral("lib"));
    m_host = testdb::connect(m_database, user);
    cotaplug::LibInit();
}

LibraryFixture::~LibraryFixture() {
    cotaplug::LibExit();
    cotaplug::LibUnload();
    // The admin connection exists only if admin() was called, hence the check.
    if (m_admin)
        PQfinish(m_admin);
    PQfinish(m_host);
    testdb::dropDatabase(m_database);
}

void LibraryFixture::writeHandover(const QList<QPair<QString, QString>> &rows) {
    // Orders start at 1: the first row gets n_value 1, the second 2, following list order.
    int order = 0;
    for (const auto &row : rows)
        writeRow(row.first, row.second, ++order);
}

void LibraryFixture::writeRow(const QString &name, const QString &value, int order) {
    const QByteArray n = name.toUtf8();
    const QByteArray v = value.toUtf8();
    const QByteArray o = QByteArray::number(order);
    const char *values[] = {n.constData(), v.constData(), o.constData()};
    // All three values go as text parameters; n_value receives the decimal string of order.
    PGresult *r = PQexecParams(
        m_host, "INSERT INTO dorva.dorva_session (name, c_value, n_value) VALUES ($1, $2, $3)", 3,
        nullptr, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    // The result is cleared before a failed insert throws with the connection's error text.
    if (!ok)
        throw std::runtime_error(PQerrorMessage(m_host));
}

void LibraryFixture::sync() {
    cotaplug::DBSync(m_host);
}

PGconn *LibraryFixture::admin() {
    if (!m_admin)
        m_admin = testdb::connectAdmin(m_database);
    return m_admin;
}
