# Cost of the aircraft's physics step.
add_executable(bench_flight ${CMAKE_CURRENT_LIST_DIR}/bench_flight.cpp)
target_compile_options(bench_flight PRIVATE ${SKYWARD_WARNINGS})
target_link_libraries(bench_flight PRIVATE skyward_app benchmark::benchmark benchmark::benchmark_main)
