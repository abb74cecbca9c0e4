# Frames of the menu screens (main menu, modes, levels, aircraft), drawn every frame and with
# unchanged frames left out. bench/startup.sh times a plain start to the main menu.
add_executable(bench_menus ${CMAKE_CURRENT_LIST_DIR}/bench_menus.cpp)
target_compile_options(bench_menus PRIVATE ${SKYWARD_WARNINGS})
target_link_libraries(bench_menus PRIVATE skyward_app benchmark::benchmark)
