#pragma once
// What every fuzz target defines: libFuzzer's entry points. The same sources build two ways:
// with clang and libFuzzer (SKYWARD_FUZZ, scripts/fuzz.sh), and in every other build with
// ReplayMain.cpp, which runs the committed corpus and regression inputs through the target as
// a test.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
