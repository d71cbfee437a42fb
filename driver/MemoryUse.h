#pragma once
// What the process holds, for the monkey's report, the memory tests and benchmarks: resident
// pages as the system counts them, and the bytes in use by the program's own allocations.
#include <cstddef>

namespace driver {

// Resident set size now (/proc/self/statm), in bytes; 0 where it cannot be read.
size_t residentBytes();
// Bytes in use: the C library heap's blocks in use (small and mapped), plus the pixel buffers
// mapped apart from it.
size_t liveBytes();

}  // namespace driver
