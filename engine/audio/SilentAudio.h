#pragma once
// The audio backend that plays nothing and keeps nothing: where no sound output is wanted (a
// headless run, a host without one, the time after the device is closed). Unlike the recorder,
// its memory does not grow with the calls, so a run of any length stays flat. The front end
// still traces every call.
#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudio : public AudioBackend {
  public:
    int playEffect(const EffectRequest&) override { return nextId_++; }
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setEffectsVolume(float) override {}
    void setMusicVolume(float) override {}

  private:
    int nextId_ = 1;
};

}  // namespace engine
