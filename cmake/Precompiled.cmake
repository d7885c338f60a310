# Precompiled headers of the Qt and standard headers everything uses. Targets
# reuse one of two (libraries, tests: Qt Test adds definitions of its own)
# instead of compiling their own, which keeps CI short.
set(SUPRIMENTOS_PCH_HEADERS
  <QtCore>
  <QtGui>
  <QtWidgets>
  <memory>
  <functional>
  <string>
  <vector>
  <stdexcept>)

add_library(qt_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_anchor.cpp)
target_link_libraries(qt_pch PUBLIC Qt6::Widgets Qt6::PrintSupport Qt6::Network PostgreSQL::PostgreSQL)
target_precompile_headers(qt_pch PUBLIC ${SUPRIMENTOS_PCH_HEADERS})

function(use_qt_pch target)
  target_precompile_headers(${target} REUSE_FROM qt_pch)
endfunction()

# Qt Test defines the target's build folder, so the tests' header is made in
# their folder (tests/); call this there.
function(add_qt_test_pch)
  add_library(qt_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
  target_link_libraries(qt_test_pch PUBLIC Qt6::Widgets Qt6::PrintSupport Qt6::Network Qt6::Test PostgreSQL::PostgreSQL)
  target_precompile_headers(qt_test_pch PUBLIC ${SUPRIMENTOS_PCH_HEADERS} <QtTest>)
endfunction()

function(use_qt_test_pch target)
  target_precompile_headers(${target} REUSE_FROM qt_test_pch)
endfunction()
