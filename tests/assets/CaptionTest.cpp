// Placeholder captions: fitted to their picture (smaller type, then a shorter form), never
// wrapped into stubs; pictures stacked on one spot keep their captions apart; keys and cards
// show what they stand for.
#include <gtest/gtest.h>

#include "assets/AssetPack.h"
#include "assets/ImageFiles.h"

namespace {

using assets::captionForms;
using assets::CaptionLayout;
using assets::fitCaption;

TEST(Caption, FormsGetShorterFromTheFileName) {
    EXPECT_EQ(captionForms("Breakfast_strawberry_1_jam_jar.png"),
              (std::vector<std::string>{"Breakfast_strawberry_1_jam_jar.png",
                                        "Breakfast_strawberry_1_jam_jar", "strawberry_1_jam_jar",
                                        "strawberry_1_jam", "strawberry_1", "strawberry"}));
    EXPECT_EQ(captionForms("BagView_pen1-button.png"),
              (std::vector<std::string>{"BagView_pen1-button.png", "BagView_pen1-button",
                                        "pen1-button", "pen1"}));
    EXPECT_EQ(captionForms("Splash.png"), (std::vector<std::string>{"Splash.png", "Splash"}));
}

// A wrapped caption has no line shorter than kMinCaptionLine, in every picture of the pack and
// in boxes of every shape; a caption on one line may be as short as it is.
TEST(Caption, NoWrappedLineIsAStub) {
    auto check = [](const std::string& file, int w, int h) {
        const CaptionLayout l = fitCaption(captionForms(file), w, h, 6);
        if (l.lines.size() < 2) return;
        for (const auto& line : l.lines)
            EXPECT_GE(int(line.size()), assets::kMinCaptionLine)
                << file << " in " << w << "x" << h << ": \"" << line << "\"";
    };
    for (const auto& e : assets::manifest())
        if (e.kind == assets::AssetKind::Image) check(e.file, e.width, e.height);
    for (int w : {10, 24, 40, 70, 130, 300})
        for (int h : {10, 24, 40, 70, 130, 300}) check("BagView_pencil2-button.png", w, h);
}

TEST(Caption, SmallerTypeThenAShorterForm) {
    struct Case {
        const char* file;
        int w, h;
        const char* firstLine;  // of the caption chosen; "" when nothing fits
        int scale;
    };
    const Case cases[] = {
        // the bag's pen: upright, the extension dropped before the type shrinks to its least
        {"BagView_pen1-button.png", 24, 140, "pen1-button", 2},
        {"BagView_pencil1-button.png", 150, 16, "BagView_pencil1-button", 1},
        {"WV_BedPart2.png", 520, 300, "WV_BedPart2.png", 5},
        {"Splash.png", 1024, 768, "Splash.png", 6},
        // two even lines where they fit; one line of a shorter form where they do not
        {"Breakfast_strawberry_1_jam_jar.png", 110, 26, "Breakfast_strawbe", 1},
        {"Breakfast_strawberry_1_jam_jar.png", 110, 20, "strawberry_1_jam", 1},
        {"WV_Button_level_screen.png", 90, 90, "WV_Butt", 2},
        {"Splash.png", 8, 8, "", 0},
    };
    for (const Case& c : cases) {
        const CaptionLayout l = fitCaption(captionForms(c.file), c.w, c.h, 6);
        EXPECT_EQ(l.scale, c.scale) << c.file << " " << c.w << "x" << c.h;
        EXPECT_EQ(l.lines.empty() ? "" : l.lines.front(), c.firstLine) << c.file;
    }
}

// Caption pixels: inside the border, drawn opaque and not in the picture's own colour.
std::vector<bool> captionMask(const assets::AssetEntry& e) {
    const assets::Raster r = assets::drawPlaceholder(e);
    std::vector<bool> mask(size_t(r.width) * r.height);
    for (int y = 2; y < r.height - 2; ++y)
        for (int x = 2; x < r.width - 2; ++x) {
            const uint8_t* p = &r.rgba[(size_t(y) * r.width + x) * 4];
            const uint32_t rgb = uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
            mask[size_t(y) * r.width + x] = p[3] == 255 && rgb != e.color;
        }
    return mask;
}

TEST(Caption, PicturesOnOneSpotKeepTheirCaptionsApart) {
    const std::vector<std::vector<const char*>> stacks = {
        {"WV_BedPart1.png", "WV_BedPart2.png", "WV_BedPart3.png", "WV_BedPart4.png"},
        {"Breakfast_honney_2_jam_jar.png", "Breakfast_honney_1_jam_jar.png"},
        {"Breakfast_strawberry_2_jam_jar.png", "Breakfast_strawberry_1_jam_jar.png"},
        {"WV_Background1.png", "WV_Background2.png", "WV_Background3.png", "WV_dark-bg.png"},
        {"Tub_BackPart.png", "Tub_FrontPart.png"},
    };
    for (const auto& stack : stacks) {
        std::vector<std::vector<bool>> masks;
        for (const char* file : stack) {
            const assets::AssetEntry* e = assets::findEntry(file);
            ASSERT_TRUE(e) << file;
            masks.push_back(captionMask(*e));
            EXPECT_GT(std::count(masks.back().begin(), masks.back().end(), true), 0)
                << file << " has a caption";
        }
        for (size_t a = 0; a < masks.size(); ++a)
            for (size_t b = a + 1; b < masks.size(); ++b) {
                ASSERT_EQ(masks[a].size(), masks[b].size()) << stack[a] << " " << stack[b];
                size_t both = 0;
                for (size_t i = 0; i < masks[a].size(); ++i) both += masks[a][i] && masks[b][i];
                EXPECT_EQ(both, 0u) << stack[a] << " and " << stack[b] << " print over each other";
            }
    }
}

TEST(Caption, KeysAndCardsShowWhatTheyStandFor) {
    const std::pair<const char*, const char*> cases[] = {
        {"SpellingTypeButton_1.png", "A"},
        {"SpellingTypeButton_26.png", "Z"},
        {"PuzzleABC_Capital_3.png", "C"},
        {"PuzzleABC_Small_3.png", "c"},
        {"Puzzle123_17.png", "17"},
        {"SpellOut_Apple.png", "APPLE"},
        {"LevelSelection_Level10.png", "9 playground"},
        {"Splash.png", ""},
    };
    for (auto [file, shows] : cases) {
        const assets::AssetEntry* e = assets::findEntry(file);
        ASSERT_TRUE(e) << file;
        EXPECT_EQ(e->shows, shows) << file;
    }
    // A key is too small for its file name beside its letter: the letter, large, in the middle.
    const auto mask = captionMask(*assets::findEntry("SpellingTypeButton_1.png"));
    int top = 60, bottom = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 44; ++x)
            if (mask[size_t(y) * 44 + x]) top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_GE(bottom - top + 1, 16) << "at least twice the smallest type";
    EXPECT_GT(top, 8) << "nothing at the top";
}

}  // namespace
