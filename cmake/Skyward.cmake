# Sources of one target compile in batches (one translation unit per batch): the
# heavy headers (JSON, the standard library) are parsed once per batch, not once
# per file. SKYWARD_UNITY=OFF compiles file by file, which is handier while
# chasing a compile error.
option(SKYWARD_UNITY "Compile each target's sources in batches" ON)
set(SKYWARD_UNITY_BATCH 12 CACHE STRING "Source files per batch in a batched build")
function(skyward_unity target)
  if(SKYWARD_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SKYWARD_UNITY_BATCH})
    # In a batch every source is an included file, so a class of one source with a member
    # of a type from that source's anonymous namespace draws this warning; it is harmless.
    # The flag is GCC's own; other compilers (the browser build's) do not know it.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# skyward_library(name DIR dir DEPS ...): one static library per source folder,
# built from every .cpp in it. Include paths are rooted at the project, so code
# includes "engine/core/GameObject.h", "flight/AeroplaneController.h" and so on.
function(skyward_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(NOT _src)
    # A folder whose code is still to come builds as an empty library.
    set(_src "${CMAKE_BINARY_DIR}/empty_${name}.cpp")
    file(WRITE "${_src}" "// nothing here yet\n")
  endif()
  add_library(${name} STATIC ${_src})
  skyward_unity(${name})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE ${SKYWARD_WARNINGS})
  target_compile_definitions(${name} PUBLIC SKYWARD_CONTENT_DIR="${SKYWARD_CONTENT_DIR}"
                                            SKYWARD_VERSION="${PROJECT_VERSION}")
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# skyward_test(name SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(skyward_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  skyward_unity(${name})
  target_compile_options(${name} PRIVATE ${SKYWARD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Helpers every test may share: #include "support/LogCapture.h".
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
