#pragma once
// How the scene transitions look over a drawn frame. Both go through black at the midpoint:
// the fade darkens the whole frame, the round fade closes (then opens) a circular iris.
#include "engine/render/PixmanPainter.h"

namespace engine {

// How far the frame is covered, 0 (clear) .. 1 (black), at transition progress 0..1: rising
// over the first half (outgoing scene), falling over the second (incoming scene).
float transitionCover(float progress);

// Black over the whole frame with alpha `cover`.
void drawFadeCover(PixmanPainter& painter, float cover);
// Black outside a circle around the centre whose radius shrinks from the half diagonal (cover 0)
// to nothing (cover 1); the rim is smoothed over one pixel.
void drawIrisCover(PixmanPainter& painter, float cover);
// The box of a `width` x `height` frame that the iris at `cover` reads: every pixel outside it
// turns black whatever it held, so only the box needs drawing under the cover.
pixman_box32_t irisOpening(int width, int height, float cover);

}  // namespace engine
