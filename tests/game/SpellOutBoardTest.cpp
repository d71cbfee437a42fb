// Spell it out: right letters in turn, the error sound rules, the dance and the word sound.
#include "game/ClassBoardFixture.h"
#include "levels/school/SpellOutBoard.h"

namespace {

using engine::Vec2;

// Spells words on the board by touching its on-screen keys, then checks the word and letter
// counters, the letter labels, the sounds and the timing of the dance. SetUp reaches the board
// through the class view's spell button, so a test begins at word 1 with no letters shown. Most
// tests go through type(), which ends with one frame; the timing test presses the last key by hand
// so that its frame count starts at the touch. Word changes go through the arrows, and the same
// board object is read afterwards.
class SpellOutBoardTest : public ClassBoardFixture {
  protected:
    void SetUp() override {
        ClassBoardFixture::SetUp();
        board = enterBoard<SpellOutBoard>(&ClassView::spellButton);
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests use board
        // without checking it again.
        ASSERT_NE(board, nullptr);
    }
    void type(char letter) {
        // Takes capitals A to Z only: 'P' gives index 15, while a lower-case 'a' would give 32,
        // past the key for Z.
        tapNode(board->letterKeys[size_t(letter - 'A')]);
        frames(1);
    }
    void type(const std::string& letters) {
        for (char c : letters) type(c);
    }
    int shownLetters() const {
        int n = 0;
        // Counts by visibility, not text, because hidden labels can still hold letters of an
        // earlier word.
        for (auto* label : board->wordLetters) n += label->isVisible();
        return n;
    }
    SpellOutBoard* board = nullptr;
};

constexpr const char* kError = "toing__for_error.mp3";

TEST_F(SpellOutBoardTest, ButtonShowsTheKeyboardAndWordOne) {
    EXPECT_EQ(board->wordIndex, 1);
    // Positions count from 1 but wordLetters from 0, so position 1 means label 0 and a finished
    // APPLE leaves the position at 6.
    EXPECT_EQ(board->letterPosition, 1);
    EXPECT_EQ(board->wordPicture->position(), Vec2(518, 545));
    EXPECT_EQ(board->wordPicture->imageName(), "SpellOut_Apple.png");
    EXPECT_EQ(board->letterKeys[0]->position(), Vec2(181.58f, 375));
    EXPECT_EQ(board->letterKeys[25]->position(), Vec2(602.95f, 203));
    EXPECT_EQ(board->wordLetters[4]->text(), "E");
    EXPECT_EQ(board->wordLetters[4]->position(), Vec2(590, 457));
    EXPECT_EQ(board->wordLetters[0]->font(), "CHUBBY");
    EXPECT_EQ(shownLetters(), 0);
}

TEST_F(SpellOutBoardTest, OutOfTurnLettersDoNothingAndStrangersSoundTheError) {
    // P belongs to APPLE but not at position 1, so it is ignored in silence; Z is nowhere in the
    // word and earns the error sound.
    type('P');
    EXPECT_EQ(board->letterPosition, 1);
    EXPECT_EQ(shownLetters(), 0);
    EXPECT_FALSE(playedFile(kError));
    EXPECT_FALSE(playedFile("Alphabet_Sound_16.mp3"));
    type('Z');
    EXPECT_EQ(playCount(kError), 1);
    EXPECT_EQ(board->letterPosition, 1);
}

TEST_F(SpellOutBoardTest, AppleTypedInTurnDancesThenSpeaks) {
    type("APPL");
    EXPECT_EQ(shownLetters(), 4);
    EXPECT_EQ(playCount("Alphabet_Sound_16.mp3"), 2) << "the P key serves both of its places";
    EXPECT_EQ(playCount("Alphabet_Sound_12.mp3"), 1);
    const Vec2 e = centreOf(board->letterKeys['E' - 'A']);
    // Pressing without type() runs no frame, so the 0.2 s and 0.5 s delays below can be counted
    // from this touch.
    down(e.x, e.y);  // the last letter, at t = 0
    EXPECT_EQ(board->letterPosition, 6);
    EXPECT_EQ(shownLetters(), 5);
    const float mean = hub->meanScale();
    // label i starts shrinking at 0.2 + 0.1 (i - 1) s: frame 12 for the first
    frames(11);
    EXPECT_FLOAT_EQ(board->wordLetters[0]->scale(), mean);
    frames(2);
    // Frame 13 is about 0.217 s, just past the first label's 0.2 s start; label five starts at 0.2
    // + 0.4 = 0.6 s, frame 36.
    EXPECT_LT(board->wordLetters[0]->scale(), mean);
    EXPECT_FLOAT_EQ(board->wordLetters[4]->scale(), mean) << "the fifth waits until 0.6 s";
    up(e.x, e.y);
    // the word sound 0.5 s after the last letter: frame 30
    frames(16);
    EXPECT_FALSE(playedFile("SpeelOut_Apple_0001.mp3"));
    frames(2);
    EXPECT_EQ(playCount("SpeelOut_Apple_0001.mp3"), 1);
    // Six more frames after frame 31 give frame 37, just past the fifth label's start.
    advance(0.1);
    EXPECT_LT(board->wordLetters[4]->scale(), mean);
    advance(1);
    for (auto* label : board->wordLetters) EXPECT_FLOAT_EQ(label->scale(), mean);
}

TEST_F(SpellOutBoardTest, ACompleteWordAnswersOnlyWithErrors) {
    type("APPLE");
    mark();
    type('A');  // a key of the word: once
    EXPECT_EQ(playCount(kError), 1);
    EXPECT_FALSE(playedFile("Alphabet_Sound_1.mp3"));
    mark();
    type('Z');  // not in the word: twice
    EXPECT_EQ(playCount(kError), 2);
    EXPECT_EQ(board->letterPosition, 6);
}

TEST_F(SpellOutBoardTest, AShorterWordHidesTheLongerWordsLabelsWithoutClearingThem) {
    next();  // ANIMAL
    EXPECT_EQ(board->wordLetters[5]->text(), "L");
    next();  // BOY
    EXPECT_EQ(board->wordIndex, 3);
    EXPECT_EQ(board->wordLetters[0]->text(), "B");
    // Left over from ANIMAL: BOY rewrites labels 0 to 2, so label 3 keeps its M and label 5 its L.
    EXPECT_EQ(board->wordLetters[3]->text(), "M");
    EXPECT_EQ(board->wordLetters[5]->text(), "L");
    EXPECT_EQ(board->wordLetters[5]->position(), Vec2(670, 457));
    EXPECT_EQ(shownLetters(), 0);
    EXPECT_EQ(board->wordPicture->imageName(), "SpellOut_Boy.png");
}

TEST_F(SpellOutBoardTest, ArrowsStopAtOneAndFifteen) {
    EXPECT_FALSE(hub->prevButton->isVisible());
    for (int w = 2; w <= 15; ++w) next();
    EXPECT_EQ(board->wordIndex, 15);
    EXPECT_FALSE(hub->nextButton->isVisible());
    EXPECT_FALSE(hub->nextButton->isEnabled());
    EXPECT_EQ(board->wordLetters[0]->text(), "Y");
    for (int w = 14; w >= 1; --w) previous();
    EXPECT_EQ(board->wordIndex, 1);
    EXPECT_FALSE(hub->prevButton->isVisible());
    EXPECT_FALSE(hub->prevButton->isEnabled());
}

TEST_F(SpellOutBoardTest, LeavingParksTheKeysAndWhitensTheLabels) {
    type("APPLE");
    tapNode(hub->pictureButton);
    EXPECT_EQ(board->letterKeys[0]->position(), app::kParked);
    EXPECT_EQ(board->wordPicture->position(), app::kParked);
    EXPECT_EQ(board->letterPosition, 1);
    EXPECT_EQ(shownLetters(), 0);
    for (auto* label : board->wordLetters)
        EXPECT_EQ(label->color(), (engine::Color3B{255, 255, 255}));
}

}  // namespace
