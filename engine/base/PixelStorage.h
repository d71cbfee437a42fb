#pragma once
// Storage for pictures' pixels that gives its pages back to the system when freed.
//
// A large block freed to the C library's heap often stays with the process: glibc raises its
// mapping threshold to the size of each mapped block freed, so the next pictures of that size
// come from the heap, which returns memory only from its top. A game that frees a screen's
// pictures would keep their pages. Buffers of kMappedBytes or more are therefore mapped and
// unmapped directly; smaller ones come from the heap, 64-byte aligned like the large ones, so a
// row's first pixels fill a whole vector register.
//
// A window-sized buffer in fresh 4 KiB pages costs the kernel a page fault for every 1024 pixels
// (about a millisecond for 1024 x 768 here), so buffers of a huge page or more start on a 2 MiB
// boundary and the kernel is told it may back them with huge pages before anything touches
// them. Only whole huge pages inside the buffer get one: the last part stays in small pages, so
// no memory is given away.
//
// Under AddressSanitizer every buffer comes from the heap, so overruns and leaks of pictures are
// still caught.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace engine {

constexpr size_t kMappedBytes = size_t(64) << 10;

// Throws std::bad_alloc. What it returns is released with releasePixelBytes and the same size.
void* allocatePixelBytes(size_t bytes);
void releasePixelBytes(void* p, size_t bytes) noexcept;
// Bytes of the pixel buffers mapped apart from the heap now: the heap's own counts
// (mallinfo2) leave them out.
size_t mappedPixelBytes();

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(allocatePixelBytes(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { releasePixelBytes(p, n * sizeof(T)); }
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
