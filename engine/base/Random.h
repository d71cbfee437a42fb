#pragma once
// The one random source of the whole game: seeded once, so a run can be repeated.
#include <cstdint>

namespace engine {

void seedRandom(uint32_t seed);
uint32_t random32();               // uniform over all 32-bit values
int randomInt(int low, int high);  // uniform in [low, high]
float random01();                  // uniform in [0, 1)

}  // namespace engine
