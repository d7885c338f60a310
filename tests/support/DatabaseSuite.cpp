/*
 * Creates the suite's own database and opens its admin, product and, when asked, read-only
 * sessions; teardown closes them and drops it.
 */
#include "DatabaseSuite.h"

void DatabaseSuite::initTestCase() {
    m_db = testdb::createDatabase(m_prefix);
    m_admin.reset(testdb::connectAdmin(m_db));
    m_user.reset(testdb::connect(m_db));
    if (m_readOnlyUser)
        m_consulta.reset(testdb::connect(m_db, QStringLiteral("CONSULTA")));
}

void DatabaseSuite::cleanupTestCase() {
    m_consulta.reset();
    m_user.reset();
    m_admin.reset();
    testdb::dropDatabase(m_db);
}
