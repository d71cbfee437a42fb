#pragma once
// The sound libraries' own messages (ALSA's error lines, SDL's log) kept off the terminal: what
// went wrong reaches the user once, in our own warning, with how to get sound.
#include <string>

namespace desktop {

// Installs handlers that drop ALSA's error lines and send SDL's log to our debug log. Call before
// SDL's audio starts; harmless to call again.
void quietenSoundLibraries();

// Our one warning when there is no sound: why (SDL's error) and how to get it.
std::string noSoundWarning(const std::string& why);

}  // namespace desktop
