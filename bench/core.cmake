# Frame-loop benchmarks.
add_executable(bench_core ${CMAKE_CURRENT_LIST_DIR}/bench_core.cpp)
target_compile_options(bench_core PRIVATE ${SKYWARD_WARNINGS})
target_link_libraries(bench_core PRIVATE skyward_core benchmark::benchmark benchmark::benchmark_main)
