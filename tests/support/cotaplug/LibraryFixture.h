#pragma once

#include <QString>
#include <QStringList>

typedef struct pg_conn PGconn;

// A loaded cotaplug on a fresh test database: the library started, and the
// host's connection (a product session of the given user) handed over.
class LibraryFixture {
public:
    explicit LibraryFixture(const QString &user = QStringLiteral("COMPRADOR"));
    ~LibraryFixture();

    const QString &database() const { return m_database; }
    PGconn *hostConnection() const { return m_host; }

    // Writes hand-over rows as the host does: (name, value) in N_VALUE order.
    void writeHandover(const QList<QPair<QString, QString>> &rows);
    void writeRow(const QString &name, const QString &value, int order);
    // Runs DBSync with the host connection.
    void sync();
    // Admin connection to the test database, for fixtures.
    PGconn *admin();

private:
    QString m_database;
    PGconn *m_host = nullptr;
    PGconn *m_admin = nullptr;
};
