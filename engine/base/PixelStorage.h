#pragma once
// Storage for pictures' pixels. A window-sized buffer in fresh 4 KiB pages costs the kernel a
// page fault for every 1024 pixels, and a page to free at exit: about a millisecond for
// 1024 x 768 here, more than decoding or drawing it. Large buffers are therefore placed on
// 2 MiB boundaries and the kernel is told it may back them with huge pages (two faults for a
// window), before anything touches them. A last, partly used huge page is taken whole when at
// least half of it is used anyway, so the memory given away is at most a megabyte a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace engine {

// malloc-compatible: what it returns is released with std::free. Throws std::bad_alloc.
void* allocatePixelBytes(size_t bytes);

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(allocatePixelBytes(n * sizeof(T))); }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    // New pixels are left unset unless given a value: a picture's buffer is written whole
    // right after it is made (decoded, drawn), and clearing it first cost as much again.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

// Premultiplied a8r8g8b8 pixels, top row first, in that storage. `Pixels(n)` and `resize(n)`
// leave the new pixels unset; `Pixels(n, value)` and `assign(n, value)` set them.
using Pixels = std::vector<uint32_t, PixelAllocator<uint32_t>>;

}  // namespace engine
