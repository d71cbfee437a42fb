#pragma once
// What the process holds, for the monkey's report, the memory tests and benchmarks: resident
// pages as the system counts them, and the bytes in use by the program's own allocations.
#include <cstddef>

namespace driver {

class Session;

// Resident set size now (/proc/self/statm), in bytes; 0 where it cannot be read.
size_t residentBytes();
// Bytes in use: the C library heap's blocks in use (small and mapped), plus the pixel buffers
// mapped apart from it.
size_t liveBytes();

// Brings the game to the same state whatever was played before, so that what one screen
// happens to hold is not counted: the title screen, settled for three seconds, with the
// textures nothing uses dropped. A change of screen the last event asked for is made first,
// since another is refused while one is pending (the screen it leads to would run instead).
// False when the title screen is not what runs then.
bool settleOnTheTitleScreen(Session& session);

}  // namespace driver
