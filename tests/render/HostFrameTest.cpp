// Frames for a host's own buffer: the byte order, the rows' stride, and the box that says what
// changed, which must hold every changed pixel and nothing more.
#include <algorithm>
#include <array>
#include <cstring>
#include <random>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/render/HostFrame.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr int kStride = kWidth * 4 + 12;  // rows with padding the frame must not touch
// Buffers are filled with this byte throughout, so a pixel that was never written shows up as well
// as a row's padding that was.
constexpr uint8_t kPadding = 0xee;

using Buffer = std::vector<uint8_t>;

Buffer hostBuffer() { return Buffer(size_t(kStride) * kHeight, kPadding); }

// The R, G, B, A bytes of an a8r8g8b8 word.
std::array<uint8_t, 4> bytesOf(uint32_t p) {
    // Shifts make the result independent of the processor's byte order: 0xff402010 gives 0x40,
    // 0x20, 0x10, 0xff.
    return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
}

// Pixels whose four bytes differ between two buffers of the same layout.
PixelBox differing(const Buffer& a, const Buffer& b, int width, int height, int stride) {
    // Starts inside out, so the first differing pixel sets all four edges. The right and bottom
    // edges are exclusive: a single change at (5, 4) gives {5, 4, 6, 5}. Padding is not compared.
    PixelBox box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (std::memcmp(&a[size_t(y) * stride + 4 * x], &b[size_t(y) * stride + 4 * x], 4)) {
                box.x1 = std::min(box.x1, x), box.x2 = std::max(box.x2, x + 1);
                box.y1 = std::min(box.y1, y), box.y2 = std::max(box.y2, y + 1);
            }
    // With no difference the box is still inside out. It becomes PixelBox{} so that it compares
    // equal to the empty box a draw reports.
    return box.empty() ? PixelBox{} : box;
}

// Runs a two-coloured scene with one small movable sprite. Each test gets a new HostFrame, which
// has drawn into no buffer yet, while the Director is shared by all tests and so is reset before
// and after each.
class HostFrameTest : public RenderTest {
  protected:
    void SetUp() override {
        Director& d = Director::instance();
        d.reset();
        d.setSurfaceSize({kWidth, kHeight});
        // Half the surface size, so one point is 2 x 2 pixels and the 3 x 2 mover covers 6 x 4
        // pixels. At {4, 4}, counted from the bottom left, it fills columns 8 to 13 and rows 36 to
        // 39.
        d.setDesignResolution({32, 24});
        Scene* scene = Scene::create();
        scene->addChild(sprite(splitTexture(32, 24, kRed, 0xff402010u), {16, 12}, {0.5f, 0.5f}));
        mover_ = sprite(solidTexture(3, 2, kBlue), {4, 4});
        scene->addChild(mover_);
        d.runWithScene(scene);
        d.stepFrame(0);
    }
    void TearDown() override {
        Director::instance().reset();
        RenderTest::TearDown();
    }
    // The frame as the compositor draws it whole.
    Surface wholeFrame() {
        // A compositor of its own with damage tracking off gives a reference that does not depend
        // on what frames_ remembers from earlier draws.
        Compositor whole;
        whole.setDamageTracking(false);
        Surface s;
        whole.renderFrame(s);
        return s;
    }
    // The frame's rows are packed while the buffer's are kStride bytes apart, hence the two index
    // formulas. A failed ASSERT leaves only this helper, and the calling test goes on.
    void expectHolds(const Buffer& buffer, const Surface& frame) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const auto want = bytesOf(frame.pixels[size_t(y) * kWidth + x]);
                ASSERT_EQ(0, std::memcmp(&buffer[size_t(y) * kStride + 4 * x], want.data(), 4))
                    << "pixel " << x << "," << y;
            }
            for (int k = kWidth * 4; k < kStride; ++k)
                ASSERT_EQ(buffer[size_t(y) * kStride + k], kPadding) << "row " << y;
        }
    }

    HostFrame frames_;
    Sprite* mover_ = nullptr;
};

TEST_F(HostFrameTest, BytesAreRedGreenBlueAlphaInMemory) {
    Buffer buffer = hostBuffer();
    // The result tests true whenever the frame was drawn, even if its box is empty; false means
    // that the draw was refused.
    ASSERT_TRUE(frames_.draw(buffer.data(), kWidth, kHeight, kStride));
    // Row 24 lies clear of the mover, so its last pixel shows the texture's right colour and its
    // first pixel the left one.
    const uint8_t* right = &buffer[size_t(kHeight / 2) * kStride + 4 * (kWidth - 1)];
    EXPECT_EQ((std::array<uint8_t, 4>{right[0], right[1], right[2], right[3]}),
              (std::array<uint8_t, 4>{0x40, 0x20, 0x10, 0xff}));
    const uint8_t* left = &buffer[size_t(kHeight / 2) * kStride];
    EXPECT_EQ((std::array<uint8_t, 4>{left[0], left[1], left[2], left[3]}),
              (std::array<uint8_t, 4>{0xff, 0, 0, 0xff}));
}

TEST_F(HostFrameTest, ChangedBoxIsTheSmallestAroundWhatChanged) {
    const PixelBox whole{0, 0, kWidth, kHeight};
    Buffer buffer = hostBuffer();
    EXPECT_EQ(frames_.draw(buffer.data(), kWidth, kHeight, kStride), whole) << "first draw";
    expectHolds(buffer, wholeFrame());
    EXPECT_EQ(frames_.draw(buffer.data(), kWidth, kHeight, kStride), PixelBox{}) << "repeat";

    // The steps build on each other through the same buffer. In the first, the mover goes from
    // columns 8 to 13 to columns 10 to 15: only 8, 9, 14 and 15 change, and the smallest box
    // around them is {8, 36, 16, 40}.
    struct Step {
        const char* name;
        Vec2 position;
        bool visible;
        bool changes;  // false: redrawn as it was
    } steps[] = {
        {"one point right", {5, 4}, true, true},
        {"over the colour edge", {15, 10}, true, true},
        {"to the corner", {29, 22}, true, true},
        {"hidden", {29, 22}, false, true},
        {"shown where it was", {29, 22}, true, true},
        {"moved and moved back", {29, 22}, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The mover goes away and comes back between two draws. The buffer never sees the place in
        // between, so the box must be empty although the node was moved.
        if (!step.changes) {
            mover_->setPosition({2, 2});
            Director::instance().stepFrame(1.f / 60);
        }
        mover_->setPosition(step.position);
        mover_->setVisible(step.visible);
        Director::instance().stepFrame(1.f / 60);
        // The draw writes in place, so the old bytes have to be copied first to work out the
        // expected box.
        const Buffer before = buffer;
        const auto box = frames_.draw(buffer.data(), kWidth, kHeight, kStride);
        ASSERT_TRUE(box);
        EXPECT_EQ(*box, differing(before, buffer, kWidth, kHeight, kStride));
        EXPECT_EQ(box->empty(), !step.changes);
        // The box check alone would miss a change that was neither written nor reported; comparing
        // with a whole frame catches it.
        expectHolds(buffer, wholeFrame());
    }
}

TEST_F(HostFrameTest, AnotherBufferOrSizeIsWrittenWhole) {
    const PixelBox whole{0, 0, kWidth, kHeight};
    Buffer a = hostBuffer(), b = hostBuffer();
    EXPECT_EQ(frames_.draw(a.data(), kWidth, kHeight, kStride), whole);
    EXPECT_EQ(frames_.draw(b.data(), kWidth, kHeight, kStride), whole) << "another buffer";
    // Only the last buffer counts: the first one still holds the right pixels, but it is written
    // whole again after a draw into another.
    EXPECT_EQ(frames_.draw(a.data(), kWidth, kHeight, kStride), whole) << "the first again";
    Buffer tight(size_t(kWidth) * 4 * kHeight);
    EXPECT_EQ(frames_.draw(tight.data(), kWidth, kHeight, kWidth * 4), whole) << "another stride";

    const Buffer untouched = a;
    // A size other than the surface's is refused before a byte is written, which the comparison
    // with the copy confirms.
    EXPECT_FALSE(frames_.draw(a.data(), kWidth - 1, kHeight, kStride)) << "not the surface size";
    EXPECT_EQ(a, untouched);
    Director::instance().setSurfaceSize({kWidth / 2, kHeight / 2});
    EXPECT_FALSE(frames_.draw(a.data(), kWidth, kHeight, kStride)) << "the old size";
    EXPECT_EQ(a, untouched);
    // The smaller frame fits the old buffer at the old stride, using the first 128 bytes of each
    // of the first 24 rows.
    EXPECT_EQ(frames_.draw(a.data(), kWidth / 2, kHeight / 2, kStride),
              (PixelBox{0, 0, kWidth / 2, kHeight / 2}))
        << "the new size";
}

TEST_F(HostFrameTest, AfterResetTheNextDrawIsWhole) {
    Buffer buffer = hostBuffer();
    ASSERT_TRUE(frames_.draw(buffer.data(), kWidth, kHeight, kStride));
    // Without the reset, this second draw into the same buffer would report an empty box, as
    // nothing in the scene has changed.
    frames_.reset();
    EXPECT_EQ(frames_.draw(buffer.data(), kWidth, kHeight, kStride),
              (PixelBox{0, 0, kWidth, kHeight}));
}

// The copy works four pixels at a time: changes at every place within a group of four, boxes
// of every width (with a rest of 0 to 3 pixels) and rows with nothing changed.
TEST(CopyChangedPixels, FindsExactlyTheChangedPixels) {
    // The fixed seed repeats the same rounds on every run, so a round number in a failure can be
    // reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int w = 1 + int(random() % 23), h = 1 + int(random() % 9);
        const int stride = 4 * w + 4 * int(random() % 3);
        Surface frame{w, h, Pixels(size_t(w) * h)};
        for (uint32_t& p : frame.pixels) p = random();
        Buffer was(size_t(stride) * h, kPadding);
        copyAllPixels(frame, was.data(), stride);
        Buffer buffer = was;
        // a few pixels change, and the boxes cover them (and more)
        const int changes = int(random() % 4);
        for (int k = 0; k < changes; ++k) {
            const size_t at = random() % frame.pixels.size();
            // One flipped bit in any channel must count as a change. Two picks can flip the same
            // bit back, so the expected box comes from comparing bytes and not from the picked
            // places.
            frame.pixels[at] ^= 1u << (random() % 32);
        }
        Buffer expected(buffer.size(), kPadding);
        copyAllPixels(frame, expected.data(), stride);
        // The two boxes split the frame at half its height, and one result must span the changes
        // in both. With a height of 1 the first box has no rows.
        const PixelBox box =
            copyChangedPixels(frame, {{0, 0, w, h / 2}, {0, h / 2, w, h}}, buffer.data(), stride);
        EXPECT_EQ(buffer, expected);
        EXPECT_EQ(box, differing(was, expected, w, h, stride));
    }
}

// The buffer starts at zero and the frame is all red, so a pixel's first byte tells whether it was
// written: 0xff if so, 0 if not.
TEST(CopyChangedPixels, LeavesPixelsOutsideTheBoxesAlone) {
    Surface frame{8, 2, Pixels(16, kRed)};
    Buffer buffer(8 * 4 * 2, 0);
    const PixelBox box = copyChangedPixels(frame, {{2, 1, 7, 2}}, buffer.data(), 8 * 4);
    EXPECT_EQ(box, (PixelBox{2, 1, 7, 2}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(buffer[size_t(y) * 32 + 4 * x], (y == 1 && x >= 2 && x < 7) ? 0xff : 0)
                << x << "," << y;
    // The five pixels copied before are already right, but the changes around them still stretch
    // the box over the whole frame. The same call once more finds nothing to change.
    EXPECT_EQ(copyChangedPixels(frame, {{0, 0, 8, 2}}, buffer.data(), 8 * 4),
              (PixelBox{0, 0, 8, 2}));
    EXPECT_EQ(copyChangedPixels(frame, {{0, 0, 8, 2}}, buffer.data(), 8 * 4), PixelBox{});
}

}  // namespace
