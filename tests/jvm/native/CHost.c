/* A host's own native code in C: the header compiles as C and the library exports the call.
 * Before a start every draw is refused and nothing is written. */
#include <stdio.h>
#include <string.h>

#include "mapleday/host.h"

int main(void) {
    unsigned char pixels[4 * 4 * 4];
    int changed[4] = {-7, -7, -7, -7};
    memset(pixels, 0x5a, sizeof pixels);
    if (mapleday_draw_frame(pixels, 4, 4, 16, changed)) return 1;
    for (size_t i = 0; i < sizeof pixels; ++i)
        if (pixels[i] != 0x5a) return 2;
    for (int i = 0; i < 4; ++i)
        if (changed[i] != -7) return 3;
    puts("refused before the start, nothing written");
    return 0;
}
