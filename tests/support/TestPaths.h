#pragma once

// Where this checkout and its build keep what the tests run: compiled into
// one unit only, since the paths differ per checkout and every other unit
// should be the same everywhere (and so shared through the compiler cache).

#include <QString>

namespace testpaths {

// The throw-away cluster's folder of this build (build/testdb).
QString clusterDir();
// The checkout's top folder.
QString sourceDir();
// libcotaplug.so and the host program as built.
QString cotaplugLibrary();
QString hostProgram();
// libalcaplug.so as built (empty when the build has none).
QString alcaplugLibrary();

} // namespace testpaths
