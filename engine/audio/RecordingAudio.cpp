/*
 * Logs each effect request in call order and hands out rising ids from 1, so the log can be
 * queried afterwards.
 */
#include "engine/audio/RecordingAudio.h"

namespace engine {

int RecordingAudio::playEffect(const EffectRequest& request) {
    calls.push_back({"play", request, 0});
    return nextId_++;
}

std::vector<std::string> RecordingAudio::playedFiles() const {
    std::vector<std::string> files;
    // Repeated files stay in the list, once per play.
    for (const Call& call : calls)
        if (call.op == "play") files.push_back(call.effect.file);
    return files;
}

}  // namespace engine
