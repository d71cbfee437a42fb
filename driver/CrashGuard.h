#pragma once
// Turns a crash (segmentation fault, abort, ...) into a report and exit status 3: the seed, the
// event number and the last events, written with async-signal-safe calls only.
#include <cstdint>

namespace driver::crash {

void install(uint32_t seed);
// The event about to run (number from 1) and a line describing it, kept in a small ring.
void note(long eventNumber, const char* what);
// Writes the last events to standard error (also used for faults that are not crashes).
void printRecent();
// A frame that has not ended after `seconds`: the same report as a crash, then exit status 3.
// Any thread.
[[noreturn]] void reportHang(uint32_t seed, long seconds);

}  // namespace driver::crash
