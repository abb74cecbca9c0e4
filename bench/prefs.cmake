# The preferences store benchmark; included from bench/CMakeLists.txt.
add_executable(bench_prefs ${CMAKE_CURRENT_LIST_DIR}/bench_prefs.cpp)
target_compile_options(bench_prefs PRIVATE ${SKYWARD_WARNINGS})
target_link_libraries(bench_prefs PRIVATE skyward_prefs benchmark::benchmark benchmark::benchmark_main)
