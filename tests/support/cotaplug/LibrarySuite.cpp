/*
 * Drives LibraryFixture from Qt Test's lifecycle slots. initTestCase loads the library once,
 * writes the hand-over rows and runs DBSync, then calls prepareSuite; init and cleanup wrap each
 * test in startTest and endTest; cleanupTestCase calls finishSuite before unloading.
 */
#include "LibrarySuite.h"

#include "TestDb.h"

LibrarySuite::~LibrarySuite() {
    delete m_lib;
}

void LibrarySuite::loadLibrary(bool handOverLogin) {
    m_lib = new LibraryFixture(m_user);
    // handOverRows reads m_lib's database name for the login rows, so it runs only after the
    // fixture above is built.
    m_lib->writeHandover(handOverRows(handOverLogin));
    m_lib->sync();
}

QList<QPair<QString, QString>> LibrarySuite::handOverRows(bool handOverLogin) const {
    QList<QPair<QString, QString>> rows = m_handOver;
    if (handOverLogin)
        rows << QPair<QString, QString>{"*BDE*SERVER NAME",
                                        QStringLiteral("host=%1 port=%2 dbname=%3")
                                            .arg(testdb::setting("PGHOST"),
                                                 testdb::setting("PGPORT"), m_lib->database())}
             << QPair<QString, QString>{"*BDE*USER NAME", "COMPRADOR"}
             << QPair<QString, QString>{"*BDE*PASSWORD", testdb::setting("DORVA_DEMO_PASSWORD")}
             << QPair<QString, QString>{"*BDE*DEFAULT COMPANY", "1"};
    return rows;
}

void LibrarySuite::unloadLibrary() {
    delete m_lib;
    // Nulling m_lib keeps the destructor's delete harmless after an unload.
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
