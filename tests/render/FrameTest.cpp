// Whole frames through the director: the design fit, the two transitions, and drawing only
// what changed.
#include <functional>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/render/FontResolver.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

class FrameTest : public RenderTest {
  protected:
    void SetUp() override {
        Director& d = Director::instance();
        d.reset();
        d.setSurfaceSize({64, 48});
        d.setDesignResolution({32, 24});
    }
    void TearDown() override {
        Director::instance().reset();
        RenderTest::TearDown();
    }
    // A scene filled with one colour.
    static Scene* filled(uint32_t color) {
        Scene* scene = Scene::create();
        scene->addChild(sprite(solidTexture(32, 24, color), {16, 12}, {0.5f, 0.5f}));
        return scene;
    }
    Pixel pixel(int x, int y) {
        compositor_.renderFrame(surface_);
        return unpack(at(surface_, x, y));
    }

    Compositor compositor_;
    Surface surface_;
};

TEST_F(FrameTest, TheDesignCanvasFillsTheSurface) {
    Director& d = Director::instance();
    Scene* scene = filled(kRed);
    scene->addChild(sprite(solidTexture(2, 2, kBlue), {0, 0}));  // bottom-left corner
    d.runWithScene(scene);
    compositor_.renderFrame(surface_);
    ASSERT_EQ(surface_.width, 64);
    ASSERT_EQ(surface_.height, 48);
    EXPECT_EQ(at(surface_, 0, 47), kBlue);  // 2 x 2 points are 4 x 4 pixels
    EXPECT_EQ(at(surface_, 3, 44), kBlue);
    EXPECT_EQ(at(surface_, 4, 44), kRed);
    EXPECT_EQ(at(surface_, 63, 0), kRed);
    d.setSurfaceSize({32, 24});  // a resized window keeps the whole canvas
    compositor_.renderFrame(surface_);
    EXPECT_EQ(surface_.width, 32);
    EXPECT_EQ(at(surface_, 0, 23), kBlue);
    EXPECT_EQ(at(surface_, 2, 21), kRed);
}

TEST_F(FrameTest, FadeGoesThroughBlack) {
    Director& d = Director::instance();
    d.runWithScene(filled(kRed));
    d.replaceScene(filled(kBlue), TransitionKind::Fade, 1);
    d.stepFrame(0);  // the transition starts
    ASSERT_TRUE(d.inTransition());
    EXPECT_EQ(pixel(32, 24).r, 255);
    d.stepFrame(0.25);
    EXPECT_NEAR(pixel(32, 24).r, 128, 2);  // the old scene half dark
    EXPECT_EQ(pixel(32, 24).b, 0);
    d.stepFrame(0.25);
    EXPECT_LE(pixel(32, 24).r + pixel(32, 24).b, 2);  // black at the midpoint
    d.stepFrame(0.25);
    EXPECT_NEAR(pixel(32, 24).b, 128, 2);  // the new scene half lit
    EXPECT_EQ(pixel(32, 24).r, 0);
    d.stepFrame(0.25);
    EXPECT_FALSE(d.inTransition());
    EXPECT_EQ(pixel(0, 0).b, 255);
}

TEST_F(FrameTest, RoundFadeClosesAndOpensACircle) {
    Director& d = Director::instance();
    d.runWithScene(filled(kRed));
    d.replaceScene(filled(kBlue), TransitionKind::RoundFade, 1);
    d.stepFrame(0);
    d.stepFrame(0.25);
    EXPECT_EQ(pixel(32, 24).r, 255);  // the middle still shows the old scene
    EXPECT_EQ(pixel(0, 0).r, 0);      // the corners are black
    d.stepFrame(0.5);
    EXPECT_EQ(pixel(32, 24).b, 255);  // opening on the new scene
    EXPECT_EQ(pixel(63, 47).b, 0);
    d.stepFrame(0.25);
    EXPECT_EQ(pixel(63, 47).b, 255);
}

// A surface whose pixels were changed to a buffer of another size is drawn whole again, even
// when the buffer is the old one, at the same address.
TEST_F(FrameTest, AResizedBufferIsDrawnWholeAgain) {
    Director::instance().runWithScene(filled(kRed));
    compositor_.renderFrame(surface_);
    surface_.pixels.pop_back();  // capacity kept
    std::fill(surface_.pixels.begin(), surface_.pixels.end(), kWhite);
    compositor_.renderFrame(surface_);
    ASSERT_EQ(surface_.pixels.size(), 64u * 48u);
    for (uint32_t p : surface_.pixels) ASSERT_EQ(p, kRed);
}

// A frame in which nothing changed leaves the surface alone (a mark made on it stays), and
// each kind of change is redrawn exactly as a full redraw would draw it.
TEST_F(FrameTest, OnlyWhatChangedIsRedrawnAndMatchesAFullRedraw) {
    Director& d = Director::instance();
    d.setSurfaceSize({80, 60});  // not the design size: the fit scales every box
    Scene* scene = filled(kRed);
    Sprite* a = sprite(solidTexture(6, 4, kBlue), {8, 8}, {0.5f, 0.5f});
    Sprite* b = sprite(solidTexture(5, 5, 0x80008000u), {10, 9}, {0.5f, 0.5f});
    Label* label = Label::create("Hi", kFallbackFamily, 8);
    label->setPosition(20, 16);
    RenderTexture* canvas = RenderTexture::create(10, 6);
    canvas->setPosition(24, 5);
    ParticleSystem* galaxy = ParticleSystem::createGalaxy(20);
    galaxy->setPosition(6, 18);
    for (Node* n : std::initializer_list<Node*>{a, b, label, canvas, galaxy}) scene->addChild(n);
    d.runWithScene(scene);
    d.stepFrame(0);
    compositor_.renderFrame(surface_);

    surface_.pixels[0] = kWhite;  // nothing changes: nothing is drawn over the mark
    compositor_.renderFrame(surface_);
    EXPECT_EQ(surface_.pixels[0], kWhite);
    surface_.pixels[0] = kRed;
    Compositor::checkAgainstFullRedraw(true);

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    RefPtr<Texture> stamp(solidTexture(3, 3, kGreen));
    const Change changes[] = {
        {"moved", [&] { a->setPosition(9.5f, 7.25f); }},
        {"turned", [&] { a->setRotation(30); }},
        {"scaled", [&] { b->setScale(1.7f); }},
        {"new picture", [&] { b->setTexture(solidTexture(2, 7, kWhite)); }},
        {"faded", [&] { b->setOpacity(90); }},
        {"tinted",
         [&] {
             a->setColor({255, 0, 0});
         }},
        {"hidden", [&] { a->setVisible(false); }},
        {"shown", [&] { a->setVisible(true); }},
        {"z swapped", [&] { a->setLocalZOrder(5); }},
        {"child added",
         [&] {
             b->addChild(sprite(solidTexture(2, 2, kWhite), {0, 0}));
         }},
        {"removed", [&] { b->removeFromParent(); }},
        {"label text", [&] { label->setText("Hello"); }},
        {"canvas stamped",
         [&] {
             canvas->begin();
             canvas->drawInto(sprite(stamp.get(), {4, 3}));
             canvas->end();
         }},
        {"particles ran", [&] { d.stepFrame(1.0 / 60); }},
        {"scene moved", [&] { scene->setPosition(1, -1); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.make();
        compositor_.renderFrame(surface_);
        const Compositor::DamageCheck check = Compositor::damageCheck();
        EXPECT_EQ(check.mismatches, 0) << check.first;
    }
    Compositor::checkAgainstFullRedraw(false);
}

// A stamp into a canvas redraws the pixels around the stamp, not the whole canvas, wherever
// and however the canvas is shown.
TEST_F(FrameTest, AStampedCanvasRedrawsOnlyAroundTheStamp) {
    Director& d = Director::instance();
    const struct Case {
        const char* name;
        std::function<void(RenderTexture*)> place;
    } cases[] = {
        {"as it is", [](RenderTexture*) {}},
        {"flipped", [](RenderTexture* c) { c->sprite()->setFlippedX(true); }},
        {"turned and scaled",
         [](RenderTexture* c) {
             c->setRotation(20);
             c->setScale(0.8f);
         }},
    };
    RefPtr<Texture> tip(solidTexture(3, 3, kGreen));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = filled(kRed);
        RenderTexture* canvas = RenderTexture::create(32, 24);
        canvas->clear({0, 0, 1, 1});
        canvas->setPosition(16, 12);
        c.place(canvas);
        scene->addChild(canvas);
        d.runWithScene(scene);
        d.stepFrame(0);
        compositor_.renderFrame(surface_);
        Compositor::checkAgainstFullRedraw(true);
        for (Vec2 at : {Vec2{3, 3}, Vec2{28, 20}, Vec2{16, 12}}) {
            canvas->begin();
            canvas->drawInto(sprite(tip.get(), at));
            canvas->end();
            compositor_.renderFrame(surface_);
            EXPECT_GT(compositor_.lastDrawnPixels(), 0);
            EXPECT_LT(compositor_.lastDrawnPixels(), 64 * 48 / 8);
        }
        const Compositor::DamageCheck check = Compositor::damageCheck();
        EXPECT_EQ(check.mismatches, 0) << check.first;
        Compositor::checkAgainstFullRedraw(false);
    }
}

}  // namespace

// Layers that stay as they are under something large that changes every frame are drawn once
// and then restored from a copy; whatever changes among them, the frame is still that of a full
// redraw.
TEST_F(FrameTest, UnchangedLayersUnderWhatChangesAreDrawnOnce) {
    Director& d = Director::instance();
    d.setSurfaceSize({70, 50});  // not the design size: the fit scales every box
    Scene* scene = filled(kRed);
    std::vector<CountedSprite*> layers;
    for (uint32_t color : {0x80008000u, 0x40000040u, 0x60303000u}) {  // see-through
        CountedSprite* layer = CountedSprite::create(solidTexture(32, 24, color));
        layer->setPosition(16, 12);
        scene->addChild(layer);
        layers.push_back(layer);
    }
    Sprite* mover = sprite(solidTexture(20, 14, 0xc0a0a0a0u), {2, 2});
    const RefPtr<Sprite> keepMover(mover);  // still moved by nextFrame once it is removed
    scene->addChild(mover);
    d.runWithScene(scene);
    d.stepFrame(0);
    compositor_.renderFrame(surface_);

    float x = 2;
    const auto nextFrame = [&] {
        mover->setPosition(x += 0.75f, 3);
        compositor_.renderFrame(surface_);
    };
    for (int i = 0; i < 3; ++i) nextFrame();
    const int drawsBefore = layers[0]->draws;
    for (int i = 0; i < 5; ++i) nextFrame();
    EXPECT_EQ(layers[0]->draws, drawsBefore);  // restored, not drawn

    Compositor::checkAgainstFullRedraw(true);  // (it draws every frame whole once more)
    for (int i = 0; i < 3; ++i) nextFrame();
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"layer faded", [&] { layers[1]->setOpacity(200); }},
        {"layer hidden", [&] { layers[0]->setVisible(false); }},
        {"layer shown", [&] { layers[0]->setVisible(true); }},
        {"layer moved", [&] { layers[2]->setPosition(15, 12); }},
        {"node added under",
         [&] {
             scene->addChild(sprite(solidTexture(4, 4, kBlue), {3, 3}), -1);
         }},
        {"layer removed", [&] { layers[1]->removeFromParent(); }},
        {"mover removed", [&] { mover->removeFromParent(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.make();
        for (int i = 0; i < 3; ++i) nextFrame();
        const Compositor::DamageCheck check = Compositor::damageCheck();
        EXPECT_EQ(check.mismatches, 0) << check.first;
    }
    Compositor::checkAgainstFullRedraw(false);
}
