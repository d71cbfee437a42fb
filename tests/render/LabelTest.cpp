#include <unistd.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/assets/AssetSource.h"
#include "engine/render/FontResolver.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Label.h"

using namespace engine;
using namespace rendertest;

namespace {

class LabelTest : public RenderTest {
  protected:
    // Fonts are reset before the base teardown so that families already reported or resolved in
    // one test do not change what the next one sees.
    void TearDown() override {
        resetFonts();
        RenderTest::TearDown();
    }
};

// Pixels of `color` roughly, drawn over a grey board.
int countDark(Label* label) {
    // The root holds the board and the label while they are rendered.
    RefPtr<Node> root(Node::create());
    const Size size = label->contentSize();
    // The board is 8 larger than the label each way and the label is centred 4 further in, which
    // leaves a margin of 4 on each side.
    root->addChild(
        sprite(solidTexture(int(size.width) + 8, int(size.height) + 8, 0xff808080u), {0, 0}));
    label->setPosition(size.width / 2 + 4, size.height / 2 + 4);
    root->addChild(label);
    const Surface out = render(root.get(), {size.width + 8, size.height + 8});
    int dark = 0;
    // The board's red is 128, so a pixel falls below 60 only where black covers more than about 53
    // % of it: 128 * (1 - 0.53) is about 60. Faint edges of an outline are not counted.
    for (uint32_t p : out.pixels) dark += unpack(p).r < 60;
    return dark;
}

TEST_F(LabelTest, OutlineDrawsDarkPixelsAroundTheGlyphs) {
    Label* plain = Label::create("Hello", kFallbackFamily, 32);
    Label* outlined = Label::create("Hello", kFallbackFamily, 32);
    outlined->enableOutline({0, 0, 0, 255}, 3);
    EXPECT_EQ(outlined->outlineWidth(), 3);
    // The baseline: without an outline the text darkens nothing, so the count for the other label
    // comes from its outline alone.
    EXPECT_EQ(countDark(plain), 0);
    EXPECT_GT(countDark(outlined), 200);
    // the outline makes room for itself
    EXPECT_GT(outlined->contentSize().width, plain->contentSize().width);
}

TEST_F(LabelTest, GlyphsTakeTheTextColourAndTheNodeTint) {
    Label* label = Label::create("WWW", kFallbackFamily, 30);
    label->setTextColor({0, 255, 0, 255});
    RefPtr<Node> root(Node::create());
    const Size size = label->contentSize();
    label->setPosition(size.width / 2, size.height / 2);
    root->addChild(label);
    int green = 0, other = 0;
    for (uint32_t p : render(root.get(), size).pixels) {
        const Pixel px = unpack(p);
        green += px.g > 200;
        // Edge pixels may be a dim green, but red or blue above 20 would mean that the text colour
        // was not applied to the whole glyph.
        other += px.r > 20 || px.b > 20;
    }
    EXPECT_GT(green, 50);
    EXPECT_EQ(other, 0);
    // The tint multiplies the text colour: 255 * 128 / 255 = 128, which stays under the limit of
    // 140 used below. An ignored tint would leave pixels near 255.
    label->setColor({0, 128, 0});
    int bright = 0;
    for (uint32_t p : render(root.get(), size).pixels) bright += unpack(p).g > 140;
    EXPECT_EQ(bright, 0);
}

TEST_F(LabelTest, ContentSizeFollowsTheTextOrTheBox) {
    Label* one = Label::create("Mapleday", kFallbackFamily, 20);
    Label* two = Label::create("Mapleday\nMapleday", kFallbackFamily, 20);
    Label* longer = Label::create("Mapleday Mapleday", kFallbackFamily, 20);
    EXPECT_GT(one->contentSize().width, 40);
    EXPECT_NEAR(two->contentSize().width, one->contentSize().width, 1);
    EXPECT_NEAR(two->contentSize().height, 2 * one->contentSize().height, 2);
    // Two words and a space should be a little over twice as wide; 1.8 leaves room for rounding
    // and glyph spacing.
    EXPECT_GT(longer->contentSize().width, 1.8f * one->contentSize().width);
    Label* boxed = Label::create("Mapleday", kFallbackFamily, 20, {300, 50}, TextAlign::Left);
    EXPECT_EQ(boxed->contentSize(), Size(300, 50));
    // a box with a width wraps at spaces and grows downwards
    Label* wrapped = Label::create("Mapleday Mapleday Mapleday", kFallbackFamily, 20, {120, 0});
    EXPECT_EQ(wrapped->contentSize().width, 120);
    // Three lines are expected because 120 points hold one of these words at size 20, but not two.
    EXPECT_NEAR(wrapped->contentSize().height, 3 * one->contentSize().height, 3);
    one->setText("Map");
    EXPECT_LT(one->contentSize().width, longer->contentSize().width / 3);
    EXPECT_EQ(one->anchorPoint(), Vec2(0.5f, 0.5f));
}

// Text that would make a huge image is clipped at the largest text image, with a warning:
// a long single line, a long paragraph wrapped in a box, many lines, an absurd box.
TEST_F(LabelTest, HugeTextIsClippedAtTheLargestImage) {
    // The loops stop at the first whole repeat past the limit: 30006 characters of words, and
    // 30000 characters making 7500 lines.
    std::string words, lines;
    while (words.size() < 30000) words += "Mapleday ";
    while (lines.size() < 30000) lines += "day\n";
    struct Case {
        const char* name;
        std::string text;
        Size box;
    };
    // clang-format off
    const Case cases[] = {
        {"one long line",      std::string(30000, 'W'), {}},
        {"wrapped paragraph",  words,                   {300, 0}},
        {"many lines",         lines,                   {}},
        {"absurd box",         "Hi",                    {1e30f, 1e30f}},
    };
    // clang-format on
    const float most = float(kMostTextPixels);  // points: the test surface is 1 pixel per point
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is taken before the size is asked for, so the clipping and its warning must
        // already happen in create.
        testing::internal::CaptureStderr();
        Label* label = Label::create(c.text, kFallbackFamily, 20, c.box, TextAlign::Left);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_LE(label->contentSize().width, most);
        EXPECT_LE(label->contentSize().height, most);
        // An empty label would also satisfy the two upper limits, so the area must be above zero.
        EXPECT_GT(label->contentSize().width * label->contentSize().height, 0);
        EXPECT_NE(log.find("clipped"), std::string::npos) << log;
    }
    // what fits is drawn, and does not warn
    testing::internal::CaptureStderr();
    // 300 characters are 33 whole words and the start of another, enough to wrap many times in a
    // box 300 wide and still stay under the limit.
    Label* fits = Label::create(words.substr(0, 300), kFallbackFamily, 20, {300, 0});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(fits->contentSize().height, 10 * 20);  // wrapped over lines
}

TEST_F(LabelTest, AlignmentPlacesLinesInTheBox) {
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        Label* label = Label::create("ii", kFallbackFamily, 20, {200, 30}, align);
        RefPtr<Node> root(Node::create());
        label->setPosition(100, 15);
        root->addChild(label);
        const Surface out = render(root.get(), {200, 30});
        // The range starts inverted, so maxX is still -1 if no bright pixel is found, and the
        // assertion below stops before a meaningless middle is computed.
        int minX = 200, maxX = -1;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x)
                if (unpack(at(out, x, y)).r > 100)
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
        ASSERT_GE(maxX, 0);
        const float middle = (minX + maxX) / 2.f;
        // Indexed by the enum's value, so the order must match Left, Center, Right. With the
        // tolerance of 15 the accepted ranges are 0 to 30, 85 to 115 and 170 to 200.
        const float expected[] = {15, 100, 185};  // left, centre, right
        EXPECT_NEAR(middle, expected[int(align)], 15);
    }
}

// Depends on the machine: DejaVu Sans has to be installed, and the families in the loop must not
// be.
TEST_F(LabelTest, MissingFamiliesFallBackToDejaVuSans) {
    const ResolvedFont installed = resolveFont("DejaVu Sans");
    EXPECT_FALSE(installed.fallback);
    ASSERT_FALSE(installed.file.empty());
    for (const char* family : {"Arial Rounded MT Bold", "Verdana", "No Such Family 12345"}) {
        const ResolvedFont font = resolveFont(family);
        EXPECT_TRUE(font.fallback) << family;
        EXPECT_EQ(font.file, installed.file) << family;
    }
    Label* label = Label::create("Hi", "Verdana", 24);
    EXPECT_GT(label->contentSize().width, 10);
}

// Verdana is asked for at two sizes but counts as one family, and the fallback family itself is
// not reported, so four labels give two warnings.
TEST_F(LabelTest, EachMissingFamilyIsReportedOnce) {
    // Clears what was reported earlier, or a family already warned about would be missing from
    // this log.
    resetFonts();
    testing::internal::CaptureStderr();
    Label::create("one", "Verdana", 20);
    Label::create("two", "Verdana", 30);
    Label::create("three", "Arial Rounded MT Bold", 20);
    Label::create("four", kFallbackFamily, 20);
    const std::string log = testing::internal::GetCapturedStderr();
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\"Verdana\""), 1u) << log;
    EXPECT_EQ(count("\"Arial Rounded MT Bold\""), 1u) << log;
    EXPECT_EQ(count("not installed"), 2u) << log;
}

TEST_F(LabelTest, TtfFilesAreFoundAmongTheAssetsByName) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("mapleday_render_fonts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    const std::filesystem::path source = resolveFont(kFallbackFamily).file;
    std::filesystem::copy_file(source, root / "CHUBBY.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    const auto previous = assetSource();
    setAssetRoot(root);
    const ResolvedFont font = resolveFont("CHUBBY");
    EXPECT_TRUE(font.fromAssets);
    EXPECT_FALSE(font.fallback);
    EXPECT_EQ(font.file.filename(), "CHUBBY.ttf");
    EXPECT_EQ(resolveFont("CHUBBY.ttf").file.filename(), "CHUBBY.ttf");
    EXPECT_GT(Label::create("Go", "CHUBBY", 24)->contentSize().width, 10);
    setAssetSource(previous);
    std::filesystem::remove_all(root);
}

}  // namespace
