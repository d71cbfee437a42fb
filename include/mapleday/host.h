/* What a host's own native code calls in libmapleday.so (C and C++). The JNI entry points of
 * org.lumora.lib.LumoraNative run the same code; docs/host.md tells the threads and the lock. */
#ifndef MAPLEDAY_HOST_H
#define MAPLEDAY_HOST_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Draws the current frame (what the last `frame` stepped) into `pixels`: `height` rows of
 * `strideBytes` (at least 4 x `width`), top row first, 4 bytes a pixel in the memory order R, G,
 * B, A, alpha premultiplied (an ANativeWindow buffer of WINDOW_FORMAT_RGBA_8888 takes it as it
 * is; its stride counts pixels, so pass 4 x stride). `width` x `height` is the surface size given
 * to `start`. Call it on the game thread, after `frame`.
 *
 * `changed` (may be null) receives x, y, width and height in surface pixels of the smallest
 * rectangle outside which `pixels` is unchanged since the previous draw into the same buffer:
 * the whole surface on the first draw, after a size change or into another buffer; 0, 0, 0, 0
 * when nothing changed. Only the damage-tracked drawing runs: a still screen costs next to
 * nothing.
 *
 * Returns false and writes nothing (neither `pixels` nor `changed`) when the game is not
 * started, `pixels` is null, the size is not the surface's or the stride is less than 4 x
 * `width`; each such refusal is logged once. */
__attribute__((visibility("default"))) bool mapleday_draw_frame(void* pixels, int width,
                                                                 int height, int strideBytes,
                                                                 int changed[4]);

#ifdef __cplusplus
}
#endif

#endif /* MAPLEDAY_HOST_H */
