#pragma once
// The headless tour: the game started as usual, then every screen that exists visited in turn,
// a screenshot of each after it settles, and a contact sheet of them all.
#include <ostream>
#include <string>
#include <vector>

namespace driver {

struct TourOptions {
    std::string out;     // folder for the pictures (created)
    std::string assets;  // empty: the pack next to the program
    double settle = 2;   // seconds on each screen before its picture
};

struct TourResult {
    std::vector<std::string> shots;  // file paths, in order
    std::string sheet;
    std::vector<std::string> missing;  // assets the run reported missing
    std::string error;                 // empty when all went well
};

TourResult runTourWith(const TourOptions& options, std::ostream& progress);

}  // namespace driver
