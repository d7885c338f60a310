#include "LibrarySuite.h"

#include "TestDb.h"

LibrarySuite::~LibrarySuite() {
    delete m_lib;
}

void LibrarySuite::loadLibrary(bool handOverLogin) {
    m_lib = new LibraryFixture(m_user);
    if (!m_handOver.isEmpty())
        m_lib->writeHandover(m_handOver);
    if (handOverLogin)
        m_lib->writeHandover(
            {{"*BDE*SERVER NAME",
              QStringLiteral("host=%1 port=%2 dbname=%3")
                  .arg(testdb::setting("PGHOST"), testdb::setting("PGPORT"), m_lib->database())},
             {"*BDE*USER NAME", "COMPRADOR"},
             {"*BDE*PASSWORD", testdb::setting("DORVA_DEMO_PASSWORD")},
             {"*BDE*DEFAULT COMPANY", "1"}});
    m_lib->sync();
}

void LibrarySuite::unloadLibrary() {
    delete m_lib;
    m_lib = nullptr;
}

void LibrarySuite::initTestCase() {
    loadLibrary(m_handOverLogin);
    prepareSuite();
}

void LibrarySuite::init() {
    startTest();
}

void LibrarySuite::cleanup() {
    endTest();
}

void LibrarySuite::cleanupTestCase() {
    finishSuite();
    unloadLibrary();
}
