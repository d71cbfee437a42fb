#pragma once
// The seed of the game's random source on the host path. A host that fixes it (setSeed) gets
// the same run as the headless driver with that seed; otherwise each start draws a fresh seed
// from the system's entropy, so launches differ.
#include <cstdint>

namespace host {

// From any thread, before `start`; holds for every fresh start after it.
void fixSeed(uint32_t seed);
// The fresh start seeds the game's random source: the fixed seed, else one from entropy.
void seedForStart();

}  // namespace host
