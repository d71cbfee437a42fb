#include "driver/MemoryUse.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "engine/base/PixelStorage.h"

namespace driver {

size_t residentBytes() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
    std::fclose(statm);
    return read ? size_t(resident) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

size_t liveBytes() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd + engine::mappedPixelBytes();
}

}  // namespace driver
