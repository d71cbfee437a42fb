/*
 * Passes sound and volume calls to one replaceable backend, tracing each before it is forwarded.
 * The constructor and setBackend keep that backend non-null, which is why the other methods use it
 * without a check. Volumes are clamped and stored first, so the getters, the trace and the backend
 * all see the same number.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SilentAudio.h"
#include "engine/base/Trace.h"

namespace engine {
namespace {

float clampVolume(float volume) {
    // NaN needs its own test because std::clamp would hand it back unchanged; infinities do clamp,
    // to 0 or 1.
    if (std::isnan(volume)) return 0;
    return std::clamp(volume, 0.0f, 1.0f);
}

// Fields are only built when someone listens.
void traceOp(const char* op) {
    if (tracing()) trace("audio", {{"op", op}});
}

void traceVolume(const char* op, float value) {
    if (tracing()) trace("audio", {{"op", op}, {"value", value}});
}

}  // namespace

Audio::Audio() : backend_(std::make_unique<SilentAudio>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null selects silence rather than an empty pointer. The previous backend is destroyed here,
    // so a reference taken earlier from backend() must not be used afterwards.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudio>();
}

int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Traced even for an empty name, so a screen that plays nothing by mistake shows up.
    if (tracing())
        trace("sound",
              {{"file", file}, {"loop", loop}, {"pitch", pitch}, {"pan", pan}, {"gain", gain}});
    // The id comes from the backend's own numbering, so it means nothing to a backend installed
    // later.
    return backend_->playEffect({file, loop, pitch, pan, gain});
}

void Audio::stopAllEffects() {
    traceOp("stopAllEffects");
    backend_->stopAllEffects();
}

void Audio::pauseAllEffects() {
    traceOp("pauseAllEffects");
    backend_->pauseAllEffects();
}

void Audio::resumeAllEffects() {
    traceOp("resumeAllEffects");
    backend_->resumeAllEffects();
}

void Audio::pauseMusic() {
    traceOp("pauseMusic");
    backend_->pauseMusic();
}

void Audio::resumeMusic() {
    traceOp("resumeMusic");
    backend_->resumeMusic();
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    traceVolume("effectsVolume", effectsVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

void Audio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    traceVolume("musicVolume", musicVolume_);
    backend_->setMusicVolume(musicVolume_);
}

}  // namespace engine
