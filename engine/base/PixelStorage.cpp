#include "engine/base/PixelStorage.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace engine {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kPage = 4096;
constexpr size_t kAlignment = 64;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapping = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapping = false;
#else
constexpr bool kMapping = true;
#endif
#else
constexpr bool kMapping = true;
#endif

std::atomic<size_t> mapped{0};

bool isMapped(size_t bytes) { return kMapping && bytes >= kMappedBytes; }

size_t wholePages(size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

// A mapping of `length` bytes (whole pages) starting on a 2 MiB boundary: a little more is
// mapped and what lies before and after the boundary-aligned part is given back at once.
void* mapOnHugePage(size_t length) {
    const size_t spare = kHugePage - kPage;
    void* raw =
        mmap(nullptr, length + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = uintptr_t(raw);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + length + spare;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
    void* p = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    // Only advice, given before the first touch (a page already in place keeps its 2 MiB range
    // in small pages): where huge pages are off or used up, small ones serve as before.
    madvise(p, length, MADV_HUGEPAGE);
#endif
    return p;
}

}  // namespace

void* allocatePixelBytes(size_t bytes) {
    if (!isMapped(bytes)) {
        const size_t room = (bytes + kAlignment - 1) / kAlignment * kAlignment;
        if (room < bytes) throw std::bad_alloc();  // wrapped around
        void* p = std::aligned_alloc(kAlignment, room ? room : kAlignment);
        if (!p) throw std::bad_alloc();
        return p;
    }
    const size_t length = wholePages(bytes);
    if (length < bytes || length > SIZE_MAX - kHugePage) throw std::bad_alloc();
    void* p = nullptr;
    if (length >= kHugePage) {
        p = mapOnHugePage(length);
    } else {
        p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) p = nullptr;
    }
    if (!p) throw std::bad_alloc();
    mapped.fetch_add(length, std::memory_order_relaxed);
    return p;
}

void releasePixelBytes(void* p, size_t bytes) noexcept {
    if (!p) return;
    if (!isMapped(bytes)) return std::free(p);
    const size_t length = wholePages(bytes);
    munmap(p, length);
    mapped.fetch_sub(length, std::memory_order_relaxed);
}

size_t mappedPixelBytes() { return mapped.load(std::memory_order_relaxed); }

}  // namespace engine
