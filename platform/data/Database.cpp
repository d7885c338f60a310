#include "Database.h"

#include "DatabaseError.h"
#include "PgConnection.h"
#include "Query.h"
#include "Trace.h"

namespace plat {

namespace {

QList<Database *> &registry() {
    static QList<Database *> list;
    return list;
}

const ParsedSql &parsedCommand(const char *command) {
    static QHash<QByteArray, ParsedSql> cache;
    auto it = cache.find(command);
    if (it == cache.end())
        it = cache.insert(command, ParsedSql::parse(QString::fromLatin1(command)));
    return *it;
}

} // namespace

Database::Database(const QString &name, QObject *parent) : QObject(parent) {
    setObjectName(name);
    registry().append(this);
}

Database::~Database() {
    registry().removeAll(this);
    closeDataSets();
}

Database *Database::find(const QString &name) {
    const QList<Database *> &list = registry();
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if ((*it)->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

QString Database::paramValue(const QString &name) const {
    for (const QString &line : m_params) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        if (key.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return {};
}

void Database::attachHandle(PGconn *handle) {
    closeDataSets();
    m_connection.reset();
    if (handle) {
        m_connection = std::make_unique<PgConnection>(handle);
        emit connected();
    }
}

void Database::detachHandle() {
    close();
}

void Database::attachConnection(std::unique_ptr<Connection> connection) {
    closeDataSets();
    m_connection = std::move(connection);
    if (m_connection)
        emit connected();
}

PGconn *Database::handle() const {
    auto *pg = dynamic_cast<PgConnection *>(m_connection.get());
    return pg ? pg->handle() : nullptr;
}

void Database::open() {
    if (isConnected())
        return;
    const QString server = paramValue(QStringLiteral("SERVER NAME")).trimmed();
    if (server.isEmpty())
        throw Error(
            QStringLiteral("Database '%1' has no SERVER NAME to connect to").arg(databaseName()));
    QMap<QString, QString> keywords;
    const bool connectionString = server.contains(u'=') ||
                                  server.startsWith(QLatin1String("postgresql://")) ||
                                  server.startsWith(QLatin1String("postgres://"));
    keywords.insert(connectionString ? QStringLiteral("dbname") : QStringLiteral("service"),
                    server);
    keywords.insert(QStringLiteral("user"), paramValue(QStringLiteral("USER NAME")));
    keywords.insert(QStringLiteral("password"), paramValue(QStringLiteral("PASSWORD")));
    m_connection = PgConnection::open(keywords);
    try {
        if (afterConnect)
            afterConnect(*this);
    } catch (...) {
        m_connection.reset();
        throw;
    }
    emit connected();
}

void Database::close() {
    closeDataSets();
    if (m_connection) {
        m_connection.reset();
        emit disconnected();
    }
}

bool Database::isConnected() const {
    return m_connection && m_connection->isOpen();
}

int Database::serverVersion() const {
    return m_connection ? m_connection->serverVersion() : 0;
}

void Database::closeDataSets() {
    const QList<QPointer<Query>> sets = m_dataSets;
    for (const QPointer<Query> &query : sets) {
        if (query)
            query->close();
    }
    m_dataSets.clear();
}

QList<Query *> Database::dataSets() const {
    QList<Query *> out;
    for (const QPointer<Query> &query : m_dataSets) {
        if (query)
            out << query.data();
    }
    return out;
}

void Database::registerDataSet(Query *query) {
    if (!m_dataSets.contains(query))
        m_dataSets.append(query);
}

void Database::unregisterDataSet(Query *query) {
    m_dataSets.removeAll(query);
}

Connection &Database::checkedConnection() {
    if (!isConnected())
        throw Error(QStringLiteral("Database '%1' is not connected").arg(databaseName()));
    return *m_connection;
}

void Database::startTransaction() {
    if (inTransaction())
        throw Error(
            QStringLiteral("A transaction is already active on database '%1'").arg(databaseName()));
    run(parsedCommand("BEGIN"), {});
}

void Database::commit() {
    Connection &connection = checkedConnection();
    if (connection.transactionStatus() == TransactionStatus::Failed) {
        run(parsedCommand("ROLLBACK"), {});
        throw DatabaseError(
            QStringLiteral("The transaction was rolled back because a statement in it failed"),
            {QStringLiteral("25P02"), {}, {}, {}, QStringLiteral("COMMIT")});
    }
    const std::unique_ptr<Result> result = run(parsedCommand("COMMIT"), {});
    if (result->commandTag().startsWith(QLatin1String("ROLLBACK")))
        throw DatabaseError(QStringLiteral("The transaction was rolled back by the server"),
                            {QStringLiteral("40000"), {}, {}, {}, QStringLiteral("COMMIT")});
}

void Database::rollback() {
    if (!m_connection || m_connection->transactionStatus() == TransactionStatus::Idle)
        return;
    run(parsedCommand("ROLLBACK"), {});
}

bool Database::inTransaction() const {
    if (!m_connection)
        return false;
    const TransactionStatus status = m_connection->transactionStatus();
    return status == TransactionStatus::InTransaction || status == TransactionStatus::Failed;
}

BoundValues Database::valuesFor(const ParsedSql &sql, const QVariantMap &params) const {
    BoundValues values;
    for (const QString &name : sql.names()) {
        auto it = params.cbegin();
        while (it != params.cend() && it.key().compare(name, Qt::CaseInsensitive) != 0)
            ++it;
        if (it == params.cend())
            throw Error(QStringLiteral("No value for parameter '%1'").arg(name));
        values.push_back({name, it.value(), FieldType::Unknown, false});
    }
    return values;
}

int Database::execute(const QString &sql, const QVariantMap &params) {
    const ParsedSql parsed = ParsedSql::parse(sql);
    return int(run(parsed, valuesFor(parsed, params))->rowsAffected());
}

QVariant Database::selectValue(const QString &sql, const QVariantMap &params) {
    const ParsedSql parsed = ParsedSql::parse(sql);
    const std::unique_ptr<Result> result = run(parsed, valuesFor(parsed, params));
    if (result->rowCount() == 0 || result->columnCount() == 0)
        return {};
    return result->value(0, 0);
}

std::unique_ptr<Result> Database::run(const ParsedSql &sql, const BoundValues &values) {
    Connection &connection = checkedConnection();
    const QString text = sql.render([&](int index) { return connection.placeholder(index); });
    try {
        std::unique_ptr<Result> result = connection.exec(text, values);
        Trace::record(databaseName(), sql.text(), values, true, {}, result->rowsAffected());
        return result;
    } catch (const DatabaseError &e) {
        Trace::record(databaseName(), sql.text(), values, false, e.sqlState(), 0);
        if (!e.statement().isEmpty())
            throw;
        throw DatabaseError(e.message(),
                            {e.sqlState(), e.primary(), e.detail(), e.hint(), sql.text()});
    }
}

} // namespace plat
