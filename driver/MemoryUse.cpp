/*
 * Reads the process's memory from the system and the allocator, and first brings the game to a
 * known screen so that two readings can be compared.
 */
#include "driver/MemoryUse.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "app/Navigation.h"
#include "driver/NodeDump.h"
#include "driver/Session.h"
#include "engine/base/PixelStorage.h"
#include "engine/core/Director.h"
#include "engine/texture/TextureCache.h"

namespace driver {

size_t residentBytes() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
    std::fclose(statm);
    // statm counts pages: 1000 resident pages of 4096 bytes make 4,096,000.
    return read ? size_t(resident) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

size_t liveBytes() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd + engine::mappedPixelBytes();
}

bool settleOnTheTitleScreen(Session& session) {
    engine::Director& director = engine::Director::instance();
    // Bounded, so a scene that stays pending cannot hold this up beyond ten frames.
    for (int i = 0; i < 10 && director.hasPendingScene(); ++i) session.frame();
    if (!app::goTo("Main_Screen")) return false;
    session.wait(3);
    if (runningScreenClass() != "Main_Screen" || director.inTransition()) return false;
    director.textures().removeUnused();
    return true;
}

}  // namespace driver
