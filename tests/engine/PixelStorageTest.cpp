// Pixel storage: a window-sized buffer starts on a 2 MiB boundary (the kernel can then back
// it with huge pages from its first touch), holds what is written, and stays in the heap's
// books, which the memory checks read.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>

#include "engine/base/PixelStorage.h"

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

TEST(PixelStorage, LargeBuffersStartOnHugePageBoundaries) {
    // 1024 x 768, a window twice that, and one whose last huge page is barely used
    for (size_t count : {size_t(1024) * 768, size_t(2048) * 1536, size_t(1100) * 1000}) {
        engine::Pixels pixels(count, 0xff336699u);
        EXPECT_EQ(uintptr_t(pixels.data()) % kHugePage, 0u) << count;
        EXPECT_EQ(pixels.front(), 0xff336699u);
        EXPECT_EQ(pixels.back(), 0xff336699u);
        pixels.back() = 1;
        EXPECT_EQ(pixels[count - 1], 1u);
    }
    const engine::Pixels small(16, 7u);  // an ordinary block
    EXPECT_EQ(small[15], 7u);
}

TEST(PixelStorage, LargeBuffersCountInTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps its own books of the heap";
#endif
    const auto inUse = [] {
        const struct mallinfo2 heap = mallinfo2();
        return heap.uordblks + heap.hblkhd;
    };
    const size_t before = inUse();
    {
        const engine::Pixels pixels(size_t(1024) * 768, 0u);
        EXPECT_GE(inUse() - before, pixels.size() * sizeof(uint32_t));
    }
    EXPECT_LT(inUse(), before + 4096);  // given back
}

}  // namespace
