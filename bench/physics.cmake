# One physics step of a flying scene: an aircraft on its wheels over a terrain, bodies and triggers.
add_executable(bench_physics ${CMAKE_CURRENT_LIST_DIR}/bench_physics.cpp)
target_compile_options(bench_physics PRIVATE ${SKYWARD_WARNINGS})
target_link_libraries(bench_physics PRIVATE skyward_physics benchmark::benchmark benchmark::benchmark_main)
