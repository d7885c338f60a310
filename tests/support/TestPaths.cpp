#include "TestPaths.h"

// The build defines these for this unit alone (tests/CMakeLists.txt).
namespace testpaths {

QString clusterDir() {
    return QStringLiteral(TEST_DB_DIR);
}

QString sourceDir() {
    return QStringLiteral(PROJECT_SOURCE_DIR);
}

QString cotaplugLibrary() {
    return QStringLiteral(COTAPLUG_LIBRARY);
}

QString hostProgram() {
    return QStringLiteral(HOST_PROGRAM);
}

QString alcaplugLibrary() {
#ifdef ALCAPLUG_LIBRARY
    return QStringLiteral(ALCAPLUG_LIBRARY);
#else
    return QString();
#endif
}

} // namespace testpaths
