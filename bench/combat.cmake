# A combat mission's simulated frame: eight AI aircraft and ten missiles in flight.
add_executable(bench_combat ${CMAKE_CURRENT_LIST_DIR}/bench_combat.cpp)
target_compile_options(bench_combat PRIVATE ${SKYWARD_WARNINGS})
target_link_libraries(bench_combat PRIVATE skyward_app benchmark::benchmark)
