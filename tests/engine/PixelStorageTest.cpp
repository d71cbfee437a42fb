// Pixel storage: every buffer starts on a 64-byte boundary, a window-sized one on a 2 MiB
// boundary (the kernel can then back it with huge pages from its first touch); it holds what is
// written, and a large buffer's pages leave the process when it is freed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include "engine/base/PixelStorage.h"

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

TEST(PixelStorage, BuffersOfEverySizeHoldWhatIsWrittenOnAlignedStarts) {
    // below and at the mapping threshold, a huge page less a pixel, 1024 x 768, a window
    // twice that, and one whose last huge page is barely used
    const size_t counts[] = {1,
                             16,
                             engine::kMappedBytes / 4 - 1,
                             engine::kMappedBytes / 4,
                             kHugePage / 4 - 1,
                             size_t(1024) * 768,
                             size_t(2048) * 1536,
                             size_t(1100) * 1000};
    for (size_t count : counts) {
        engine::Pixels pixels(count, 0xff336699u);
        EXPECT_EQ(uintptr_t(pixels.data()) % 64, 0u) << count;
        if (!kSanitized && count * 4 >= kHugePage) {
            EXPECT_EQ(uintptr_t(pixels.data()) % kHugePage, 0u) << count;
        }
        EXPECT_EQ(pixels.front(), 0xff336699u);
        EXPECT_EQ(pixels.back(), 0xff336699u);
        pixels.back() = 1;
        EXPECT_EQ(pixels[count - 1], 1u);
    }
}

TEST(PixelStorage, GrowingAcrossTheMappingThresholdKeepsThePixels) {
    engine::Pixels pixels(1000, 5u);
    pixels.resize(size_t(1) << 20, 6u);  // from the heap to a mapping
    EXPECT_EQ(pixels[999], 5u);
    EXPECT_EQ(pixels.back(), 6u);
    pixels.resize(10);
    pixels.shrink_to_fit();  // and back
    EXPECT_EQ(pixels[9], 5u);
}

TEST(PixelStorage, AFreedLargeBufferLeavesTheProcess) {
    if (kSanitized) GTEST_SKIP() << "under AddressSanitizer pictures come from its heap";
    const size_t bytes = size_t(16) << 20;
    const size_t mappedBefore = engine::mappedPixelBytes();
    size_t before = residentBytes(), held = 0;
    {
        const engine::Pixels pixels(bytes / 4, 0x01020304u);  // every page touched
        held = residentBytes();
        EXPECT_EQ(engine::mappedPixelBytes() - mappedBefore, bytes);
    }
    const size_t after = residentBytes();
    EXPECT_GE(held, before + bytes - (size_t(1) << 20));
    EXPECT_LT(after, before + (size_t(1) << 20)) << "held " << held << ", before " << before;
    EXPECT_EQ(engine::mappedPixelBytes(), mappedBefore);
}

}  // namespace
