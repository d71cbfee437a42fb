#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "RenderTestSupport.h"
#include "engine/assets/AssetSource.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleFile.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/texture/ImageDecoder.h"

using namespace engine;
using namespace rendertest;

namespace {

// A gravity emitter: 10 particles living 1 s, so 10 new ones per second.
const char* kGravityFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>maxParticles</key><real>10</real>
  <key>duration</key><real>-1</real>
  <key>emitterType</key><real>0</real>
  <key>particleLifespan</key><real>1</real>
  <key>particleLifespanVariance</key><real>0</real>
  <key>angle</key><real>270</real>
  <key>angleVariance</key><real>10</real>
  <key>speed</key><real>100</real>
  <key>speedVariance</key><real>20</real>
  <key>gravityx</key><real>0</real>
  <key>gravityy</key><real>-300</real>
  <key>startParticleSize</key><real>16</real>
  <key>startParticleSizeVariance</key><real>4</real>
  <key>finishParticleSize</key><real>-1</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0</real>
  <key>startColorAlpha</key><real>1</real>
  <key>startColorVarianceRed</key><real>0.1</real>
  <key>finishColorRed</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>sourcePositionx</key><real>50</real>
  <key>sourcePositiony</key><string>60</string>
  <key>sourcePositionVariancex</key><real>8</real>
  <key>rotationIsDir</key><true/>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>spark.png</string>
</dict>
</plist>)";

// Emission should end at 0.5 s while the particles live 2 s, so the effect outlasts its own
// activity. The source blend factor is deliberately one that the parser does not know, and no
// destination factor is given.
const char* kRadiusFile = R"(<plist version="1.0"><dict>
  <key>maxParticles</key><integer>20</integer>
  <key>emitterType</key><integer>1</integer>
  <key>particleLifespan</key><real>2</real>
  <key>maxRadius</key><real>100</real>
  <key>minRadius</key><real>10</real>
  <key>rotatePerSecond</key><real>90</real>
  <key>duration</key><real>0.5</real>
  <key>blendFuncSource</key><integer>12345</integer>
</dict></plist>)";

// Packs three bytes into a 24-bit number and writes it as four 6-bit digits: the bytes of "not",
// 6e 6f 74, give the digit values 27, 38, 61, 52, which is "bm90". Empty input gives an empty
// string.
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes past the end count as zero, so a short last group still has well-defined digits.
        const uint32_t n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        // One leftover byte ends in "==" and two leftover bytes in a single "=".
        out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
        // 57 input bytes make 19 groups, or 76 digits. The last of those groups starts at offset
        // 54, so the break falls after each full line.
        if (i % 57 == 54) out += '\n';  // line breaks as property-list editors write them
    }
    return out;
}

// Compresses in one call, which works because the output buffer is sized for the worst case
// beforehand.
std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream z{};
    // Window bits of 15 plus 16 make zlib write a gzip header and trailer instead of its own.
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&z, uLong(in.size())) + 32);
    z.next_in = const_cast<uint8_t*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // The buffer was sized by an upper bound; only total_out bytes of it are real output.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

class ParticleTest : public RenderTest {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("mapleday_render_particles_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        previousSource_ = assetSource();
        setAssetRoot(dir_);
        seedRandom(7);
        resetMissingAssets();
    }
    void TearDown() override {
        setTraceSink({});
        setAssetSource(previousSource_);
        std::filesystem::remove_all(dir_);
        RenderTest::TearDown();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // Base64 of a gzip'd 4 x 4 white PNG.
    std::string embeddedWhitePng() {
        const std::vector<uint32_t> white(16, kWhite);
        const auto png = dir_ / "embedded.png";
        EXPECT_TRUE(writePng(png.string(), 4, 4, white.data()));
        std::ifstream in(png, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::filesystem::remove(png);
        return base64(gzip(bytes));
    }
    static void run(ParticleSystem* system, float seconds) {
        for (float t = 0; t < seconds; t += 1 / 60.f) system->update(1 / 60.f);
    }

    std::filesystem::path dir_;
    std::shared_ptr<AssetSource> previousSource_;
};

TEST_F(ParticleTest, ParsesAGravityEmitter) {
    std::string error;
    const auto config = parseParticleFile(kGravityFile, &error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->mode, EmitterMode::Gravity);
    EXPECT_EQ(config->maxParticles, 10);
    EXPECT_FLOAT_EQ(config->duration, -1);
    // The rate is the maximum over the lifespan: 10 particles / 1 s = 10 per second.
    EXPECT_FLOAT_EQ(config->emissionRate(), 10);
    EXPECT_FLOAT_EQ(config->gravity.y, -300);
    EXPECT_FLOAT_EQ(config->speedVariance, 20);
    EXPECT_FLOAT_EQ(config->startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(config->startColorVariance.r, 0.1f);
    EXPECT_FLOAT_EQ(config->endColor.a, 0);
    EXPECT_FLOAT_EQ(config->endSize, -1);
    EXPECT_EQ(config->sourcePosition, Vec2(50, 60));  // numbers written as strings count too
    EXPECT_TRUE(config->rotationIsDirection);
    EXPECT_EQ(config->blend, BlendFunc::additive());
    EXPECT_EQ(config->textureFile, "spark.png");
}

TEST_F(ParticleTest, ParsesARadiusEmitterAndIgnoresUnknownBlendFactors) {
    const auto config = parseParticleFile(kRadiusFile);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->mode, EmitterMode::Radius);
    EXPECT_FLOAT_EQ(config->maxRadius, 100);
    EXPECT_FLOAT_EQ(config->minRadius, 10);
    EXPECT_FLOAT_EQ(config->rotatePerSecond, 90);
    // An unknown source factor with no destination must leave the normal blend in place, not fail
    // the file.
    EXPECT_EQ(config->blend, BlendFunc::normal());
}

// Each bad text must yield no config and also a reason in the error string.
TEST_F(ParticleTest, MalformedTextIsRejected) {
    const char* bad[] = {
        "",
        "<plist><dict><key>maxParticles</key><real>10</real>",  // cut short
        "<html><body>not a particle file</body></html>",
        "maxParticles = 10",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(parseParticleFile(text, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
    // 1e12 is far beyond a 32-bit integer. An oversized count is cut to the limit, and the file
    // still parses.
    const auto huge =
        parseParticleFile("<plist><dict><key>maxParticles</key><real>1e12</real></dict></plist>");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->maxParticles, kMaxParticlesPerSystem);
}

TEST_F(ParticleTest, EmitsAtMaxOverLifespanAndKeepsTheMaximum) {
    write("fall.plist", kGravityFile);
    write("spark.png", "");  // present but not an image: the effect still runs
    ParticleSystem* system = ParticleSystem::create("fall.plist");
    EXPECT_EQ(system->position(), Vec2(50, 60));
    EXPECT_TRUE(system->isActive());
    // 0.5 s at 10 per second gives about 5 particles, none yet old enough to die.
    run(system, 0.5f);
    EXPECT_GE(system->particleCount(), 4);
    EXPECT_LE(system->particleCount(), 5);
    // After 3.5 s births and deaths balance at 10 per second x 1 s = 10 alive; 9 is allowed for
    // the instant between a death and the next birth.
    run(system, 3);
    EXPECT_LE(system->particleCount(), 10);
    EXPECT_GE(system->particleCount(), 9);
    system->stopSystem();
    // No new particles come after the stop, and 1.1 s outlasts the 1 s lifespan of the youngest.
    run(system, 1.1f);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleTest, DurationEndsEmission) {
    write("ring.plist", kRadiusFile);
    ParticleSystem* system = ParticleSystem::create("ring.plist");
    run(system, 0.3f);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->particleCount(), 0);
    // Now about 0.6 s in, past the 0.5 s duration, but particles born earlier are still alive.
    run(system, 0.3f);
    EXPECT_FALSE(system->isActive());
    // The last birth is near 0.5 s and the life is 2 s, so by about 2.7 s none can remain.
    run(system, 2.1f);
    EXPECT_EQ(system->particleCount(), 0);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleTest, MissingAndMalformedFilesGiveEmptyEffects) {
    std::vector<std::string> missing;
    setTraceSink([&](std::string_view event, const nlohmann::json& fields) {
        if (event == "missing") missing.push_back(fields.dump());
    });
    write("broken.plist", "<plist><dict><key>maxParticles</key>");
    for (const char* name : {"broken.plist", "nowhere.plist"}) {
        ParticleSystem* system = ParticleSystem::create(name);
        ASSERT_TRUE(system) << name;
        EXPECT_EQ(system->imageName(), name);
        EXPECT_FALSE(system->isActive());
        run(system, 1);
        EXPECT_EQ(system->particleCount(), 0);
    }
    // The broken file exists, so only the absent one may be reported, and only once.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("nowhere.plist"), std::string::npos);
}

TEST_F(ParticleTest, EmbeddedTextureIsDecodedAndDrawn) {
    std::string file = kGravityFile;
    const std::string data =
        "<key>textureImageData</key><string>" + embeddedWhitePng() + "</string>";
    // The text has a single dict, so the first closing tag is the right place to add the key.
    file.insert(file.find("</dict>"), data);
    write("embedded.plist", file);  // spark.png is not there: the embedded image stands in
    ParticleSystem* system = ParticleSystem::create("embedded.plist");
    // Replaces the file's source position of (50, 60) with the middle of the 64 x 64 surface.
    system->setPosition(32, 32);
    run(system, 0.3f);
    ASSERT_GT(system->particleCount(), 0);
    RefPtr<Node> root(Node::create());
    root->addChild(system);
    int lit = 0;
    // The surface starts black, so a red value above 100 can only come from a particle.
    for (uint32_t p : render(root.get(), {64, 64}).pixels) lit += unpack(p).r > 100;
    EXPECT_GT(lit, 0);

    std::string error;
    EXPECT_TRUE(decodeEmbeddedTexture(embeddedWhitePng(), &error)) << error;
    EXPECT_FALSE(decodeEmbeddedTexture("bm90IGd6aXA=", &error));  // "not gzip"
    EXPECT_FALSE(decodeEmbeddedTexture("***", &error));
}

TEST_F(ParticleTest, GalaxyKeepsItsCountAndGlowsBlue) {
    ParticleSystem* galaxy = ParticleSystem::createGalaxy(50);
    const ParticleConfig preset = galaxyPreset(50);
    EXPECT_EQ(preset.maxParticles, 50);
    EXPECT_FLOAT_EQ(preset.duration, -1);
    EXPECT_EQ(preset.blend, BlendFunc::additive());
    // A plain white texture leaves the colour to the particles, which the red and blue sums below
    // rely on.
    galaxy->setTexture(solidTexture(8, 8, kWhite));
    galaxy->setPosition(64, 64);
    run(galaxy, 10);
    EXPECT_TRUE(galaxy->isActive());
    EXPECT_LE(galaxy->particleCount(), 50);
    EXPECT_GE(galaxy->particleCount(), 40);
    RefPtr<Node> root(Node::create());
    root->addChild(galaxy);
    long red = 0, blue = 0;
    for (uint32_t p : render(root.get(), {128, 128}).pixels)
        red += unpack(p).r, blue += unpack(p).b;
    EXPECT_GT(blue, 0);
    EXPECT_GT(blue, 2 * red);
}

TEST_F(ParticleTest, EffectsRunWithTheFramesOfTheRunningScene) {
    Director& director = Director::instance();
    // The Director is one shared instance; resetting it here and at the end keeps scenes from
    // crossing between tests.
    director.reset();
    Scene* scene = Scene::create();
    ParticleSystem* galaxy = ParticleSystem::createGalaxy(30);
    scene->addChild(galaxy);
    EXPECT_EQ(galaxy->particleCount(), 0);
    director.runWithScene(scene);
    // Sixty frames make one second. Nothing here calls update on the system, so its particles can
    // only come from the running scene's frames.
    for (int frame = 0; frame < 60; ++frame) director.stepFrame(1 / 60.0);
    const int alive = galaxy->particleCount();
    EXPECT_GT(alive, 5);
    director.pause();  // paused: no updates
    for (int frame = 0; frame < 60; ++frame) director.stepFrame(1 / 60.0);
    EXPECT_EQ(galaxy->particleCount(), alive);
    // Resumed before the reset so that the pause does not rest on the reset to be undone.
    director.resume();
    director.reset();
}

}  // namespace
