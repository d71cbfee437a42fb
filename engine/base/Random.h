#pragma once
// The one random source of the whole game: seeded once, so a run can be repeated.
#include <cstdint>

namespace engine {

void seedRandom(uint32_t seed);
// A fresh seed from the system's entropy, for runs that need not repeat (a launch on a device).
uint32_t entropySeed();
uint32_t random32();               // uniform over all 32-bit values
int randomInt(int low, int high);  // uniform in [low, high]
float random01();                  // uniform in [0, 1)

}  // namespace engine
