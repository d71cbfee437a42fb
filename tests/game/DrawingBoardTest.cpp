// The drawing tools and the number and letter boards: stamps on the canvas pixels, the eraser,
// the pencil tray's pages, paging limits and the snapshot that wipes the drawing.
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/Compositor.h"
#include "game/ClassBoardFixture.h"
#include "levels/school/DrawingBoard.h"
#include "levels/school/NumberLetterBoard.h"

namespace {

using engine::Vec2;

// Exercises the drawing tools and the number and letter cards on one shown classroom board, by
// driving real touches and then reading state or pixels. SetUp shows the hub and fetches both
// boards from it, and the inherited next() and previous() press that same hub's arrows. Drawing is
// judged in two ways: canvas() copies the canvas texture alone, while frame() renders the whole
// screen with what lies beneath. Comparisons of whole canvases need the card at rest, so tests
// wait 0.5 s after an arrow press before they take a reference.
class DrawingBoardTest : public ClassBoardFixture {
  protected:
    // The base SetUp must run first, since show() needs its screen set up. A failed assertion here
    // makes the test framework skip the test body, so tests can use tools and cards without
    // checking for null.
    void SetUp() override {
        ClassBoardFixture::SetUp();
        hub = show<ClassView>();
        advance(1.1);
        tools = hub->board<DrawingBoard>();
        cards = hub->board<NumberLetterBoard>();
        ASSERT_NE(tools, nullptr);
        ASSERT_NE(cards, nullptr);
        mark();
    }
    // Returns a copy, so a picture taken before a stroke stays unchanged while later strokes alter
    // the texture.
    std::vector<uint32_t> canvas() const {
        const engine::Texture* t = tools->drawingCanvas->texture();
        return {t->pixels(), t->pixels() + size_t(t->width()) * size_t(t->height())};
    }
    // The canvas pixel under a layer point (canvas rows run top first).
    uint32_t canvasAt(const std::vector<uint32_t>& pixels, int x, int y) const {
        // Holds for the 1024 by 768 canvas only: layer y 0 is row 767, and y 370 is row 397. A
        // test that changes the window size cannot rely on it.
        return pixels[size_t(767 - y) * 1024 + size_t(x)];
    }
    // Composites the full scene, so a transparent part of the canvas shows the nodes under it,
    // which canvas() cannot tell.
    engine::Surface frame() {
        engine::Surface surface;
        engine::Compositor compositor;
        compositor.renderFrame(surface);
        return surface;
    }
    // A single move of the finger from `from` to `to`.
    void stroke(Vec2 from, Vec2 to) {
        // With one move there is one segment, so the stamps depend on just these two points and
        // the random rotations.
        down(from.x, from.y);
        move(to.x, to.y);
        up(to.x, to.y);
    }
    // Both pointers come from the hub shown in SetUp; a test that shows another hub has to fetch
    // again the ones it uses.
    DrawingBoard* tools = nullptr;
    NumberLetterBoard* cards = nullptr;
};

TEST_F(DrawingBoardTest, OpensOnTheNumberBoardWithTheTrayOnPageOne) {
    EXPECT_EQ(hub->boardMode, 1);
    EXPECT_EQ(tools->pencilTrayOpen, 1);
    EXPECT_EQ(tools->pencilPage, 1);
    EXPECT_EQ(tools->strokeShape, 0);
    EXPECT_EQ(tools->pencilBodies[0]->position(), Vec2(207, 135));
    EXPECT_EQ(tools->pencilTips[6]->position(), Vec2(807, 135));
    // Tip 7 is the first pencil of page two, so it waits at the parked position while tips 0 to 6
    // fill page one.
    EXPECT_EQ(tools->pencilTips[7]->position(), app::kParked);
    EXPECT_EQ(tools->pencilTips[1]->color(), (engine::Color3B{186, 85, 211}));
    EXPECT_EQ(tools->colourPrevArrow->position(), app::kParked);
    EXPECT_EQ(tools->brush->color(), (engine::Color3B{255, 0, 0}));
    EXPECT_FLOAT_EQ(tools->brush->scale(), 0.35f);
    EXPECT_EQ(tools->drawingCanvas->localZOrder(), 3);
    EXPECT_TRUE(cards->numberCard->isVisible());
    EXPECT_FALSE(cards->smallLetterCard->isVisible());
}

// Stamps one point apart from the current point back towards the previous one, 70 above the
// finger, the previous point never stamped: the same canvas as those stamps drawn by hand.
TEST_F(DrawingBoardTest, StampsLieAtDistancesZeroToNMinusOneAboveTheFinger) {
    const auto before = canvas();
    stroke({300, 300}, {301, 300});
    EXPECT_EQ(canvas(), before) << "a move of 1 point draws nothing";

    // The length 10.7 is fractional on purpose: it is cut to 10 stamps, at x 310.7, 309.7 and so
    // on down to 301.7, and none at 300.
    const Vec2 from{300, 300}, to{310.7f, 300};
    // Stamps are turned at random, so the stroke and the copies by hand below must start from the
    // same seed to match pixel for pixel.
    engine::seedRandom(42);
    stroke(from, to);
    const auto drawn = canvas();
    EXPECT_NE(drawn, before);
    EXPECT_NE(canvasAt(drawn, 310, 370), canvasAt(before, 310, 370)) << "ink 70 above";
    EXPECT_EQ(canvasAt(drawn, 310, 300), canvasAt(before, 310, 300)) << "none under the finger";

    struct Case {
        int stamps;
        bool same;
    };
    // One stamp more would add x 300.7 and one fewer would end at 302.7; both must differ, which
    // shows that the comparison can detect a single stamp.
    for (const Case c : {Case{10, true}, Case{11, false}, Case{9, false}}) {
        // Ink from the previous case would otherwise stay under the new stamps and spoil the
        // comparison.
        tools->clearTexture();
        engine::seedRandom(42);
        const double d = double(to.x) - from.x;
        tools->drawingCanvas->begin();
        for (int i = 0; i < c.stamps; ++i) {
            engine::RefPtr<engine::Sprite> stamp(
                engine::Sprite::createWithTexture(tools->brush->texture()));
            stamp->setScale(tools->brush->scale());
            stamp->setColor(tools->brush->color());
            // Dividing by the distance makes i a step in points: for i = 3 the offset is -10.7 * 3
            // / 10.7 = -3, giving x 307.7.
            stamp->setPosition(float(to.x + (from.x - to.x) * i / d), 300 + 70);
            // One random number is drawn per stamp, in stamp order; another draw in between would
            // shift the later rotations.
            stamp->setRotation(float(engine::random32() % 360));
            tools->drawingCanvas->drawInto(stamp.get());
        }
        tools->drawingCanvas->end();
        EXPECT_EQ(canvas() == drawn, c.same) << c.stamps << " stamps";
    }
}

TEST_F(DrawingBoardTest, EraserRevealsTheBoardAsItWasAndAPencilDrawsAgain) {
    // Taken before any ink, as the picture the erased screen has to match.
    const engine::Surface clean = frame();
    stroke({200, 250}, {420, 250});
    EXPECT_NE(frame().pixels, clean.pixels);

    tapNode(tools->eraserButton);
    EXPECT_EQ(tools->brush->blendFunc(), engine::BlendFunc::eraser());
    tools->brush->setScale(1.5f);  // wide enough to cover the whole stroke
    // The passes run from x 160 to 460 at finger heights 245, 250 and 255, so they overrun both
    // ends of the stroke and lie on either side of it.
    for (int pass = 0; pass < 3; ++pass) stroke({160, 245 + pass * 5.f}, {460, 245 + pass * 5.f});
    const auto erased = canvas();
    // The stroke at finger height 250 left its ink at 320, and the top byte of a pixel is its
    // alpha.
    EXPECT_EQ(canvasAt(erased, 300, 320) >> 24, 0u) << "the canvas is transparent there";
    const engine::Surface shown = frame();
    // Beneath the transparent canvas lie the background, board and card it copied.
    for (int x = 210; x <= 410; x += 20)
        EXPECT_EQ(shown.pixels[size_t(768 - 320) * 1024 + size_t(x)],
                  clean.pixels[size_t(768 - 320) * 1024 + size_t(x)])
            << x;

    // a pencil returns to drawing, in its colour
    tapNode(tools->pencilTips[2]);
    // Choosing a pencil must undo the eraser's blend function as well as set the colour, or the
    // brush would go on erasing.
    EXPECT_EQ(tools->brush->blendFunc(), engine::BlendFunc::normal());
    EXPECT_EQ(tools->brush->color(), (engine::Color3B{65, 105, 225}));
    EXPECT_EQ(tools->pencilTrayOpen, 0);
    // the eraser again, then a board button: drawing, the colour kept
    tapNode(tools->eraserButton);
    // A board button leaves the eraser too, but keeps the last pencil's colour instead of going
    // back to the opening red.
    tapNode(hub->lettersButton);
    EXPECT_EQ(tools->brush->blendFunc(), engine::BlendFunc::normal());
    EXPECT_EQ(tools->brush->color(), (engine::Color3B{65, 105, 225}));
    EXPECT_EQ(tools->brush->imageName(), "Strock_1.png") << "no shape chosen yet";
}

TEST_F(DrawingBoardTest, TrayOnPageThreeThenTheNumberButton) {
    tapNode(tools->colourNextArrow);
    tapNode(tools->colourNextArrow);
    EXPECT_EQ(tools->pencilPage, 3);
    // A page holds seven pencils, so page p begins at index 7 * (p - 1): 14 for page 3, 21 for
    // page 4.
    EXPECT_EQ(tools->pencilTips[14]->position(), Vec2(207, 135));
    tapNode(hub->numbersButton);
    EXPECT_EQ(tools->pencilTips[0]->position(), Vec2(207, 135)) << "pencils 1 to 7 shown";
    EXPECT_EQ(tools->pencilTips[14]->position(), app::kParked);
    EXPECT_EQ(tools->colourPrevArrow->position(), Vec2(112, 148)) << "still shown";
    // The button lays out the first seven pencils but leaves the page number alone, so the next
    // arrow leads to page 4 and not to page 2.
    EXPECT_EQ(tools->pencilPage, 3);
    tapNode(tools->colourNextArrow);
    EXPECT_EQ(tools->pencilPage, 4);
    EXPECT_EQ(tools->pencilTips[21]->position(), Vec2(207, 135));
    tapNode(tools->colourPrevArrow);
    tapNode(tools->colourPrevArrow);
    EXPECT_EQ(tools->pencilPage, 2);
    EXPECT_EQ(tools->pencilTips[7]->position(), Vec2(207, 135));
}

TEST_F(DrawingBoardTest, TrayPagesStopAtOneAndSeven) {
    // Six presses go from page 1 to 7, the last one parking the arrow; a seventh would have no
    // arrow in place to press.
    for (int i = 0; i < 6; ++i) tapNode(tools->colourNextArrow);
    EXPECT_EQ(tools->pencilPage, 7);
    EXPECT_EQ(tools->colourNextArrow->position(), app::kParked);
    // Page 7 holds tips 42 to 48, so 48 is in the last place of the row.
    EXPECT_EQ(tools->pencilTips[48]->position(), Vec2(807, 135));
    for (int i = 0; i < 6; ++i) tapNode(tools->colourPrevArrow);
    EXPECT_EQ(tools->pencilPage, 1);
    EXPECT_EQ(tools->colourPrevArrow->position(), app::kParked);
    EXPECT_EQ(tools->pencilTips[0]->position(), Vec2(207, 135));
}

TEST_F(DrawingBoardTest, ShapesAndSizesChangeTheBrush) {
    tapNode(tools->shapeButton);
    EXPECT_EQ(tools->shapeTrayOpen, 1);
    tapNode(tools->shapeSlots[2]);
    // The shape number is the slot index plus one, since 0 means that none is chosen; it is not
    // the number in the image name.
    EXPECT_EQ(tools->strokeShape, 3);
    EXPECT_EQ(tools->brush->imageName(), "Strock_5.png");
    EXPECT_EQ(tools->shapeSlots[0]->position(), app::kParked);
    tapNode(tools->sizeButton);
    tapNode(tools->sizeChoices[0]);
    EXPECT_FLOAT_EQ(tools->brush->scale(), 0.55f);
    EXPECT_EQ(tools->sizeTrayOpen, 0);
    // the eraser takes the round stamp; an arrow brings the chosen shape back
    tapNode(tools->eraserButton);
    EXPECT_EQ(tools->brush->imageName(), "Strock_1.png");
    // The eraser swaps the brush image but does not forget the chosen shape, so changing the card
    // can restore it along with normal blending.
    next();
    EXPECT_EQ(tools->brush->imageName(), "Strock_5.png");
    EXPECT_EQ(tools->brush->blendFunc(), engine::BlendFunc::normal());
}

TEST_F(DrawingBoardTest, OnlyTheNumberAndLetterBoardsDraw) {
    tapNode(hub->pictureButton);
    EXPECT_EQ(tools->pencilButton->position(), app::kParked);
    EXPECT_FALSE(cards->numberCard->isVisible());
    const auto before = canvas();
    stroke({150, 150}, {250, 150});
    tapNode(hub->spellButton);
    stroke({150, 150}, {250, 150});
    // One check covers the strokes on both boards, as ink from either would remain on the canvas.
    EXPECT_EQ(canvas(), before);
    tapNode(hub->numbersButton);
    EXPECT_EQ(tools->pencilButton->position(), Vec2(962, 135));
    EXPECT_EQ(cards->numberIndex, 1);
}

TEST_F(DrawingBoardTest, NumbersRunOneToFiftyAndLettersAToZ) {
    struct Case {
        engine::ImageButton* ClassView::*button;
        int count;
        const char* lastPicture;
        const char* lastSound;
    };
    // The member pointers let one loop walk both boards, each from its own button, first card and
    // last card.
    for (const Case c :
         {Case{&ClassView::numbersButton, 50, "Puzzle123_50.png", "Numbers_Sound_50.mp3"},
          Case{&ClassView::lettersButton, 26, "PuzzleABC_Capital_26.png",
               "Alphabet_Sound_26.mp3"}}) {
        tapNode(hub->*c.button);
        EXPECT_FALSE(hub->prevButton->isVisible());
        EXPECT_FALSE(hub->prevButton->isEnabled());
        // k is the card being reached, so there are count - 1 presses: 49 for the numbers and 25
        // for the letters.
        for (int k = 2; k <= c.count; ++k) next();
        EXPECT_FALSE(hub->nextButton->isVisible());
        EXPECT_FALSE(hub->nextButton->isEnabled());
        EXPECT_TRUE(playedFile(c.lastSound));
        const engine::Sprite* shown = c.count == 50 ? cards->numberCard : cards->capitalLetterCard;
        EXPECT_EQ(shown->imageName(), c.lastPicture);
        for (int k = c.count - 1; k >= 1; --k) previous();
        EXPECT_FALSE(hub->prevButton->isVisible());
        EXPECT_TRUE(hub->nextButton->isVisible());
    }
    EXPECT_EQ(cards->letterIndex, 1);
}

TEST_F(DrawingBoardTest, EveryChangeOfCardWipesTheDrawing) {
    const auto clean = canvas();
    stroke({200, 200}, {400, 200});
    ASSERT_NE(canvas(), clean);
    next();
    // The card pulses after an arrow press; a copy made during the pulse would hold it swollen and
    // never match a later one at rest.
    advance(0.5);
    tools->clearTexture();  // the copy of number 2, at rest
    const auto number2 = canvas();
    stroke({200, 200}, {400, 200});
    previous();
    EXPECT_NE(canvas(), number2);
    advance(0.5);
    tools->clearTexture();
    // Equality with the picture from before the first stroke shows that neither stroke survived
    // the two changes of card.
    EXPECT_EQ(canvas(), clean) << "number 1 again, every stroke gone";
}

// A board button pressed while the arrow's pulse still swells the card: the snapshot holds the
// card at rest, as entering the board with no pulse running would.
TEST_F(DrawingBoardTest, EnteringDuringAPulseSnapshotsTheCardAtRest) {
    for (engine::ImageButton* ClassView::*button :
         {&ClassView::numbersButton, &ClassView::lettersButton}) {
        tapNode(hub->*button);
        advance(0.5);
        const auto atRest = canvas();
        next();
        advance(0.2);  // the pulse at its largest
        // Pressing the button again returns to the board's first card, so the canvas must equal
        // the one from the first entry, although next() had moved on and the pulse was running.
        tapNode(hub->*button);
        EXPECT_TRUE(canvas() == atRest);
        advance(0.5);
        tools->clearTexture();
        EXPECT_TRUE(canvas() == atRest) << "the card stays at rest afterwards";
    }
}

// On a window whose factors differ, the pulse leaves a card at the uniform mean scale.
TEST_F(DrawingBoardTest, AChangedCardRestsAtTheMeanScale) {
    auto& d = engine::Director::instance();
    // The window is resized before the hub is made because the card takes its scale at creation.
    d.setSurfaceSize({1280, 600});
    d.setDesignResolution({1280, 600});
    // The hub from SetUp was laid out for the old size; next() goes through hub, so it must point
    // to the new one.
    hub = show<ClassView>();
    cards = hub->board<NumberLetterBoard>();
    // The factors are 1.25 and 0.78125, so the mean is 1.015625; a card left at either factor
    // would fail the last checks.
    const float sx = 1280.0f / 1024, sy = 600.0f / 768, mean = (sx + sy) / 2;
    EXPECT_FLOAT_EQ(cards->numberCard->scaleX(), sx);
    EXPECT_FLOAT_EQ(cards->numberCard->scaleY(), sy);
    advance(1.1);
    next();
    advance(0.5);
    EXPECT_FLOAT_EQ(cards->numberCard->scaleX(), mean);
    EXPECT_FLOAT_EQ(cards->numberCard->scaleY(), mean);
}

}  // namespace
