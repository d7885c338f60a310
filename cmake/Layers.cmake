# The build's layers: every area of code is one static library of the
# sources its folder's CMakeLists.txt lists (no globs), linked to the layers
# it builds on. A layer's dependencies are PUBLIC (its headers use theirs);
# nothing may link upwards, and three checks keep it so:
#   - each layer links alone as a shared library with --no-undefined
#     (<layer>_links), so a call into a layer it does not link is a link
#     error, even where the header was reachable;
#   - the layers' link graph has no cycle (checked when configuring);
#   - every .cpp and .h of the code folders is listed in some target
#     (checked when configuring, and again whenever a file appears).
# The header check (check_headers, built by default with
# SUPRIMENTOS_CHECK_HEADERS) compiles each listed header on its own,
# without the precompiled header.

option(SUPRIMENTOS_UNITY_BUILD "Compile each layer in batches of units (unity build)" ON)
option(SUPRIMENTOS_CHECK_HEADERS "Compile every header on its own in the default build" OFF)

set_property(GLOBAL PROPERTY SUPRIMENTOS_LAYERS "")
set_property(GLOBAL PROPERTY SUPRIMENTOS_HEADER_TARGETS "")

# suprimentos_layer(<target> <sources>... [INCLUDES <dirs>...] [LINKS <targets>...]
#                   [UNITY_BATCH <n>] [NO_UNITY])
# INCLUDES: the folders the layer's users include its headers from (PUBLIC;
# the layer's own folder unless given). LINKS: the layers and libraries it
# builds on (PUBLIC). NO_UNITY: one compiler run per unit.
function(suprimentos_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_UNITY" "UNITY_BATCH" "INCLUDES;LINKS")
  if(NOT arg_INCLUDES)
    set(arg_INCLUDES ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_library(${target} STATIC ${arg_UNPARSED_ARGUMENTS})
  target_include_directories(${target} PUBLIC ${arg_INCLUDES})
  target_link_libraries(${target} PUBLIC ${arg_LINKS})
  use_qt_pch(${target})
  if(NOT arg_NO_UNITY)
    suprimentos_unity(${target} ${arg_UNITY_BATCH})
  endif()
  set_property(GLOBAL APPEND PROPERTY SUPRIMENTOS_LAYERS ${target})
  suprimentos_check_headers_of(${target})
endfunction()

# Adds a target's listed headers to the header check (layers are added by
# suprimentos_layer).
function(suprimentos_check_headers_of target)
  set_property(GLOBAL APPEND PROPERTY SUPRIMENTOS_HEADER_TARGETS ${target})
endfunction()

# Unity build of a target's units, in batches (8 unless given): fewer
# compiler runs, each reading the shared headers once. Units of one target
# then share a translation unit, so helpers in anonymous namespaces need
# names of their own per target.
function(suprimentos_unity target)
  set(batch 8)
  if(ARGC GREATER 1 AND ARGV1)
    set(batch ${ARGV1})
  endif()
  if(SUPRIMENTOS_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# Sources of a target as absolute paths.
function(_suprimentos_target_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(result "")
  foreach(source ${sources})
    if(source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE source)
    list(APPEND result ${source})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_suprimentos_all_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _suprimentos_all_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Fails when a source of the code folders is listed in no target.
function(_suprimentos_check_listed)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    LIST_DIRECTORIES false RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.h
    ${PROJECT_SOURCE_DIR}/shell/*.cpp ${PROJECT_SOURCE_DIR}/shell/*.h
    ${PROJECT_SOURCE_DIR}/errors/*.cpp ${PROJECT_SOURCE_DIR}/errors/*.h
    ${PROJECT_SOURCE_DIR}/library/*.cpp ${PROJECT_SOURCE_DIR}/library/*.h
    ${PROJECT_SOURCE_DIR}/framework/*.cpp ${PROJECT_SOURCE_DIR}/framework/*.h
    ${PROJECT_SOURCE_DIR}/quotations/*.cpp ${PROJECT_SOURCE_DIR}/quotations/*.h
    ${PROJECT_SOURCE_DIR}/requisitions/*.cpp ${PROJECT_SOURCE_DIR}/requisitions/*.h
    ${PROJECT_SOURCE_DIR}/approvals/*.cpp ${PROJECT_SOURCE_DIR}/approvals/*.h
    ${PROJECT_SOURCE_DIR}/host/*.cpp ${PROJECT_SOURCE_DIR}/host/*.h)
  if(BUILD_TESTING)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS
      LIST_DIRECTORIES false RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/*.cpp)
    list(APPEND found ${tests})
    if(SUPRIMENTOS_BENCHMARKS)
      file(GLOB_RECURSE benchmarks CONFIGURE_DEPENDS
        LIST_DIRECTORIES false RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/bench/*.cpp)
      list(APPEND found ${benchmarks})
    endif()
  endif()
  _suprimentos_all_targets(${PROJECT_SOURCE_DIR} targets)
  set(listed "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "UTILITY")
      _suprimentos_target_sources(${target} sources)
      list(APPEND listed ${sources})
    endif()
  endforeach()
  set(missing "")
  foreach(file ${found})
    if(NOT ${PROJECT_SOURCE_DIR}/${file} IN_LIST listed)
      list(APPEND missing ${file})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " text)
    message(FATAL_ERROR "These files are in no target; list each in its folder's "
                        "CMakeLists.txt:\n  ${text}")
  endif()
endfunction()

# Fails when the layers' links form a cycle (CMake itself accepts cycles
# between static libraries).
function(_suprimentos_visit target path)
  if(target IN_LIST path)
    list(APPEND path ${target})
    list(JOIN path " -> " text)
    message(FATAL_ERROR "The layers link in a cycle: ${text}")
  endif()
  get_property(done GLOBAL PROPERTY _SUPRIMENTOS_ACYCLIC)
  if(target IN_LIST done)
    return()
  endif()
  list(APPEND path ${target})
  get_target_property(links ${target} LINK_LIBRARIES)
  get_property(layers GLOBAL PROPERTY SUPRIMENTOS_LAYERS)
  foreach(link ${links})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link IN_LIST layers)
      _suprimentos_visit(${link} "${path}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY _SUPRIMENTOS_ACYCLIC ${target})
endfunction()

# The per-layer checks; called once, after every folder was added.
function(suprimentos_check_layers)
  _suprimentos_check_listed()
  get_property(layers GLOBAL PROPERTY SUPRIMENTOS_LAYERS)
  set_property(GLOBAL PROPERTY _SUPRIMENTOS_ACYCLIC "")
  set(header_checks "")
  foreach(layer ${layers})
    _suprimentos_visit(${layer} "")

    # Links alone: every symbol it uses comes from itself or below.
    add_library(${layer}_links SHARED ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
    target_link_libraries(${layer}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
    # Without debug information: only the symbols matter here.
    target_link_options(${layer}_links PRIVATE -Wl,--no-undefined -Wl,--strip-debug)
    set_target_properties(${layer}_links PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_links AUTOMOC OFF)

  endforeach()

  # Each header alone, with its target's own flags but no precompiled
  # header.
  get_property(targets GLOBAL PROPERTY SUPRIMENTOS_HEADER_TARGETS)
  foreach(target ${targets})
    _suprimentos_target_sources(${target} sources)
    set(units "")
    foreach(source ${sources})
      if(source MATCHES "\\.h$")
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE rel)
        string(REGEX REPLACE "[/.]" "_" stem "${rel}")
        set(folder ${CMAKE_BINARY_DIR}/header_check)
        set(unit ${folder}/${stem}.cpp)
        # A relative path, so that checkouts share the compiler cache.
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${folder} OUTPUT_VARIABLE include)
        file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${include}\"\n")
        list(APPEND units ${unit})
      endif()
    endforeach()
    if(units)
      add_library(${target}_headers OBJECT EXCLUDE_FROM_ALL ${units})
      get_target_property(includes ${target} INCLUDE_DIRECTORIES)
      get_target_property(links ${target} LINK_LIBRARIES)
      if(includes)
        target_include_directories(${target}_headers PRIVATE ${includes})
      endif()
      target_link_libraries(${target}_headers PRIVATE ${links})
      set_target_properties(${target}_headers PROPERTIES AUTOMOC OFF)
      list(APPEND header_checks ${target}_headers)
    endif()
  endforeach()
  if(SUPRIMENTOS_CHECK_HEADERS)
    add_custom_target(check_headers ALL)
  else()
    add_custom_target(check_headers)
  endif()
  if(header_checks)
    add_dependencies(check_headers ${header_checks})
  endif()
endfunction()
