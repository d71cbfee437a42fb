#pragma once
// A count of the scenes that have left the director. Caches of images made from pictures
// (tinted and bordered copies) start afresh when it moves: the pictures of a screen that left
// are gone or no longer shown, and the new screen's copies are made in its first frames.
#include <cstdint>

namespace engine {

inline uint64_t& sceneEndCounter() {
    // Moved by the main thread between frames; the second drawing thread reads it only while
    // a frame is drawn, after the hand-over of that frame's bands, which orders the two.
    static uint64_t count = 0;
    return count;
}
inline void noteSceneEnd() { ++sceneEndCounter(); }
inline uint64_t sceneEnds() { return sceneEndCounter(); }

}  // namespace engine
