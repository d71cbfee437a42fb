/*
 * Holds the scaled blitter to pixman's output, pixel for pixel. Each test builds a picture, a
 * background, a target box and a transform from that box's corner to texels, then draws once
 * through pixman for reference and once through the code under test. Fixed cases and random draws
 * call the blitter directly with each instruction set the processor runs; another test goes
 * through the painter, and the last checks which transforms are refused. The random seeds are
 * fixed, so failures repeat.
 */
#include <pixman.h>

#include "BlitTestSupport.h"
#include "RenderTestSupport.h"
#include "engine/base/Random.h"
#include "engine/render/PixmanPainter.h"
#include "engine/render/ScaledBlit.h"

using namespace engine;

namespace {

// The target's size for the fixed cases and the painter test; the random test keeps the height but
// widens the target.
constexpr int kW = 48, kH = 40;

using blittest::Alpha;
// Runs of seven texels: runs of drawn pixels wholly clear or wholly opaque, as over a screen's
// overlays.
std::vector<uint32_t> image(int w, int h, Alpha kind) {
    return blittest::randomImage(w, h, kind, 7);
}

// One placement of an image. Surface x is ox + sx * texel, so with a negative sx the image extends
// to the left of ox.
struct Case {
    const char* name;
    int w, h;          // image texels
    float sx, sy;      // surface pixels per texel (negative x: flipped)
    float ox, oy;      // where the image's top-left corner lands
    bool wholeTarget;  // the box is the whole target (pads far past the image), not the image's
};

// clang-format off
const Case kCases[] = {
    {"doubled",                 20, 16,  2.0f,   2.0f,    3.0f,   2.0f,  false},
    {"zoomed, fractional",      30, 24,  1.93f,  2.07f,  -7.3f,  -5.6f,  false},
    {"grown a lot",              5,  4,  9.7f,   8.3f,    1.4f,   0.6f,  false},
    {"shrunk",                  60, 50,  0.61f,  0.7f,    2.25f,  1.5f,  false},
    {"shrunk a lot",           200, 160, 0.13f,  0.21f,   4.5f,   3.25f, false},
    {"nearly unscaled",         40, 30,  1.003f, 0.997f,  5.5f,   4.2f,  false},
    {"one texel",                1,  1,  13.0f,  11.0f,   6.3f,   7.7f,  false},
    {"one texel wide",           1,  9,  7.5f,   3.1f,   10.2f,   0.4f,  false},
    {"one texel high",          11,  1,  3.3f,   6.0f,    0.1f,  12.9f,  false},
    {"padded past the edges",   12, 10,  2.5f,   1.75f,  14.6f,  11.1f,  true},
    {"past the surface",        30, 30,  2.2f,   2.4f,  -20.5f, -33.3f,  false},
    {"flipped",                 20, 16, -2.3f,   1.9f,   45.1f,   3.3f,  false},
};
// clang-format on

struct Drawn {
    // Left and top edges are inside the box, right and bottom edges are outside.
    ClipBox box;
    // Takes offsets from the box's corner, not surface coordinates, because the drawing calls
    // start sampling at that corner.
    AffineTransform cornerToTexel;
};

// The image's box on the target as the painter finds it (edges rounded, clamped), and the
// surface -> texel transform from that box's corner. Flipped, texel 0 is at x = ox.
Drawn place(const Case& c) {
    // In the flipped case ox is 45.1 and the width 20 x 2.3 = 46, so the image runs from -0.9 to
    // 45.1 and the box, rounded and clamped, from 0 to 45.
    const float left = c.sx > 0 ? c.ox : c.ox + c.sx * c.w;
    const float right = c.sx > 0 ? c.ox + c.sx * c.w : c.ox;
    ClipBox box{std::max(0, int(std::lround(left))), std::max(0, int(std::lround(c.oy))),
                std::min(kW, int(std::lround(right))),
                std::min(kH, int(std::lround(c.oy + c.sy * c.h)))};
    // Only the box grows; the transform stays. In the padded case the corner then falls at texel x
    // = -14.6 / 2.5 = -5.84, outside the image, where the edge texel must be repeated.
    if (c.wholeTarget) box = {0, 0, kW, kH};
    // The inverse of the placement: texel = (surface - offset) / scale. In the doubled case
    // surface x = 3 gives texel 0 and x = 5 gives texel 1.
    AffineTransform toTexel{1 / c.sx, 0, 0, 1 / c.sy, -c.ox / c.sx, -c.oy / c.sy};
    // The shift to the box's corner comes first, then the scaling; swapped, the shift would be
    // counted in texels.
    return {box, AffineTransform::translation(float(box.x0), float(box.y0)).then(toTexel)};
}

// The same drawing by pixman: bilinear, padded edges, "source" or "over", a solid mask for the
// opacity, the clip as the target's clip region.
std::vector<uint32_t> reference(std::vector<uint32_t> target, int targetWidth,
                                std::vector<uint32_t>& pixels, int w, int h, const Drawn& d,
                                const std::vector<ClipBox>& clips, ScaledOp op, uint32_t opacity) {
    // The target is a copy that pixman draws into and that is returned. Its size must be a whole
    // number of rows.
    const int targetHeight = int(target.size()) / targetWidth;
    // Pixman takes the row stride in bytes, hence the 4. It uses the vector's memory in place and
    // does not free it.
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, targetWidth, targetHeight,
                                                   target.data(), targetWidth * 4);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pixels.data(), w * 4);
    pixman_transform_t m;
    pixman_transform_init_identity(&m);
    // Pixman's transform also runs from target to source, so the values go in without inverting.
    // They become 16.16 fixed point: a step of 0.5 is 32768. Only scale and offset are copied, as
    // these draws never turn.
    m.matrix[0][0] = pixman_double_to_fixed(d.cornerToTexel.a);
    m.matrix[0][2] = pixman_double_to_fixed(d.cornerToTexel.tx);
    m.matrix[1][1] = pixman_double_to_fixed(d.cornerToTexel.d);
    m.matrix[1][2] = pixman_double_to_fixed(d.cornerToTexel.ty);
    pixman_image_set_transform(src, &m);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Samples beyond the image take the nearest edge texel instead of transparent black.
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    std::vector<pixman_box32_t> boxes;
    for (const ClipBox& c : clips) boxes.push_back({c.x0, c.y0, c.x1, c.y1});
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), int(boxes.size()));
    // The image keeps its own copy of the region, so the local one can and must be released below.
    pixman_image_set_clip_region32(dst, &region);
    // Multiplying by 257 repeats the byte in both halves of the 16-bit alpha: 140 (0x8c) becomes
    // 0x8c8c, and 255 would become 0xffff.
    const pixman_color_t alpha{0, 0, 0, uint16_t(opacity * 257)};
    pixman_image_t* mask = opacity < 255 ? pixman_image_create_solid_fill(&alpha) : nullptr;
    // Source coordinates start at 0, 0 because the transform already counts from the box's corner.
    pixman_image_composite32(op == ScaledOp::Replace ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, src, mask,
                             dst, 0, 0, 0, 0, d.box.x0, d.box.y0, d.box.x1 - d.box.x0,
                             d.box.y1 - d.box.y0);
    if (mask) pixman_image_unref(mask);
    pixman_region32_fini(&region);
    pixman_image_unref(src);
    pixman_image_unref(dst);
    return target;
}

// Returns the largest difference in any of the four bytes of any pixel. Zero means identical, and
// a failure shows how far off the drawing is. Both vectors must have the same length.
int worstChannel(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            worst =
                std::max(worst, std::abs(int(a[i] >> shift & 0xff) - int(b[i] >> shift & 0xff)));
    return worst;
}

// Every case, every operator, whole and clipped: pixman's pixels exactly, from each code this
// processor runs.
TEST(ScaledBlitTest, GivesPixmansPaddedBilinearPixels) {
    // The second set leaves gaps between its boxes, so pixels outside the clip must stay as they
    // were; edges such as x = 17 also start and end runs within a group of eight.
    const std::vector<std::vector<ClipBox>> clipSets = {
        {{0, 0, kW, kH}},
        {{0, 0, 17, 13}, {17, 0, kW, 13}, {5, 13, 29, 31}, {33, 31, 41, kH}},
    };
    // Replace is paired only with an opaque picture; the partly clear ones go over.
    const struct {
        ScaledOp op;
        uint32_t opacity;
        Alpha alpha;
    } ops[] = {{ScaledOp::Replace, 255, Alpha::Opaque},
               {ScaledOp::Over, 255, Alpha::Random},
               {ScaledOp::Over, 255, Alpha::Patchy},
               {ScaledOp::Over, 140, Alpha::Patchy}};
    seedRandom(5);
    for (const Case& c : kCases) {
        const Drawn d = place(c);
        // Depends on the transform and the box size alone, so one result serves all operators and
        // clips of the case.
        const auto sampling =
            scaledSampling(d.cornerToTexel, d.box.x1 - d.box.x0, d.box.y1 - d.box.y0);
        // Stops here on failure, because the value is dereferenced below.
        ASSERT_TRUE(sampling) << c.name;
        for (const auto& op : ops) {
            std::vector<uint32_t> pixels = image(c.w, c.h, op.alpha);
            std::vector<uint32_t> background(size_t(kW) * kH);
            // Every seventh pixel is fully clear. The others are translucent and vary in blue by
            // up to 39, which does not carry into green.
            for (size_t i = 0; i < background.size(); ++i)
                background[i] = i % 7 == 0 ? 0 : 0xc0302010u + uint32_t(i % 40);
            for (const auto& clips : clipSets) {
                SCOPED_TRACE(testing::Message() << c.name << ", op " << int(op.op) << ", opacity "
                                                << op.opacity << ", clips " << clips.size());
                const std::vector<uint32_t> want =
                    reference(background, kW, pixels, c.w, c.h, d, clips, op.op, op.opacity);
                for (ScaledCode code :
                     {ScaledCode::Portable, ScaledCode::Avx2, ScaledCode::Avx512}) {
                    // Code for instructions this processor lacks cannot be called, so it is passed
                    // over without failing.
                    if (!scaledCodeRuns(code)) continue;
                    // Each code starts from the untouched background, or it would draw over the
                    // previous one's result.
                    std::vector<uint32_t> got = background;
                    blitScaledWith(code, {got.data(), kW, kH}, pixels.data(), c.w, c.h, *sampling,
                                   d.box, clips.data(), clips.size(), op.op, op.opacity);
                    EXPECT_EQ(worstChannel(got, want), 0) << "code " << int(code);
                }
                // Guards against a case that misses the target and would match without drawing.
                EXPECT_NE(want, background);
            }
        }
    }
}

// Random sizes, scales (flipped either way too), positions and clips: the same, on a wider target
// so the columns fill many groups of eight and start anywhere in one.
TEST(ScaledBlitTest, RandomDrawsGivePixmansPixels) {
    constexpr int kWide = 160;
    seedRandom(17);
    int drawn = 0;
    for (int round = 0; round < 150; ++round) {
        const int w = 1 + int(random32() % 90), h = 1 + int(random32() % 40);
        // The product of two random numbers leans to small scales within 0.2 to 4.2. Every fifth
        // round is flipped in x and every seventh in y, so round 35 is flipped in both.
        const float sx = (0.2f + 4 * random01() * random01()) * (round % 5 == 0 ? -1 : 1);
        const float sy = (0.2f + 4 * random01() * random01()) * (round % 7 == 0 ? -1 : 1);
        // An unflipped image may start up to 20 pixels left of the target. A flipped one already
        // extends left from ox, so it needs no such shift.
        const float ox = kWide * random01() - (sx < 0 ? 0 : 20);
        const float oy = kH * random01() - (sy < 0 ? 0 : 10);
        const float left = std::min(ox, ox + sx * w), right = std::max(ox, ox + sx * w);
        const float top = std::min(oy, oy + sy * h), bottom = std::max(oy, oy + sy * h);
        const ClipBox box{std::max(0, int(std::lround(left))), std::max(0, int(std::lround(top))),
                          std::min(kWide, int(std::lround(right))),
                          std::min(kH, int(std::lround(bottom)))};
        // A random placement can miss the target; an empty box is skipped and does not count as
        // drawn.
        if (box.x0 >= box.x1 || box.y0 >= box.y1) continue;
        const AffineTransform cornerToTexel =
            AffineTransform::translation(float(box.x0), float(box.y0))
                .then(AffineTransform{1 / sx, 0, 0, 1 / sy, -ox / sx, -oy / sy});
        const auto sampling = scaledSampling(cornerToTexel, box.x1 - box.x0, box.y1 - box.y0);
        ASSERT_TRUE(sampling);
        const ScaledOp op = round % 3 == 0 ? ScaledOp::Replace : ScaledOp::Over;
        // Partial opacities run from 1 to 254. Round 9 meets this condition and the one for
        // Replace, so a masked replace is covered as well.
        const uint32_t opacity = round % 4 == 1 ? 1 + random32() % 254 : 255;
        std::vector<uint32_t> pixels = image(w, h,
                                             op == ScaledOp::Replace ? Alpha::Opaque
                                             : round % 2             ? Alpha::Patchy
                                                                     : Alpha::Random);
        std::vector<uint32_t> background(size_t(kWide) * kH);
        // Two thirds of the pixels are forced opaque; the rest are arbitrary bits, whose colours
        // may exceed their alpha, and must still come out as pixman has them.
        for (uint32_t& p : background) p = random32() % 3 ? 0xff000000u | random32() : random32();
        // Both cuts lie strictly inside the target, so none of the three boxes built from them is
        // empty.
        const int cx = 1 + int(random32() % (kWide - 1)), cy = 1 + int(random32() % (kH - 1));
        const std::vector<ClipBox> clips =
            round % 2
                ? std::vector<ClipBox>{{0, 0, kWide, kH}}
                : std::vector<ClipBox>{{0, 0, cx, cy}, {cx, 0, kWide, cy}, {3, cy, kWide - 5, kH}};
        const std::vector<uint32_t> want =
            reference(background, kWide, pixels, w, h, {box, cornerToTexel}, clips, op, opacity);
        for (ScaledCode code : {ScaledCode::Portable, ScaledCode::Avx2, ScaledCode::Avx512}) {
            if (!scaledCodeRuns(code)) continue;
            std::vector<uint32_t> got = background;
            blitScaledWith(code, {got.data(), kWide, kH}, pixels.data(), w, h, *sampling, box,
                           clips.data(), clips.size(), op, opacity);
            // Ends the test at the first mismatch; with the fixed seed, the round number is enough
            // to find the draw again.
            ASSERT_EQ(worstChannel(got, want), 0)
                << "round " << round << " code " << int(code) << ": " << w << " x " << h << " at "
                << sx << " x " << sy;
        }
        drawn += want != background;
    }
    // Shows that skipped or invisible rounds have not hollowed out the test: over 100 of the 150
    // must have changed the target.
    EXPECT_GT(drawn, 100);
}

// The painter's scaled draws, wired end to end: an opaque picture replaces, a soft one goes over,
// opacity is pixman's solid mask, a clip region limits it; pixman's pixels each time. The
// scales and offsets are exact in binary, so the test's own texel transform is the painter's.
class ScaledPainterTest : public rendertest::RenderTest {};

// Builds the box, transform, alpha and operator by hand and compares them, through pixman, with
// what the painter makes of the same TextureDraw.
TEST_F(ScaledPainterTest, DrawsScaledPicturesAsPixmanDoes) {
    constexpr int kTw = 23, kTh = 11;
    seedRandom(23);
    const std::vector<uint32_t> opaque = image(kTw, kTh, Alpha::Opaque);
    const std::vector<uint32_t> soft = image(kTw, kTh, Alpha::Patchy);
    const struct {
        const std::vector<uint32_t>* pixels;
        float opacity;
        bool clipped;
    } draws[] = {{&opaque, 1, false},
                 {&soft, 1, false},
                 {&soft, 0.5f, false},
                 {&opaque, 0.6f, true},
                 {&soft, 1, true}};
    for (const auto& d : draws) {
        SCOPED_TRACE(testing::Message()
                     << "opacity " << d.opacity << (d.clipped ? ", clipped" : ""));
        std::vector<uint32_t> pixels = *d.pixels;
        Texture* texture = Texture::create(kTw, kTh, pixels);
        std::vector<uint32_t> background(size_t(kW) * kH);
        // Each of the 1920 pixels gets a different value, so background moved or copied to the
        // wrong place shows up.
        for (size_t i = 0; i < background.size(); ++i) background[i] = 0x80201008u + uint32_t(i);
        // 2 x 4 pixels a texel, the picture's top-left corner at (-5.5, 2.25)
        TextureDraw draw;
        draw.texture = texture;
        draw.contentSize = texture->size();
        // Content y points up, so the y scale is negative: the top edge at content y = 11 lands at
        // 46.25 - 44 = 2.25.
        draw.toSurface = {2, 0, 0, -4, -5.5f, 2.25f + 4 * kTh};
        draw.opacity = d.opacity;
        // The left edge, -5.5, is clamped to 0; the right edge, 40.5, rounds away from zero to 41;
        // the bottom, 46, is cut to the target's 40 rows.
        const ClipBox box{0, 2, int(std::lround(-5.5f + 2 * kTw)), std::min(kH, 2 + 4 * kTh)};
        std::vector<ClipBox> clips{{0, 0, kW, kH}};
        if (d.clipped) clips = {{4, 0, 30, 9}, {0, 9, 20, 25}};
        const std::vector<uint32_t> got =
            blittest::painted(background, kW, kH, draw, clips, d.clipped);

        // The inverse by hand: x / 2 + 5.5 / 2 and y / 4 - 2.25 / 4, applied after the shift to
        // the box's corner.
        const AffineTransform cornerToTexel =
            AffineTransform::translation(float(box.x0), float(box.y0))
                .then(AffineTransform{0.5f, 0, 0, 0.25f, 2.75f, -0.5625f});
        // Rounds to 16 bits first, then keeps the high byte: 0.5 gives 32768 and so 128.
        const uint32_t alpha = d.opacity < 1 ? uint32_t(d.opacity * 65535 + 0.5f) >> 8 : 255;
        // Replacing is right only when nothing beneath can show: an opaque picture at full
        // opacity.
        const ScaledOp op =
            d.pixels == &opaque && d.opacity == 1 ? ScaledOp::Replace : ScaledOp::Over;
        const std::vector<uint32_t> want =
            reference(background, kW, pixels, kTw, kTh, {box, cornerToTexel}, clips, op, alpha);
        EXPECT_EQ(worstChannel(got, want), 0);
        EXPECT_NE(got, background);
    }
}

// Turned (even by a fixed-point step) or too far out for 32-bit steps: left to pixman.
TEST(ScaledBlitTest, TakesOnlyPlainScales) {
    EXPECT_TRUE(scaledSampling({0.5f, 0, 0, 0.5f, 3, 4}, 100, 100));
    // 0.001 is about 65 steps of 1/65536, so this slant and the one below do not vanish in fixed
    // point.
    EXPECT_FALSE(scaledSampling({0.5f, 0.001f, 0, 0.5f, 3, 4}, 100, 100));
    EXPECT_FALSE(scaledSampling({0.5f, 0, -0.001f, 0.5f, 3, 4}, 100, 100));
    // 1024 columns of 4000 texels reach about 4 million, while 16.16 in 32 bits ends below 32768.
    EXPECT_FALSE(scaledSampling({4000, 0, 0, 1, 0, 0}, 1024, 10));
    // The scale is plain and the box small; the far offset alone must be enough for a refusal.
    EXPECT_FALSE(scaledSampling({1, 0, 0, 1, 30000, 0}, 10, 10));
}

}  // namespace
