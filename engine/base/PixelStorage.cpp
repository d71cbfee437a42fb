#include "engine/base/PixelStorage.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace engine {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kPage = 4096;

// The bytes to ask for: whole small pages, and the last huge page filled up when at least
// half of it is used.
size_t roomFor(size_t bytes) {
    const size_t tail = bytes % kHugePage;
    if (tail >= kHugePage / 2) return bytes - tail + kHugePage;
    return (bytes + kPage - 1) / kPage * kPage;
}

}  // namespace

void* allocatePixelBytes(size_t bytes) {
    if (bytes < kHugePage) {
        void* p = std::malloc(bytes ? bytes : 1);
        if (!p) throw std::bad_alloc();
        return p;
    }
    const size_t room = roomFor(bytes);
    if (room < bytes) throw std::bad_alloc();  // wrapped around
    void* p = nullptr;
    if (posix_memalign(&p, kHugePage, room) != 0) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // Only advice, given before the first touch (a page already in place keeps its 2 MiB
    // range in small pages): where huge pages are off or used up, small ones serve as before.
    madvise(p, room, MADV_HUGEPAGE);
#endif
    return p;
}

}  // namespace engine
