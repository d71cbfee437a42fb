#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/assets/AssetSource.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/AffineBlit.h"
#include "engine/render/TintCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/ImageDecoder.h"
#include "engine/texture/TextureCache.h"

namespace {

using namespace engine;
using services_test::ScratchDir;
using services_test::TraceRecorder;

// A turned draw of a picture, as a stamp or a spinning sprite is drawn, which keeps a bordered
// copy of it for the next.
void drawTurnedAndKept(const Texture& picture) {
    std::vector<uint32_t> target(16 * 16);
    const ClipBox whole{0, 0, 16, 16};
    const AffineTransform toTexel =
        AffineTransform::rotationClockwise(30).then(AffineTransform::translation(8, 8)).inverted();
    blitAffine({target.data(), 16, 16}, picture.pixels(), picture.width(), picture.height(),
               toTexel, whole, whole, BlitOp::Over, 256, Color3B::white(),
               {picture.serial(), picture.version(), 0});
}

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousSource_ = assetSource();
        std::filesystem::create_directories(dir_ / "assets");
        setAssetRoot(dir_ / "assets");
        resetMissingAssets();
        const uint32_t pixels[6] = {0xffffffff, 0xff000000, 0xff112233,
                                    0xff445566, 0xff778899, 0xffaabbcc};
        ASSERT_TRUE(writePng((dir_ / "assets" / "a.png").string(), 3, 2, pixels));
        ASSERT_TRUE(writePng((dir_ / "assets" / "b.png").string(), 1, 1, pixels));
        ASSERT_TRUE(writePng((dir_ / "outside.png").string(), 1, 1, pixels));
        services_test::writeText(dir_ / "assets" / "broken.png", "not an image");
    }
    void TearDown() override {
        AutoreleasePool::drain();
        setAssetSource(previousSource_);
    }

    ScratchDir dir_;
    std::shared_ptr<AssetSource> previousSource_;
    TextureCache cache_;
};

TEST_F(TextureCacheTest, OneTexturePerName) {
    Texture* first = cache_.add("a.png");
    EXPECT_EQ(cache_.add("a.png"), first);
    EXPECT_EQ(cache_.find("a.png"), first);
    EXPECT_EQ(first->width(), 3);
    EXPECT_EQ(first->height(), 2);
    // Index 2 is the last pixel of the first row, and its value must survive writing and decoding
    // unchanged.
    EXPECT_EQ(first->pixels()[2], 0xff112233u);
    EXPECT_EQ(first->file(), "a.png");
    EXPECT_EQ(cache_.count(), 1u);
}

// Names that cannot be loaded, or would reach outside the asset folder, stand in as empty
// textures and are reported once as missing.
TEST_F(TextureCacheTest, UnloadableNamesGiveEmptyTextureAndOneMissingTrace) {
    // A missing file, an undecodable one, a step up, an absolute path, a path that goes into "sub"
    // and then up two levels, and an empty name.
    const std::string names[] = {"nothing.png",           "broken.png",
                                 "../outside.png",        (dir_ / "outside.png").string(),
                                 "sub/../../outside.png", ""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TraceRecorder recorder;
        Texture* texture = cache_.add(name);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->empty());
        EXPECT_EQ(texture->size(), Size(0, 0));
        EXPECT_EQ(cache_.add(name), texture);
        const auto missing = recorder.named("missing");
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0].fields.value("file", std::string("?")), name);
    }
}

TEST_F(TextureCacheTest, AssetReadsStayInsideTheRoot) {
    EXPECT_TRUE(assetExists("a.png"));
    ASSERT_TRUE(readAsset("a.png"));
    EXPECT_EQ(readAsset("a.png")->size(), std::filesystem::file_size(dir_ / "assets" / "a.png"));
    for (const std::string& name : std::initializer_list<std::string>{
             "../outside.png", (dir_ / "outside.png").string(), "nothing.png", "", "."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(assetExists(name));
        EXPECT_FALSE(readAsset(name));
    }
}

// A file past the bound is refused, not held (a sparse file: nothing is written to disk).
TEST_F(TextureCacheTest, AssetsPastTheBoundReadAsMissing) {
    const auto huge = dir_ / "assets" / "huge.png";
    services_test::writeText(huge, "");
    std::filesystem::resize_file(huge, kMaxAssetBytes + 1);
    EXPECT_FALSE(readAsset("huge.png"));
    std::filesystem::resize_file(huge, kMaxAssetBytes);
    ASSERT_TRUE(readAsset("huge.png"));
    EXPECT_EQ(readAsset("huge.png")->size(), kMaxAssetBytes);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsOnlyTexturesHeldElsewhere) {
    RefPtr<Texture> held = cache_.add("a.png");
    cache_.add("b.png");
    cache_.add("nothing.png");
    // Still in the autorelease pool: someone may yet take them this frame.
    cache_.removeUnused();
    EXPECT_EQ(cache_.count(), 3u);

    // Once the pool lets go, only "a.png" has a holder besides the cache, so the other two can be
    // dropped.
    AutoreleasePool::drain();
    cache_.removeUnused();
    EXPECT_EQ(cache_.count(), 1u);
    EXPECT_EQ(cache_.find("a.png"), held.get());
    EXPECT_EQ(cache_.find("b.png"), nullptr);

    cache_.removeAll();
    EXPECT_EQ(cache_.count(), 0u);
    EXPECT_EQ(held->width(), 3);  // the holder's reference keeps it alive
}

}  // namespace

// After a change of screen the director's cache keeps only what the new screen uses: a picture
// both screens show stays the same texture, one only the old screen showed is dropped once the
// old scene has gone (at once, or when a transition ends). Tinted and bordered copies all go then
// too, with no frame drawn after (a logic-only run draws none), and on a reset.
TEST_F(TextureCacheTest, AChangeOfScreenDropsWhatOnlyTheOldScreenUsed) {
    Director& director = Director::instance();
    const auto sceneShowing = [](std::initializer_list<const char*> files) {
        Scene* scene = Scene::create();
        for (const char* file : files) scene->addChild(Sprite::create(file));
        return scene;
    };
    for (const TransitionKind kind : {TransitionKind::None, TransitionKind::Fade}) {
        SCOPED_TRACE(kind == TransitionKind::None ? "at once" : "through a fade");
        director.runWithScene(sceneShowing({"a.png", "b.png"}));
        director.stepFrame(1.0 / 60);
        Texture* shared = director.textures().find("b.png");
        ASSERT_NE(shared, nullptr);
        TintCache::shared().tinted(*shared, {255, 0, 0});
        ASSERT_GT(TintCache::shared().size(), 0u);
        drawTurnedAndKept(*shared);
        ASSERT_GT(keptCopyTexels(), 0u);
        director.replaceScene(sceneShowing({"b.png"}), kind,
                              kind == TransitionKind::None ? 0 : 0.1f);
        director.stepFrame(1.0 / 60);
        if (kind != TransitionKind::None) {
            EXPECT_NE(director.textures().find("a.png"), nullptr) << "still shown in the fade";
            for (int i = 0; i < 10; ++i) director.stepFrame(1.0 / 60);
        }
        EXPECT_EQ(director.textures().find("a.png"), nullptr);
        EXPECT_EQ(director.textures().find("b.png"), shared);
        EXPECT_EQ(TintCache::shared().size(), 0u);
        EXPECT_EQ(keptCopyTexels(), 0u);
        // and when the director is reset, with the scenes it ends
        TintCache::shared().tinted(*shared, {255, 0, 0});
        drawTurnedAndKept(*shared);
        director.reset();
        EXPECT_EQ(TintCache::shared().size(), 0u);
        EXPECT_EQ(keptCopyTexels(), 0u);
    }
}
