#include <pixman.h>

#include <future>
#include <thread>

#include "RenderTestSupport.h"
#include "engine/base/Random.h"
#include "engine/render/AffineBlit.h"
#include "engine/render/AffineBlitPixels.h"

using namespace engine;
using namespace rendertest;

namespace {

// A 13 x 9 image with soft, varied, premultiplied pixels.
std::vector<uint32_t> testImage() {
    std::vector<uint32_t> pixels(13 * 9);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t a = (i * 37) % 256, r = a * ((i * 11) % 7) / 6, g = a * ((i * 5) % 3) / 2;
        pixels[i] = a << 24 | r << 16 | g << 8 | (a - (a * (i % 4)) / 4);
    }
    return pixels;
}

// The same drawing through pixman's general path.
std::vector<uint32_t> reference(std::vector<uint32_t> target, std::vector<uint32_t>& image,
                                const AffineTransform& t, pixman_op_t op, float opacity) {
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, 40, 40, target.data(), 160);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, 13, 9, image.data(), 52);
    pixman_transform_t m;
    pixman_transform_init_identity(&m);
    m.matrix[0][0] = pixman_double_to_fixed(t.a);
    m.matrix[0][1] = pixman_double_to_fixed(t.c);
    m.matrix[0][2] = pixman_double_to_fixed(t.tx);
    m.matrix[1][0] = pixman_double_to_fixed(t.b);
    m.matrix[1][1] = pixman_double_to_fixed(t.d);
    m.matrix[1][2] = pixman_double_to_fixed(t.ty);
    pixman_image_set_transform(src, &m);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    const pixman_color_t alpha{0, 0, 0, uint16_t(opacity * 65535)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&alpha);
    pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, 40, 40);
    pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
    return target;
}

TEST(AffineBlitTest, MatchesPixmansBilinearDrawing) {
    std::vector<uint32_t> image = testImage();
    const struct {
        BlitOp op;
        pixman_op_t reference;
    } ops[] = {{BlitOp::Over, PIXMAN_OP_OVER},
               {BlitOp::OutReverse, PIXMAN_OP_OUT_REVERSE},
               {BlitOp::Add, PIXMAN_OP_ADD}};
    seedRandom(3);
    for (int round = 0; round < 12; ++round) {
        // surface -> texel: turned, scaled and moved so the image lands inside and across the rim
        const AffineTransform toSurface =
            AffineTransform::scaling(0.6f + 2 * random01(), 0.6f + 2 * random01())
                .then(AffineTransform::rotationClockwise(360 * random01()))
                .then(AffineTransform::translation(40 * random01(), 40 * random01()));
        const AffineTransform toTexel = toSurface.inverted();
        const float opacity = round % 3 == 0 ? 0.5f : 1;
        std::vector<uint32_t> background(40 * 40);
        for (size_t i = 0; i < background.size(); ++i)
            background[i] = i % 5 == 0 ? 0 : 0xff204080u + (i % 50);
        for (const auto& op : ops) {
            SCOPED_TRACE(testing::Message() << "round " << round << " op " << int(op.op));
            const std::vector<uint32_t> want =
                reference(background, image, toTexel, op.reference, opacity);
            std::vector<uint32_t> got = background;
            const ClipBox whole{0, 0, 40, 40};
            blitAffine({got.data(), 40, 40}, image.data(), 13, 9, toTexel, whole, whole, op.op,
                       uint32_t(opacity * 256));
            // drawn clip by clip, the same pixels exactly
            std::vector<uint32_t> pieces = background;
            for (const ClipBox& clip :
                 {ClipBox{0, 0, 17, 23}, ClipBox{17, 0, 40, 23}, ClipBox{0, 23, 40, 40}})
                blitAffine({pieces.data(), 40, 40}, image.data(), 13, 9, toTexel, whole, clip,
                           op.op, uint32_t(opacity * 256));
            EXPECT_EQ(pieces, got);
            int worst = 0;
            for (size_t i = 0; i < got.size(); ++i)
                for (int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(int(got[i] >> shift & 0xff) -
                                                     int(want[i] >> shift & 0xff)));
            EXPECT_LE(worst, 3);
        }
    }
}

// One pixel's filter and "over" against their arithmetic written out channel by channel: the
// column first, then across, each truncated; then pixman's rounding. x86-64 draws with the SSE2
// code, arm64 with the portable code, and both must give exactly these values.
TEST(AffineBlitTest, OnePixelArithmeticIsTheSameOnEveryProcessor) {
    const auto channel = [](uint32_t p, int c) { return p >> (8 * c) & 0xff; };
    const auto want = [&](const uint32_t* taps, uint32_t fx, uint32_t fy, uint32_t d) {
        uint32_t s[4], out = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t left =
                (channel(taps[0], c) * (256 - fy) + channel(taps[2], c) * fy) >> 8;
            const uint32_t right =
                (channel(taps[1], c) * (256 - fy) + channel(taps[3], c) * fy) >> 8;
            s[c] = (left * (256 - fx) + right * fx) >> 8;
        }
        for (int c = 0; c < 4; ++c) {
            const uint32_t t = channel(d, c) * (255 - s[3]) + 128;
            out |= std::min(255u, s[c] + ((t + (t >> 8)) >> 8)) << (8 * c);
        }
        return out;
    };
    const auto premultiplied = [] {
        const uint32_t a = random32() & 0xff;
        return a << 24 | (random32() % (a + 1)) << 16 | (random32() % (a + 1)) << 8 |
               random32() % (a + 1);
    };
    const Scale none{256, 256, 256, 256};
    seedRandom(5);
    for (int i = 0; i < 20000; ++i) {
        // a 2 x 2 image: its four pixels are the taps of every point inside it
        const uint32_t taps[4] = {premultiplied(), premultiplied(), premultiplied(),
                                  premultiplied()};
        const Image image{taps, 2, 2};
        const uint32_t fx = random32() & 0xff, fy = random32() & 0xff, d = premultiplied();
        const int32_t u = int32_t(fx << 8), v = int32_t(fy << 8);
        const uint32_t expected = want(taps, fx, fy, d);
        uint32_t inside = d, rim = d, portable = d;
        drawInside<BlitOp::Over>(inside, image, u, v, none);
        drawRim<BlitOp::Over>(rim, image, u, v, none);
        blend<BlitOp::Over>(portable, bilinearPortable(taps[0], taps[1], taps[2], taps[3], fx, fy));
        ASSERT_EQ(inside, expected) << i;
        ASSERT_EQ(rim, expected) << i;
        ASSERT_EQ(portable, expected) << i;
    }
}

// The AVX2 and AVX-512 code give the baseline code's pixels: small images (drawn from a
// bordered copy, kept or not) and big ones, every operator, opacity and tint, clipped and whole,
// shrunk to specks and grown.
TEST(AffineBlitTest, WideCodeGivesTheBaselinePixels) {
    int tried = 0;
    for (const AffineCode code : {AffineCode::Avx2, AffineCode::Avx512}) {
        if (!affineCodeRuns(code)) continue;
        ++tried;
        constexpr int kW = 90, kH = 80;
        seedRandom(11);
        int drawn = 0;
        for (int round = 0; round < 300; ++round) {
            const int w = round % 3 == 0 ? 16 : round % 3 == 1 ? 1 + int(random32() % 20) : 70;
            const int h = round % 3 == 0 ? 16 : round % 3 == 1 ? 1 + int(random32() % 20) : 65;
            std::vector<uint32_t> image(size_t(w) * h);
            for (uint32_t& p : image) {
                const uint32_t a = random32() % 256, c = a ? random32() % (a + 1) : 0;
                p = a << 24 | c << 16 | (c / 2) << 8 | (a - c);
            }
            const float least = round % 7 == 0 ? 0.05f : 0.3f;
            // every eleventh round an exact quarter turn or none (a texel step of zero along a
            // row, which the rows' set-up takes apart), with tint and opacity on some of them
            const int quarter = round % 11 == 0 ? 1 + (round / 11) % 4 : 0;
            const float sx = least + 2 * random01(), sy = least + 2 * random01();
            const AffineTransform turn = quarter == 0
                                             ? AffineTransform::rotationClockwise(360 * random01())
                                         : quarter == 1 ? AffineTransform{0, 1, -1, 0, 0, 0}
                                         : quarter == 2 ? AffineTransform{-1, 0, 0, -1, 0, 0}
                                         : quarter == 3 ? AffineTransform{0, -1, 1, 0, 0, 0}
                                                        : AffineTransform::identity();
            const AffineTransform toSurface =
                AffineTransform::translation(-w / 2.f, -h / 2.f)
                    .then(AffineTransform::scaling(sx, sy))
                    .then(turn)
                    .then(AffineTransform::translation(kW * random01(), kH * random01()));
            std::vector<uint32_t> background(size_t(kW) * kH);
            for (size_t i = 0; i < background.size(); ++i)
                background[i] = 0x80402010u + uint32_t(i);
            const ClipBox whole{0, 0, kW, kH};
            const ClipBox clip = round % 2 ? whole : ClipBox{10, 5, 60, 50};
            const BlitOp op = BlitOp(round % 3);
            const uint32_t opacity = round % 4 == 0 ? 100 : 256;
            const Color3B tint = round % 5 == 0 ? Color3B{200, 90, 30} : Color3B::white();
            // every other image kept by a name of its own
            const ImageIdentity identity{round % 2 ? 1000u * uint64_t(code) + round : 0, 0, 0};
            std::vector<uint32_t> wide = background, baseline = background;
            blitAffineWith(code, {wide.data(), kW, kH}, image.data(), w, h, toSurface.inverted(),
                           whole, clip, op, opacity, tint, identity);
            blitAffineWith(AffineCode::Baseline, {baseline.data(), kW, kH}, image.data(), w, h,
                           toSurface.inverted(), whole, clip, op, opacity, tint);
            ASSERT_EQ(wide, baseline) << "code " << int(code) << " round " << round;
            drawn += wide != background;
        }
        EXPECT_GT(drawn, 200);  // most rounds draw something (the others land outside the clip)
    }
    if (tried == 0) GTEST_SKIP() << "no AVX2 on this processor";
}

}  // namespace

namespace {

// Bordered copies are kept by identity (a small image's at once, a big one's when it is drawn
// again unchanged): each draw below must give the pixels of the image it names now, the same as
// drawing it unknown (a small one copied for that draw alone or, shrunk to a speck, drawn
// without a copy, its rim pixel by pixel, as a big one always is).
TEST(AffineBlitTest, KeptCopiesFollowTheImagesIdentity) {
    constexpr int kW = 90, kH = 80;
    seedRandom(17);
    struct Picture {
        int side;
        std::vector<uint32_t> pixels;
    };
    const auto randomPicture = [](int side) {
        Picture p{side, std::vector<uint32_t>(size_t(side) * side)};
        for (uint32_t& px : p.pixels) {
            const uint32_t a = random32() % 256, c = a ? random32() % (a + 1) : 0;
            px = a << 24 | c << 16 | (a - c) << 8 | c / 2;
        }
        return p;
    };
    const Picture a = randomPicture(16), b = randomPicture(16);
    const Picture big = randomPicture(70), changed = randomPicture(70);
    const struct {
        const Picture* picture;
        ImageIdentity identity;
    } steps[] = {
        {&a, {5, 1, 0}},        // kept
        {&b, {5, 2, 0}},        // the same texture changed
        {&a, {5, 2, 1}},        // a tinted copy of it
        {&b, {5, 2, 0}},        // the changed texture again
        {&a, {6, 0, 0}},        // another texture
        {&big, {7, 0, 0}},      // seen once
        {&big, {7, 0, 0}},      // kept
        {&changed, {7, 1, 0}},  // changed: seen once
        {&changed, {7, 1, 0}},  // kept
        {&big, {7, 0, 0}},      // the first again: its copy is still kept
    };
    for (const float scale : {1.f, 0.15f}) {
        const ClipBox whole{0, 0, kW, kH};
        std::vector<uint32_t> background(size_t(kW) * kH);
        for (size_t i = 0; i < background.size(); ++i) background[i] = 0x80402010u + uint32_t(i);
        for (size_t s = 0; s < std::size(steps); ++s) {
            const Picture& p = *steps[s].picture;
            const AffineTransform toTexel =
                AffineTransform::translation(-p.side / 2.f, -p.side / 2.f)
                    .then(AffineTransform::scaling(scale, scale))
                    .then(AffineTransform::rotationClockwise(33))
                    .then(AffineTransform::translation(kW / 2.f + 0.3f, kH / 2.f + 0.6f))
                    .inverted();
            for (const BlitOp op : {BlitOp::Over, BlitOp::Add}) {
                std::vector<uint32_t> kept = background, unknown = background;
                blitAffine({kept.data(), kW, kH}, p.pixels.data(), p.side, p.side, toTexel, whole,
                           whole, op, 256, Color3B::white(), steps[s].identity);
                blitAffine({unknown.data(), kW, kH}, p.pixels.data(), p.side, p.side, toTexel,
                           whole, whole, op, 256);
                ASSERT_NE(unknown, background);
                EXPECT_EQ(kept, unknown) << "scale " << scale << " step " << s << " op " << int(op);
            }
        }
    }
}

// A change of screen drops the copies every drawing thread keeps, not only the caller's: the
// second drawing thread may draw nothing turned for a long while after.
TEST(AffineBlitTest, ReleasingDropsEveryThreadsKeptCopies) {
    std::vector<uint32_t> picture(20 * 20, 0xff336699u), target(32 * 32);
    const ClipBox whole{0, 0, 32, 32};
    const AffineTransform toTexel = AffineTransform::rotationClockwise(20)
                                        .then(AffineTransform::translation(16, 16))
                                        .inverted();
    const auto drawKept = [&](uint64_t serial) {
        blitAffine({target.data(), 32, 32}, picture.data(), 20, 20, toTexel, whole, whole,
                   BlitOp::Over, 256, Color3B::white(), {serial, 1, 0});
    };
    releaseKeptCopies();
    std::promise<void> drawn, done;
    std::thread other([&] {
        drawKept(901);
        drawn.set_value();
        done.get_future().wait();
    });
    drawn.get_future().wait();
    const size_t othersOnly = keptCopyTexels();
    EXPECT_GT(othersOnly, 0u);
    drawKept(902);
    EXPECT_GT(keptCopyTexels(), othersOnly);
    releaseKeptCopies();
    EXPECT_EQ(keptCopyTexels(), 0u);
    done.set_value();
    other.join();
}

}  // namespace
