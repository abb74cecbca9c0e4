#pragma once
// How long the start took, as a developer chasing start-up time reads it: `--verbose` logs
// "start-up: <moment> at <s> s (<s> s of CPU)" for the content check, the first frame shown,
// the first frame of the start scene and the main menu ready for input. Times count from the
// moment the process was started (before the libraries were loaded), CPU time is that of all
// the process's threads: on a busy machine the wall time waits for a core, the CPU time does not.
//
// Lifecycle: RunGame calls Mark as the start passes each moment; each moment is logged once.

#include <string>

namespace sky::StartupClock
{
// Seconds since the process started (wall clock).
double SinceProcessStart();
// CPU seconds of every thread of the process so far.
double ProcessCpuSeconds();
// Logs the moment (verbose) the first time it is passed; later calls do nothing.
void Mark(const std::string& moment);
} // namespace sky::StartupClock
