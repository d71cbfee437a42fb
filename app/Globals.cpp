/*
 * Defines the shared variables with their starting values and can put those values back within a
 * running process.
 */
#include "app/Globals.h"

#include <algorithm>
#include <iterator>

int Which_Character = 1;
int music = 1;
int effects = 1;
int total_number = 20;
int random_rnd[20] = {};
int Check_Touch = 1;
int Check_Library_View = 1;
engine::ParticleSystem* Falling_Star = nullptr;
engine::Node* Shower_Water = nullptr;
engine::Layer* Main_Layer = nullptr;
EXZoomController* controller = nullptr;

namespace app {
// Repeats the initialisers above by hand, so a changed default must be changed in both places. The
// pointers are only cleared; what they pointed to is not released here.
void resetGlobals() {
    Which_Character = 1;
    music = 1;
    effects = 1;
    total_number = 20;
    std::fill(std::begin(random_rnd), std::end(random_rnd), 0);
    Check_Touch = 1;
    Check_Library_View = 1;
    Falling_Star = nullptr;
    Shower_Water = nullptr;
    Main_Layer = nullptr;
    controller = nullptr;
}
}  // namespace app
