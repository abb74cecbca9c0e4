# Whole-game frames (the airfield in flight, a still pause screen) at each quality level.
add_executable(bench_game ${CMAKE_CURRENT_LIST_DIR}/bench_game.cpp)
target_compile_options(bench_game PRIVATE ${SKYWARD_WARNINGS})
target_link_libraries(bench_game PRIVATE skyward_app benchmark::benchmark)
