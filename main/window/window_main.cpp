// mapleday-window: the desktop window (SDL2, FFmpeg for sounds), started by `mapleday`.
#include <string>
#include <vector>

#include "desktop/WindowRunner.h"

int main(int argc, char** argv) { return desktop::runWindow({argv + 1, argv + argc}); }
