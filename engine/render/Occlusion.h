#pragma once
// What later draws of a frame hide. The draws are looked at from the last to the first; the
// pixels a later draw surely replaces whatever is under it (Node::opaqueBounds, as whole pixels)
// hide what earlier draws put there. A draw wholly under such boxes is left out, and one partly
// under them is drawn through a clip that keeps them out. A clip leaves every pixel it lets
// through as a drawing of the whole surface gives it, so the frame's pixels do not change; only
// the pixels drawn and then drawn over are saved.
#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class PixmanPainter;

class Occlusion {
  public:
    // Narrowing a draw's clip to keep out a box costs a few more clip boxes to draw through;
    // only boxes that hide at least this many of its pixels are kept out (a draw they hide
    // whole is left out however small they are).
    static constexpr long kLeastHidden = 4096;

    Occlusion();
    ~Occlusion();
    Occlusion(const Occlusion&) = delete;
    Occlusion& operator=(const Occlusion&) = delete;

    // Starts looking at `count` draws that paint within `area` (surface pixels). Off, nothing
    // is found hidden.
    void start(size_t count, const pixman_box32_t& area, bool on = true);
    // Draw `index`, told after every later one: the pixels it may write, those it surely
    // replaces (either may be empty), and the transform of the node drawn.
    // A node drawn neither scaled nor turned (a picture at its own size) is copied at the speed
    // of memory, which a clip around a box inside it slows (its rows cut in pieces): unless the
    // boxes hide at least half of it, only the whole rows they hide are kept out of it.
    void add(size_t index, const pixman_box32_t& writes, const pixman_box32_t& solid,
             const AffineTransform& toSurface);

    enum class Clip {
        Kept,      // nothing hides enough of the draw: the painter's clip is left as it is
        Narrowed,  // the painter's clip now keeps out what hides the draw; set it back after
        Hidden,    // nothing of the draw is seen: leave it out
    };
    // Before draw `index`: narrows the painter's clip (`clip`, null for none) to what the later
    // draws leave of it.
    Clip narrow(PixmanPainter& painter, size_t index, const pixman_region32_t* clip);

  private:
    enum class Seen : uint8_t { Whole, Part, None };
    struct Look {
        pixman_box32_t writes;  // within the area
        uint32_t solidsAfter;   // how many of `solids_` the later draws gave
        Seen seen;
        bool copied;  // drawn at the speed of memory
    };
    static long hidden(const pixman_box32_t& solid, const pixman_box32_t& writes);
    bool seenAround(const pixman_box32_t& writes, const pixman_region32_t* clip);
    template <typename Keep>
    bool keepHiders(const pixman_box32_t& writes, const pixman_region32_t* clip, Keep keep);

    bool on_ = true;
    pixman_box32_t area_{0, 0, 0, 0};
    std::vector<pixman_box32_t> solids_;  // from the last draw back
    std::vector<Look> looks_;
    // scratch of narrow()
    std::vector<pixman_box32_t> hiders_;
    pixman_region32_t seen_, hidden_;
    long insidePixels_ = 0;  // of the draw's box inside the frame's clip
};

}  // namespace engine
