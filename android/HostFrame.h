#pragma once
// Frames into the host's buffers: the one implementation behind LumoraNative.drawFrame and
// mapleday_draw_frame (include/mapleday/host.h). Each call holds the game lock, so a frame is
// never drawn while another thread pauses or resumes the game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace host {

// From a successful start to shutdown frames can be drawn (the front doors call these with
// the game lock held). The end forgets the host's buffer and gives back the frame's memory.
void framesBegin();
void framesEnd();

// Why a draw is refused. Each is logged the first time it happens, then silently.
enum class FrameRefusal {
    NotStarted,
    NoBuffer,
    NotDirect,
    ReadOnly,
    ChangedTooShort,
    StrideTooSmall,
    BufferTooSmall,
    WrongSize,
};
bool refuseFrame(FrameRefusal why, const char* detail = "");

// The surface size given to start; nothing before the start.
std::optional<std::pair<int, int>> surfaceSize();

// Draws the current frame into `pixels` (`bytes` long, when the caller knows it), `changed`
// (may be null) receives x, y, width, height of what changed. False, with nothing written, on
// a refusal.
bool drawFrame(void* pixels, std::optional<size_t> bytes, int width, int height, int strideBytes,
               int changed[4]);

}  // namespace host
