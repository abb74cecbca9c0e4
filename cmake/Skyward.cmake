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

# Include views. Code includes headers from the project root ("engine/core/GameObject.h",
# "flight/AeroplaneController.h"), but no target has the root on its include path. Each library
# gets a folder under build/include/<name> that holds only its own public part: a game folder
# as a whole, an engine library as links to its public headers (its detail/ stays out). A
# target's include path is its own view plus the views of what it links, so a folder can
# include exactly what it links and nothing above it; docs/ARCHITECTURE.md says what that is.
set(SKYWARD_VIEWS "${CMAKE_BINARY_DIR}/include")
file(REMOVE_RECURSE "${SKYWARD_VIEWS}")

function(skyward_view name dir)
  set(_view "${SKYWARD_VIEWS}/${name}")
  if(dir MATCHES "^engine/")
    file(MAKE_DIRECTORY "${_view}/${dir}")
    file(GLOB _headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.h")
    foreach(_h ${_headers})
      get_filename_component(_n "${_h}" NAME)
      file(CREATE_LINK "${_h}" "${_view}/${dir}/${_n}" SYMBOLIC)
    endforeach()
    # The library's private headers, for its own sources only.
    if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${dir}/detail")
      set(_private "${SKYWARD_VIEWS}/private/${name}")
      file(MAKE_DIRECTORY "${_private}/${dir}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${dir}/detail" "${_private}/${dir}/detail" SYMBOLIC)
      target_include_directories(${name} PRIVATE "${_private}")
    endif()
  else()
    file(MAKE_DIRECTORY "${_view}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${dir}" "${_view}/${dir}" SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC "${_view}")
endfunction()

# skyward_library(name DIR dir DEPS ...): one static library per source folder, built from
# every .cpp in it, with the include view of that folder. DEPS are what it links and so may
# include: only what is below it.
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
  get_filename_component(_abs "${ARG_DIR}" ABSOLUTE)
  file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}" "${_abs}")
  skyward_view(${name} "${_rel}")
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

# The tests folder, for tests and benchmarks only.
add_library(skyward_test_view INTERFACE)
file(MAKE_DIRECTORY "${SKYWARD_VIEWS}/tests")
file(CREATE_LINK "${CMAKE_SOURCE_DIR}/tests" "${SKYWARD_VIEWS}/tests/tests" SYMBOLIC)
target_include_directories(skyward_test_view INTERFACE "${SKYWARD_VIEWS}/tests" "${CMAKE_SOURCE_DIR}/tests")
target_compile_definitions(skyward_test_view INTERFACE SKYWARD_PINNED_HASHES="${CMAKE_SOURCE_DIR}/tests/pinned-hashes.txt"
                                                       SKYWARD_SCENARIO_DIR="${CMAKE_SOURCE_DIR}/tests/scenarios")

# skyward_test(name SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(skyward_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  skyward_unity(${name})
  target_compile_options(${name} PRIVATE ${SKYWARD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Helpers every test may share: #include "support/LogCapture.h"; and tests' own headers as
  # "tests/engine/render/DemoScene.h".
  target_link_libraries(${name} PRIVATE skyward_test_view)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
