#include "desktop/QuietLibraries.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include "engine/base/Log.h"

namespace desktop {
namespace {

// ALSA prints each step of a failed device lookup (about nine lines with no sound card); SDL
// reports the failure itself, so the steps say nothing the warning does not.
void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}

void toDebugLog(void*, int, SDL_LogPriority, const char* message) {
    ENGINE_LOG_DEBUG("sdl", "%s", message);
}

}  // namespace

void quietenSoundLibraries() {
    snd_lib_error_set_handler(&dropAlsaError);
    SDL_LogSetOutputFunction(&toDebugLog, nullptr);
}

std::string noSoundWarning(const std::string& why) {
    return "no sound output (" + why +
           "); playing silently. For sound, connect an output device or name an SDL audio "
           "driver, e.g. SDL_AUDIODRIVER=pulseaudio (or pipewire, alsa)";
}

}  // namespace desktop
