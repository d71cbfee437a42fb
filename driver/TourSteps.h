#pragma once
// Further states of a screen worth a picture in the headless tour. After a screen's own picture
// each of its steps runs as a driver script and a picture "NN_<screen>_<label>.png" follows,
// so a level shows more than how it opens. A level adds its rows here.
#include <span>

namespace driver {

struct TourStep {
    const char* screen;  // screen class
    const char* label;   // ends the picture's name
    const char* script;  // driver script lines, run from where the step before left off
};

std::span<const TourStep> tourSteps();

}  // namespace driver
