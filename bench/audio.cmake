# Cost of the audio update per frame and of making the game's clips.
add_executable(bench_audio ${CMAKE_CURRENT_LIST_DIR}/bench_audio.cpp)
target_compile_options(bench_audio PRIVATE ${SKYWARD_WARNINGS})
target_link_libraries(bench_audio PRIVATE skyward_audio skyward_core benchmark::benchmark benchmark::benchmark_main)
