# What the services cost on the main thread: an analytics event written to analytics.jsonl, and
# the reward controller's durable record of an earned reward. Included from bench/CMakeLists.txt.
add_executable(bench_services ${CMAKE_CURRENT_LIST_DIR}/bench_services.cpp)
target_compile_options(bench_services PRIVATE ${SKYWARD_WARNINGS})
target_link_libraries(bench_services PRIVATE game_ads benchmark::benchmark benchmark::benchmark_main)
