// Leaving out what later opaque pictures hide: which clip a draw gets, and frames drawn with it
// on that are those drawn with it off, bit for bit, over scenes made to catch a box taken too
// wide (opaque pictures placed, scaled, turned, faded and tinted every way, over labels,
// particles and pictures, in full and in damage-tracked frames).
#include <functional>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/render/FontResolver.h"
#include "engine/render/Occlusion.h"
#include "engine/render/PixmanPainter.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

// The negative y factor turns the picture over, because scene y grows upwards and surface y
// downwards. The two transforms differ only in scale, which is enough to change when narrowing is
// worth doing.
const AffineTransform kScaled{2, 0, 0, -2, 0, 0};    // a picture drawn at twice its size
const AffineTransform kUnscaled{1, 0, 0, -1, 0, 0};  // a picture copied at its own size
// An empty opaque box, for a draw that hides nothing beneath it.
constexpr pixman_box32_t kNothing{0, 0, 0, 0};

// Which pixels of a 200 x 160 surface a fill through the clip narrowed for draw 0 reaches.
struct Narrowing {
    Occlusion::Clip clip;
    Surface surface;
    // The fill is white, so a pixel of another value was kept out by the clip, or the fill was
    // skipped.
    bool filled(int x, int y) const { return at(surface, x, y) == kWhite; }
};

// Draw 0 writes the given box and each later box becomes an opaque draw above it, numbered from 1
// in list order. The result keeps both the decision and the surface, so a test can check the
// choice and the pixels it leads to. A null clip means the frame is not limited.
Narrowing narrowFirst(const pixman_box32_t& writes, const AffineTransform& toSurface,
                      std::initializer_list<pixman_box32_t> laterSolids,
                      const pixman_region32_t* clip = nullptr) {
    Narrowing n{Occlusion::Clip::Kept, blankSurface(200, 160)};
    PixmanPainter painter(n.surface.pixels.data(), 200, 160);
    Occlusion occlusion;
    const size_t count = laterSolids.size() + 1;
    occlusion.start(count, {0, 0, 200, 160});
    size_t i = count;
    // Draws are added from the topmost down. With two boxes count is 3, so the second box becomes
    // draw 2 and the first draw 1, before draw 0 is added. The condition compares before stepping
    // back, so the body starts at the last box, not at the end.
    for (auto it = laterSolids.end(); it-- != laterSolids.begin();)
        occlusion.add(--i, *it, *it, kScaled);
    occlusion.add(0, writes, kNothing, toSurface);
    // The frame's clip is set before narrowing, so that a Kept answer fills through exactly this
    // clip.
    painter.setClip(clip);
    n.clip = occlusion.narrow(painter, 0, clip);
    // A hidden draw is skipped by the caller, as it would be in a frame; the surface then stays
    // blank.
    if (n.clip != Occlusion::Clip::Hidden) painter.fill(kWhite);
    return n;
}

// Boxes are half open: {50, 40, 150, 120} holds x 50 to 149 and y 40 to 119. The checks therefore
// sit in pairs on both sides of an edge, where a box one pixel too wide would show.
TEST(OcclusionClip, KeepsOutWhatLaterOpaqueBoxesHide) {
    const pixman_box32_t all{0, 0, 200, 160};
    {
        SCOPED_TRACE("a scaled draw with a box over its middle");
        // The box hides 100 * 80 = 8000 of 32000 pixels, a quarter, and that is enough for a
        // scaled draw.
        const Narrowing n = narrowFirst(all, kScaled, {{50, 40, 150, 120}});
        EXPECT_EQ(n.clip, Occlusion::Clip::Narrowed);
        EXPECT_FALSE(n.filled(50, 40));
        EXPECT_FALSE(n.filled(149, 119));
        EXPECT_TRUE(n.filled(49, 40));
        EXPECT_TRUE(n.filled(150, 119));
        EXPECT_TRUE(n.filled(100, 120));
    }
    {
        SCOPED_TRACE("a box hiding fewer pixels than a narrowed clip is worth");
        const Narrowing n = narrowFirst(all, kScaled, {{0, 0, 60, 60}});  // 3600
        EXPECT_EQ(n.clip, Occlusion::Clip::Kept);
        // Kept means the hidden pixels are drawn as well: (10, 10) lies under the box and is still
        // filled.
        EXPECT_TRUE(n.filled(10, 10));
    }
    {
        SCOPED_TRACE("a copied draw keeps a box hiding a quarter of it");
        // The same boxes as in the first case, with only the transform changed. A copied pixel
        // costs less than a scaled one, so a quarter hidden does not justify a more complex clip.
        const Narrowing n = narrowFirst(all, kUnscaled, {{50, 40, 150, 120}});
        EXPECT_EQ(n.clip, Occlusion::Clip::Kept);
        EXPECT_TRUE(n.filled(100, 80));
    }
    {
        SCOPED_TRACE("a copied draw mostly hidden is cut around the box");
        const Narrowing n = narrowFirst(all, kUnscaled, {{20, 20, 180, 140}});  // 60 %
        EXPECT_EQ(n.clip, Occlusion::Clip::Narrowed);
        EXPECT_FALSE(n.filled(100, 80));
        EXPECT_TRUE(n.filled(19, 80));
        EXPECT_TRUE(n.filled(180, 80));
    }
    {
        SCOPED_TRACE("a copied draw loses the whole rows a box hides");
        // The box spans the draw's full width, x 20 to 179, so rows 40 to 99 go entirely. That is
        // 60 of 160 rows, or 37.5 %, less than in the case above, yet the draw is narrowed.
        const Narrowing n = narrowFirst({20, 0, 180, 160}, kUnscaled, {{0, 40, 200, 100}});
        EXPECT_EQ(n.clip, Occlusion::Clip::Narrowed);
        EXPECT_FALSE(n.filled(100, 40));
        EXPECT_FALSE(n.filled(100, 99));
        EXPECT_TRUE(n.filled(100, 39));
        EXPECT_TRUE(n.filled(100, 100));
    }
    {
        SCOPED_TRACE("two boxes side by side hide it all");
        // Neither box is enough alone: the first hides x 40 to 99 and the second x 100 to 159.
        // They meet at x = 100 without a gap, so together they hide the draw.
        const Narrowing n =
            narrowFirst({40, 30, 160, 130}, kScaled, {{0, 0, 100, 160}, {100, 20, 200, 140}});
        EXPECT_EQ(n.clip, Occlusion::Clip::Hidden);
    }
    {
        SCOPED_TRACE("one box holding it hides it, however small");
        // Only 100 pixels are hidden, far fewer than the 3600 that were not worth a narrowed clip,
        // but leaving out a draw altogether needs no clip.
        const Narrowing n = narrowFirst({10, 10, 20, 20}, kUnscaled, {{10, 10, 20, 20}});
        EXPECT_EQ(n.clip, Occlusion::Clip::Hidden);
    }
    {
        SCOPED_TRACE("boxes before it hide nothing of it");
        Surface surface = blankSurface(200, 160);
        PixmanPainter painter(surface.pixels.data(), 200, 160);
        Occlusion occlusion;
        occlusion.start(2, all);
        occlusion.add(1, all, kNothing, kScaled);
        occlusion.add(0, all, all, kScaled);
        // The question is asked for draw 1, and the opaque box belongs to draw 0 beneath it. Only
        // higher numbers may hide a draw.
        EXPECT_EQ(occlusion.narrow(painter, 1, nullptr), Occlusion::Clip::Kept);
    }
    {
        SCOPED_TRACE("off, nothing is hidden");
        Surface surface = blankSurface(200, 160);
        PixmanPainter painter(surface.pixels.data(), 200, 160);
        Occlusion occlusion;
        // The last argument switches occlusion off, so even an opaque draw covering the whole
        // surface changes nothing.
        occlusion.start(2, all, false);
        occlusion.add(1, all, all, kScaled);
        occlusion.add(0, all, kNothing, kScaled);
        EXPECT_EQ(occlusion.narrow(painter, 0, nullptr), Occlusion::Clip::Kept);
    }
}

// Narrowing has to subtract from the frame's clip, not replace it. (10, 10) is in the first
// damaged box and clear of the cover, so it is filled; (110, 10) is clear of the cover too, but
// was not damaged and must stay untouched.
TEST(OcclusionClip, StaysInsideTheFramesClip) {
    pixman_region32_t damage;
    const pixman_box32_t boxes[] = {{0, 0, 100, 80}, {120, 100, 200, 160}};
    pixman_region32_init_rects(&damage, boxes, 2);
    const Narrowing n = narrowFirst({0, 0, 200, 160}, kScaled, {{40, 30, 160, 130}}, &damage);
    // The region owns memory and is used inside narrowFirst, so it is released only after that
    // call; the checks below read the surface alone.
    pixman_region32_fini(&damage);
    EXPECT_EQ(n.clip, Occlusion::Clip::Narrowed);
    EXPECT_TRUE(n.filled(10, 10));
    EXPECT_FALSE(n.filled(50, 40));    // hidden
    EXPECT_FALSE(n.filled(110, 10));   // outside the damage
    EXPECT_FALSE(n.filled(150, 120));  // both
    EXPECT_TRUE(n.filled(170, 140));
}

// Pixels no two neighbours share, so a pixel drawn from the wrong layer shows.
Texture* noise(int w, int h, uint32_t seed, bool opaque) {
    Pixels pixels(size_t(w) * h);
    for (uint32_t& p : pixels) {
        // Unsigned arithmetic wraps, so a seed gives the same picture on each run and a failure
        // can be repeated.
        seed = seed * 1664525u + 1013904223u;
        // The top seven bits add 0 to 127, so a see-through picture has alpha from 128 to 255.
        const uint32_t a = opaque ? 255 : 128 + (seed >> 25);
        // Colours are stored premultiplied, so each channel is scaled by alpha and cannot exceed
        // it: with alpha 128 a byte of 255 becomes 128.
        const auto c = [&](int shift) { return ((seed >> shift) & 0xff) * a / 255; };
        p = a << 24 | c(8) << 16 | c(16) << 8 | c(0);
    }
    return Texture::create(w, h, std::move(pixels));
}

class OcclusionFrameTest : public RenderTest {
  protected:
    void SetUp() override { Director::instance().reset(); }
    void TearDown() override {
        // The check is a static switch shared by all compositors. It is turned off here because
        // the test that loops over the covers leaves it on.
        Compositor::checkAgainstFullRedraw(false);
        Director::instance().reset();
        RenderTest::TearDown();
    }
};

struct CoverCase {
    const char* name;
    // Called once the sprite has its parent and the rest of the scene is built, which the case
    // that fades the parent relies on.
    std::function<void(Sprite*)> make;  // the opaque sprite over the others, as it is drawn
};

// Each of the 15 covers is drawn at both fits, 30 scenes in all. A cover that is turned, faded or
// see-through may hide less than its bounds suggest, and treating it as solid would leave out
// pixels that should show.
TEST_F(OcclusionFrameTest, FramesAreThoseDrawnWithoutIt) {
    // clang-format off
    const CoverCase cases[] = {
        {"on whole points",      [](Sprite*) {}},
        {"at a fraction",        [](Sprite* s) { s->setPosition(61.37f, 52.61f); }},
        {"scaled",               [](Sprite* s) { s->setScale(1.37f, 0.83f); }},
        {"flipped",              [](Sprite* s) { s->setFlippedX(true); }},
        {"upside down",          [](Sprite* s) { s->setScaleY(-1.2f); }},
        {"half see-through",     [](Sprite* s) { s->setOpacity(128); }},
        {"nearly opaque",        [](Sprite* s) { s->setOpacity(254); }},
        {"tinted",               [](Sprite* s) { s->setColor({200, 90, 40}); }},
        {"turned",               [](Sprite* s) { s->setRotation(30); }},
        {"turned a half",        [](Sprite* s) { s->setRotation(180); }},
        {"added",                [](Sprite* s) { s->setBlendFunc(BlendFunc::additive()); }},
        {"a speck",              [](Sprite* s) { s->setScale(0.0004f); }},
        {"partly off the edge",  [](Sprite* s) { s->setPosition(-20.5f, 100.25f); }},
        {"see-through picture",  [](Sprite* s) { s->setTexture(noise(70, 50, 9, false)); }},
        {"faded by its parent",  [](Sprite* s) {
             Node* parent = s->parent();
             // Without the cascade the parent's opacity would not reach the cover. The sprite's
             // own opacity stays full, so only the combined value tells that it is see-through.
             parent->setCascadeOpacity(true);
             parent->setOpacity(200);
         }},
    };
    // clang-format on
    struct Fit {
        Size surface, design;
    };
    // The first fit maps a point to a pixel. In the second the ratios are 290 / 160 = 1.8125 and
    // 230 / 120, about 1.917, so picture edges fall between pixels and a rounded box can be wrong.
    const Fit fits[] = {{{160, 120}, {160, 120}}, {{290, 230}, {160, 120}}};
    // Held here so that the pictures outlive each scene and are shared by the 30 runs.
    RefPtr<Texture> ground(noise(160, 120, 1, true)), layer(noise(160, 120, 2, false));
    RefPtr<Texture> picture(noise(40, 30, 3, false)), coverPicture(noise(70, 50, 4, true));
    RefPtr<Texture> second(noise(50, 60, 5, true));
    Director& d = Director::instance();
    for (const Fit& fit : fits)
        for (const CoverCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(fit.surface.width)));
            d.reset();
            d.setSurfaceSize(fit.surface);
            d.setDesignResolution(fit.design);
            Scene* scene = Scene::create();
            scene->addChild(sprite(ground.get(), {0, 0}));
            scene->addChild(sprite(layer.get(), {0, 0}));
            // At 40 x 30 it spans x 50 to 90 and y 45 to 75, wholly inside the unchanged cover's x
            // 40 to 110 and y 35 to 85.
            Sprite* under = sprite(picture.get(), {50, 45});
            scene->addChild(under);
            Label* label = Label::create("Hidden", kFallbackFamily, 14);
            label->setPosition(70, 60);
            scene->addChild(label);
            ParticleSystem* stars = ParticleSystem::createGalaxy(30);
            stars->setPosition(75, 55);
            scene->addChild(stars);
            // A parent for the cover alone, so that fading it leaves the other nodes as they are.
            Node* holder = Node::create();
            scene->addChild(holder);
            Sprite* cover = sprite(coverPicture.get(), {40.f, 35.f});
            holder->addChild(cover);
            // a second cover beside the first, together hiding the label whole
            scene->addChild(sprite(second.get(), {105, 30}));
            c.make(cover);
            d.runWithScene(scene);
            d.stepFrame(1.0 / 60);

            // Each compositor keeps its own surface, because damage tracking builds on the frame
            // drawn there before. One uses both features, one only damage tracking and one only
            // occlusion, so a difference points to the feature at fault.
            Compositor on, off, whole;
            off.setOcclusion(false);
            whole.setDamageTracking(false);
            Surface onFrame, offFrame, wholeFrame;
            Compositor::checkAgainstFullRedraw(true);
            const auto frame = [&] {
                on.renderFrame(onFrame);
                off.renderFrame(offFrame);
                whole.renderFrame(wholeFrame);
                // ASSERT leaves only this lambda, so the later frames of the case are still drawn
                // and compared.
                ASSERT_EQ(onFrame.pixels, offFrame.pixels);
                ASSERT_EQ(wholeFrame.pixels, offFrame.pixels);
            };
            frame();
            // damage-tracked frames: what is under the cover and the cover itself change
            stars->setPosition(76.5f, 54);
            d.stepFrame(1.0 / 60);
            frame();
            under->setPosition(52.25f, 44.5f);
            frame();
            // Moving the cover by 3.5 points uncovers a strip at its left. Layers left out there
            // in earlier frames have to be drawn now, although they did not change themselves.
            cover->setPosition(cover->position().x + 3.5f, cover->position().y - 1.25f);
            frame();
            label->setText("Still hidden");
            frame();
            const Compositor::DamageCheck check = Compositor::damageCheck();
            EXPECT_EQ(check.mismatches, 0) << check.first;
            // No mismatches would mean nothing if no frame had been checked.
            EXPECT_GT(check.frames, 0);
        }
}

// The hidden sprite spans x 50 to 150. Red covers x 20 to 100 and blue x 100 to 160, both over the
// full height, so it takes the two together to hide it.
TEST_F(OcclusionFrameTest, ADrawHiddenByTwoPicturesTogetherIsLeftOut) {
    Director& d = Director::instance();
    d.setSurfaceSize({200, 150});
    d.setDesignResolution({200, 150});
    Scene* scene = Scene::create();
    CountedSprite* hidden = CountedSprite::create(noise(100, 80, 1, false));
    // Puts the position at the corner, so that the sprite starts at x = 50 instead of being
    // centred there.
    hidden->setAnchorPoint({0, 0});
    hidden->setPosition(50, 30);
    scene->addChild(hidden);
    scene->addChild(sprite(solidTexture(80, 150, kRed), {20, 0}));    // its left part
    scene->addChild(sprite(solidTexture(60, 150, kBlue), {100, 0}));  // and its right
    d.runWithScene(scene);
    Compositor compositor, off;
    off.setOcclusion(false);
    Surface frame, offFrame;
    compositor.renderFrame(frame);
    // The counter adds up over both compositors, so it is read before the one without occlusion
    // draws the sprite once.
    EXPECT_EQ(hidden->draws, 0);
    off.renderFrame(offFrame);
    EXPECT_EQ(hidden->draws, 1);
    EXPECT_EQ(frame.pixels, offFrame.pixels);
}

}  // namespace
