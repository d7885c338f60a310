/*
 * Lifecycle slots of the two alcaplug suite bases. AlcaplugSuite builds one fixture in
 * initTestCase and runs prepare on it. AlcaplugDatabaseSuite publishes its SuiteDatabase through
 * AlcaplugFixture::suiteDatabase(), so fixtures open on that database instead of cloning one.
 */
#include "AlcaplugSuite.h"

#include "TestDb.h"

AlcaplugSuite::AlcaplugSuite(const QString &user, std::function<void(AlcaplugFixture &)> prepare)
    : m_user(user), m_prepare(std::move(prepare)) {}

AlcaplugSuite::~AlcaplugSuite() {
    delete lib;
}

void AlcaplugSuite::initTestCase() {
    lib = new AlcaplugFixture(m_user);
    if (m_prepare)
        m_prepare(*lib);
}

void AlcaplugSuite::cleanupTestCase() {
    delete lib;
    lib = nullptr;
}

AlcaplugDatabaseSuite::AlcaplugDatabaseSuite(const QString &user) : m_user(user) {}

AlcaplugDatabaseSuite::~AlcaplugDatabaseSuite() {
    delete lib;
    // Clearing the name here too keeps later fixtures from opening on a database that is gone.
    AlcaplugFixture::suiteDatabase().clear();
}

void AlcaplugDatabaseSuite::startLibrary(const QString &user) {
    delete lib;
    lib = new AlcaplugFixture(user);
}

void AlcaplugDatabaseSuite::initTestCase() {
    m_database = std::make_unique<testdb::SuiteDatabase>(QStringLiteral("alca"));
    AlcaplugFixture::suiteDatabase() = m_database->name();
}

void AlcaplugDatabaseSuite::init() {
    if (!m_user.isEmpty())
        startLibrary(m_user);
}

void AlcaplugDatabaseSuite::cleanup() {
    // The fixture ends the library and its admin connection first, because reset() requires every
    // connection to the database closed.
    delete lib;
    lib = nullptr;
    m_database->reset();
}

void AlcaplugDatabaseSuite::cleanupTestCase() {
    AlcaplugFixture::suiteDatabase().clear();
    m_database.reset();
}
