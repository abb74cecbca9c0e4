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
  target_compile_options(${name} PRIVATE ${SKYWARD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
