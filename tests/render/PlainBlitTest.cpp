#include <pixman.h>

#include "BlitTestSupport.h"
#include "RenderTestSupport.h"
#include "engine/base/Random.h"
#include "engine/render/PixmanPainter.h"
#include "engine/render/PlainBlit.h"

using namespace engine;

namespace {

constexpr int kW = 80, kH = 40;

using blittest::Alpha;
using blittest::randomImage;

std::vector<uint32_t> background() {
    std::vector<uint32_t> pixels(size_t(kW) * kH);
    for (uint32_t& p : pixels) p = random32() % 3 ? 0xff000000u | random32() : random32();
    return pixels;
}

// The image's box on the target, as the painter finds it.
ClipBox footprint(int w, int h, int x, int y) {
    return {std::max(0, x), std::max(0, y), std::min(kW, x + w), std::min(kH, y + h)};
}

// The same drawing by pixman, as the painter asked it before: "source" or "over", a solid mask
// holding `mask16` for the opacity (none at 0xffff), the clips as the target's clip region.
std::vector<uint32_t> reference(std::vector<uint32_t> target, std::vector<uint32_t>& pixels, int w,
                                int h, int x, int y, const std::vector<ClipBox>& clips, ScaledOp op,
                                uint16_t mask16) {
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, target.data(), kW * 4);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pixels.data(), w * 4);
    std::vector<pixman_box32_t> boxes;
    for (const ClipBox& c : clips) boxes.push_back({c.x0, c.y0, c.x1, c.y1});
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), int(boxes.size()));
    pixman_image_set_clip_region32(dst, &region);
    const pixman_color_t alpha{0, 0, 0, mask16};
    pixman_image_t* mask = mask16 < 0xffff ? pixman_image_create_solid_fill(&alpha) : nullptr;
    const ClipBox box = footprint(w, h, x, y);
    pixman_image_composite32(op == ScaledOp::Replace ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, src, mask,
                             dst, box.x0 - x, box.y0 - y, 0, 0, box.x0, box.y0, box.x1 - box.x0,
                             box.y1 - box.y0);
    if (mask) pixman_image_unref(mask);
    pixman_region32_fini(&region);
    pixman_image_unref(src);
    pixman_image_unref(dst);
    return target;
}

struct Case {
    const char* name;
    int w, h;  // image texels
    int x, y;  // where its top-left texel lands
};

// Widths around the eight- and sixteen-pixel steps, so each step and each length of tail runs.
// clang-format off
const Case kCases[] = {
    {"one pixel",               1,  1,   5,   6},
    {"narrower than a step",    7,  5,   3,   2},
    {"one AVX2 step",           8,  6,  10,   1},
    {"a step and one",          9,  4,   0,   0},
    {"one AVX-512 step",       16,  7,  21,   9},
    {"a wide step and one",    17,  9,  30,  12},
    {"several steps and a tail", 61, 13, 6,  20},
    {"past the left and top",  40, 30, -13, -11},
    {"past the right, bottom", 37, 25,  55,  22},
    {"wider than the target", 100, 50, -9,  -4},
};
// clang-format on

// Every case, operator, opacity and kind of picture, whole and clipped: pixman's pixels exactly,
// from each code this processor runs.
TEST(PlainBlitTest, GivesPixmansPixels) {
    const std::vector<std::vector<ClipBox>> clipSets = {
        {{0, 0, kW, kH}},
        {{0, 0, 17, 13}, {17, 0, kW, 13}, {5, 13, 29, 31}, {33, 31, 71, kH}, {74, 31, kW, kH}},
    };
    const struct {
        ScaledOp op;
        uint32_t opacity;
        Alpha alpha;
    } ops[] = {{ScaledOp::Replace, 255, Alpha::Opaque}, {ScaledOp::Replace, 140, Alpha::Opaque},
               {ScaledOp::Over, 255, Alpha::Random},    {ScaledOp::Over, 255, Alpha::Patchy},
               {ScaledOp::Over, 255, Alpha::Opaque},    {ScaledOp::Over, 255, Alpha::Clear},
               {ScaledOp::Over, 254, Alpha::Patchy},    {ScaledOp::Over, 140, Alpha::Patchy},
               {ScaledOp::Over, 140, Alpha::Opaque},    {ScaledOp::Over, 1, Alpha::Random}};
    seedRandom(7);
    for (const Case& c : kCases) {
        for (const auto& op : ops) {
            std::vector<uint32_t> pixels = randomImage(c.w, c.h, op.alpha);
            const std::vector<uint32_t> under = background();
            for (const auto& clips : clipSets) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", op " << int(op.op) << ", opacity " << op.opacity
                             << ", alpha " << int(op.alpha) << ", clips " << clips.size());
                const std::vector<uint32_t> want = reference(
                    under, pixels, c.w, c.h, c.x, c.y, clips, op.op, uint16_t(op.opacity * 257));
                for (ScaledCode code :
                     {ScaledCode::Portable, ScaledCode::Avx2, ScaledCode::Avx512}) {
                    if (!scaledCodeRuns(code)) continue;
                    std::vector<uint32_t> got = under;
                    blitPlainWith(code, {got.data(), kW, kH}, pixels.data(), c.w, c.h, c.x, c.y,
                                  footprint(c.w, c.h, c.x, c.y), clips.data(), clips.size(), op.op,
                                  op.opacity);
                    EXPECT_EQ(got, want) << "code " << int(code);
                }
                if (op.alpha != Alpha::Clear && c.w * c.h >= 8) {  // something drawn
                    EXPECT_NE(want, under);
                }
            }
        }
    }
}

// The painter's unscaled draws, wired end to end: at a fractional position they land on whole
// pixels; an opaque picture replaces, a soft one goes over, the opacity is pixman's solid mask
// (its 16-bit alpha made 8 bits as pixman does), a clip region limits it.
class PlainPainterTest : public rendertest::RenderTest {};

TEST_F(PlainPainterTest, DrawsUnscaledPicturesAsPixmanDoes) {
    constexpr int kTw = 45, kTh = 17;
    seedRandom(29);
    const std::vector<uint32_t> opaque = randomImage(kTw, kTh, Alpha::Opaque);
    const std::vector<uint32_t> soft = randomImage(kTw, kTh, Alpha::Patchy);
    const struct {
        const std::vector<uint32_t>* pixels;
        float opacity;
        float x, y;
        bool clipped;
    } draws[] = {{&opaque, 1, 3.4f, 2.6f, false},    {&soft, 1, -6.5f, 4.2f, false},
                 {&soft, 0.3f, 40.7f, -3.3f, false}, {&opaque, 0.6f, 12.f, 20.f, true},
                 {&soft, 0.999f, 20.2f, 9.5f, true}, {&soft, 1, 50.f, 30.f, true}};
    for (const auto& d : draws) {
        SCOPED_TRACE(testing::Message() << "opacity " << d.opacity << " at " << d.x << ", " << d.y
                                        << (d.clipped ? ", clipped" : ""));
        std::vector<uint32_t> pixels = *d.pixels;
        Texture* texture = Texture::create(kTw, kTh, pixels);
        const std::vector<uint32_t> under = background();
        TextureDraw draw;
        draw.texture = texture;
        draw.contentSize = texture->size();
        draw.toSurface = {1, 0, 0, -1, d.x, d.y + kTh};  // content is y up
        draw.opacity = d.opacity;
        std::vector<ClipBox> clips{{0, 0, kW, kH}};
        if (d.clipped) clips = {{4, 0, 30, 9}, {0, 9, 20, 25}, {20, 24, 77, kH}};
        const std::vector<uint32_t> got = blittest::painted(under, kW, kH, draw, clips, d.clipped);

        const uint16_t mask16 = d.opacity < 1 ? uint16_t(d.opacity * 65535 + 0.5f) : 0xffff;
        const ScaledOp op =
            d.pixels == &opaque && d.opacity == 1 ? ScaledOp::Replace : ScaledOp::Over;
        const std::vector<uint32_t> want = reference(under, pixels, kTw, kTh, int(std::round(d.x)),
                                                     int(std::round(d.y)), clips, op, mask16);
        EXPECT_EQ(got, want);
        EXPECT_NE(got, under);
    }
}

}  // namespace
