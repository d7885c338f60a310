#pragma once

#include <QString>

namespace plat {

class Database;

// How a piece of work uses the database's transaction, with and without
// one of the caller's already open.
enum class TransactionPolicy {
    // A transaction of its own when none is active, committed by commit();
    // inside the caller's otherwise, whose commit or rollback then decides
    // for the work as well.
    Own,
    // Joins the caller's transaction, or starts one, and commits whichever
    // it is; a failure rolls the whole of it back.
    JoinAndCommit,
    // A transaction of its own when none is active; otherwise a savepoint
    // in the caller's: commit() keeps the work for the caller's commit, a
    // failure undoes the work alone and the caller's transaction goes on.
    Savepoint,
};

// One piece of work on a database under a policy: opened by the
// constructor, ended by commit(). Leaving the scope without commit() (an
// exception, an early return) rolls back what the policy gives it to roll
// back. Rolling back never throws: the work's own failure stays the one
// reported (on a lost connection the server has rolled back already).
class TransactionScope {
public:
    TransactionScope(Database &database, TransactionPolicy policy);
    ~TransactionScope();
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;

    void commit();
    // Undoes the work now, as leaving the scope without commit() would.
    void rollback();

    TransactionPolicy policy() const { return m_policy; }
    // The scope began the transaction itself.
    bool ownsTransaction() const { return m_began; }

private:
    Database &m_database;
    TransactionPolicy m_policy;
    bool m_began = false;
    bool m_open = true;
    QString m_savepoint;
};

} // namespace plat
