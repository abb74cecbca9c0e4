# The renderer benchmarks (headless, Mesa's llvmpipe without a GPU); included from bench/CMakeLists.txt.
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp)
target_compile_options(bench_render PRIVATE ${SKYWARD_WARNINGS})
target_link_libraries(bench_render PRIVATE skyward_render skyward_platform benchmark::benchmark)
