/*
 * Checks the list of asset files itself, without writing a pack. The tests walk manifest() or look
 * up single names with findEntry, and cover names, the size of file families, picture sizes and
 * colours, and the textures that particle files need.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "assets/AssetPack.h"
#include "assets/ParticleFiles.h"

namespace {

using assets::AssetKind;
using assets::manifest;

// The pattern must match the whole name, so a longer name that merely contains it is not counted.
int countMatching(const std::string& pattern) {
    const std::regex re(pattern);
    int n = 0;
    for (const auto& e : manifest()) n += std::regex_match(e.file, re);
    return n;
}

TEST(Manifest, NamesAreUniqueAndNonEmpty) {
    std::set<std::string> seen;
    for (const auto& e : manifest()) {
        EXPECT_FALSE(e.file.empty());
        // insert reports false in second when the name was already there.
        EXPECT_TRUE(seen.insert(e.file).second) << "twice: " << e.file;
        // The pack is one flat folder, so a name may not hold a path.
        EXPECT_EQ(e.file.find('/'), std::string::npos) << e.file;
    }
}

// Counts are products of a family's parts: two sizes of 26 letters make 52 PuzzleABC pictures, and
// eight characters with five moods make 40 BathTub pictures. A file added to a family needs its
// count changed here.
TEST(Manifest, FamiliesAreExpandedWithTheirCounts) {
    struct Family {
        const char* pattern;
        int count;
    } const families[] = {
        {R"(Puzzle123_\d+\.png)", 50},
        {R"(PuzzleABC_(Small|Capital)_\d+\.png)", 52},
        {R"(Numbers_Sound_\d+\.mp3)", 50},
        {R"(Alphabet_Sound_\d+\.mp3)", 26},
        {R"(SpellingTypeButton_\d+\.png)", 26},
        {R"(Animal_Book_\d+\.png)", 30},
        {R"(Animal_Book_Sound_\d+\.mp3)", 30},
        {R"(Animal_Voice_.*)", 25},  // 27 calls, two shared
        {R"(Library_Spelling_Page_\d+\.png)", 12},
        {R"(Display_Duck_\d+\.png|OnStandDuck_\d+\.png)", 40},
        {R"(Smoke_Animation\d+\.png)", 20},
        {R"(MILK_DEPTH_\d+\.png)", 10},
        {R"(Shampoo_Animation\d+\.png)", 12},
        {R"(LevelSelection_Level\d+\.png)", 9},
        {R"(Picture_.*\.png)", 50},
        {R"(SpellOut_.*\.png|SpeelOut_.*_0001\.mp3)", 30},
        // character art: eight characters, four girls with their own eyes
        {R"(WV_OnBad_(Boy|Girl)\d_normal\.png)", 8},
        {R"(wakeup_girl_\d_eye_\d\.png)", 12},
        {R"(BathTub_(Boy|Girl)\d_(normal|happy|happy_2|sad|shock)\.png)", 40},
        {R"((Boy|Girl)\d_Mouth_Anim_\d\.png)", 24},
        {R"(BreakFast_Girl\d_Normal\.png)", 4},
        {R"(BreakFast_Boy\d_normal\.png)", 4},
        {R"(Breakfast_(Boy|Girl\d)_Eye\d\.png)", 15},
        {R"((BOY|GIRL)_KICK\d\.png)", 6},
    };
    for (const auto& f : families) EXPECT_EQ(countMatching(f.pattern), f.count) << f.pattern;
}

TEST(Manifest, KeepsTheGamesOwnSpellings) {
    for (const char* file :
         {"MainScreen_ sound.png", "Tooth Brush.m4a", "WV_OnBad_Body.png",
          "wakeup_Stan_view_boy_eye_1.png", "BrushView_Girl3_Eye_2.png", "BathTub_Girl4_Eye3.png",
          "Main_GIRL_SHOES.png", "LevelSelection_Level10.png", "PLAY_AREA_BG.jpg", "CHUBBY.ttf"})
        EXPECT_NE(assets::findEntry(file), nullptr) << file;
    // Near misses must stay unknown: the ninth card's picture is numbered 10, and the breakfast
    // girls are spelled with a capital Normal.
    for (const char* file : {"LevelSelection_Level9.png", "BreakFast_Girl1_normal.png", ""})
        EXPECT_EQ(assets::findEntry(file), nullptr) << file;
}

TEST(Manifest, ImagesHaveSizesAndColoursOfTheirOwn) {
    std::set<uint32_t> colours;
    for (const auto& e : manifest()) {
        if (e.kind != AssetKind::Image) continue;
        EXPECT_GT(e.width, 0) << e.file;
        EXPECT_GT(e.height, 0) << e.file;
        // PackTest recognises a picture's fill by this colour.
        EXPECT_TRUE(colours.insert(e.color).second) << "colour shared: " << e.file;
    }
    // 1024 by 768 is also the design size behind screen positions such as the centre (512, 384).
    const auto* background = assets::findEntry("WV_Background1.png");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->width, 1024);
    EXPECT_EQ(background->height, 768);
}

TEST(Manifest, ParticleTexturesArePartOfThePack) {
    int particles = 0;
    for (const auto& e : manifest()) {
        if (e.kind != AssetKind::Particle) continue;
        ++particles;
        const auto* texture = assets::findEntry(assets::particleTexture(e.file));
        // Stops here on null, because the next line reads the entry.
        ASSERT_NE(texture, nullptr) << e.file;
        EXPECT_EQ(texture->kind, AssetKind::Image);
    }
    // Without this count the loop would pass even if the manifest held no particle files.
    EXPECT_EQ(particles, 5);
}

}  // namespace
