/*
 * Opens work on a Database according to its policy and ends it by commit(), or by rollback() from
 * the destructor when commit() never ran. The constructor starts a transaction when none is active
 * and records that in m_began. Under Savepoint inside the caller's transaction, it sets a uniquely
 * named savepoint instead.
 */
#include "Transaction.h"

#include "Database.h"

namespace plat {

namespace {
// A process-wide counter, so nested scopes get distinct names: scope_1, scope_2 and so on.
QString nextSavepointName() {
    static quint64 counter = 0;
    return QStringLiteral("scope_%1").arg(++counter);
}
} // namespace

TransactionScope::TransactionScope(Database &database, TransactionPolicy policy)
    : m_database(database), m_policy(policy) {
    if (!database.inTransaction()) {
        database.startTransaction();
        m_began = true;
    } else if (policy == TransactionPolicy::Savepoint) {
        m_savepoint = nextSavepointName();
        database.setSavepoint(m_savepoint);
    }
}

TransactionScope::~TransactionScope() {
    rollback();
}

void TransactionScope::commit() {
    if (!m_open)
        return;
    // A commit that fails leaves the scope open, so that leaving it rolls
    // back what is left.
    switch (m_policy) {
    case TransactionPolicy::Own:
        if (m_began)
            m_database.commit();
        break;
    case TransactionPolicy::JoinAndCommit:
        if (m_database.inTransaction())
            m_database.commit();
        break;
    case TransactionPolicy::Savepoint:
        if (m_began)
            m_database.commit();
        else
            m_database.releaseSavepoint(m_savepoint);
        break;
    }
    m_open = false;
}

void TransactionScope::rollback() {
    if (!m_open)
        return;
    // Marked closed before the database calls, so a rollback that throws is not tried again by the
    // destructor.
    m_open = false;
    try {
        if (m_began || m_policy == TransactionPolicy::JoinAndCommit)
            m_database.rollback();
        else if (!m_savepoint.isEmpty() && m_database.inTransaction())
            m_database.rollbackToSavepoint(m_savepoint);
    } catch (...) {
        // The work's own failure is the one to report.
    }
}

} // namespace plat
