# Interface layout, pointer and draw-list benchmarks; included from bench/CMakeLists.txt.
add_executable(bench_ui ${CMAKE_CURRENT_LIST_DIR}/bench_ui.cpp)
target_compile_options(bench_ui PRIVATE ${SKYWARD_WARNINGS})
target_link_libraries(bench_ui PRIVATE skyward_ui benchmark::benchmark benchmark::benchmark_main)
