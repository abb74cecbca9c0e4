#pragma once
// Facts about the device, read when asked. No state.

namespace sky::SystemInfo
{
// Physical memory in megabytes (0 when it cannot be told).
int systemMemorySize();
// Logical processors.
int processorCount();
} // namespace sky::SystemInfo
