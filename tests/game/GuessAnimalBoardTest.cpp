// The picture puzzle: pieces picked at the touch, solved during the move, put back at release.
#include "game/ClassBoardFixture.h"
#include "levels/school/GuessAnimalBoard.h"

namespace {

using engine::Vec2;

class GuessAnimalBoardTest : public ClassBoardFixture {
  protected:
    void SetUp() override {
        ClassBoardFixture::SetUp();
        board = enterBoard<GuessAnimalBoard>(&ClassView::pictureButton);
        ASSERT_NE(board, nullptr);
    }
    // Every piece and dot of animal k where a shown animal keeps them.
    void expectHome(int k) {
        EXPECT_EQ(board->piece(k, 1)->position(), Vec2(640, 570));
        EXPECT_EQ(board->piece(k, 2)->position(), Vec2(815, 415));
        EXPECT_EQ(board->piece(k, 3)->position().x, 617);
        EXPECT_EQ(board->targetDots[k - 1]->position(), Vec2(320, 420));
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(board->piece(k, i)->isVisible()) << i;
        EXPECT_FALSE(board->wholePictures[k - 1]->isVisible());
    }
    GuessAnimalBoard* board = nullptr;
};

TEST_F(GuessAnimalBoardTest, ButtonShowsAnimalOneOpen) {
    EXPECT_EQ(board->animalIndex, 1);
    EXPECT_EQ(board->puzzleOpen, 1);
    expectHome(1);
    EXPECT_EQ(board->piece(1, 3)->position(), Vec2(617, 245));
    EXPECT_EQ(board->gapPictures[1]->position(), app::kParked) << "other animals stay parked";
    EXPECT_EQ(board->gapPictures[0]->localZOrder(), 5);
}

// Animal 1's right piece is 3, its dot 20 points wide: its box first touches the target dot's
// (edges included) with the dot's centre at x = 340.
TEST_F(GuessAnimalBoardTest, RightPieceSolvesDuringTheMoveAtTheFirstTouchOfTheDots) {
    down(617, 245);
    frames(1);
    EXPECT_EQ(board->selectedPiece, 3);
    move(341, 420);
    EXPECT_EQ(board->puzzleOpen, 1) << "one point short of the gap";
    move(340, 420);
    EXPECT_EQ(board->puzzleOpen, 0);
    EXPECT_EQ(board->selectedPiece, 0);
    EXPECT_TRUE(board->wholePictures[0]->isVisible());
    EXPECT_FALSE(board->gapPictures[0]->isVisible());
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(board->piece(1, i)->isVisible()) << i;
    // Still held: lifting changes nothing.
    frames(1);
    up(340, 420);
    EXPECT_FALSE(board->piece(1, 3)->isVisible());
    EXPECT_EQ(board->piece(1, 3)->position(), Vec2(340, 420));
    advance(0.25);
    EXPECT_FALSE(playedFile("completed_sound.mp3"));
    advance(0.1);
    EXPECT_EQ(playCount("completed_sound.mp3"), 1);
    advance(1);
    EXPECT_EQ(board->wholePictures[0]->position(), Vec2(570, 420));
    // Solved: touches do nothing until another animal is shown.
    dragThrough({{570, 420}, {640, 570}});
    EXPECT_EQ(board->selectedPiece, 0);
    EXPECT_EQ(board->wholePictures[0]->position(), Vec2(570, 420));
}

TEST_F(GuessAnimalBoardTest, WrongOrMisplacedPiecesGoBackSilently) {
    // piece 1 is wrong for the butterfly, dragged right onto the gap
    dragThrough({{640, 570}, {500, 500}, {320, 420}});
    EXPECT_EQ(board->puzzleOpen, 1);
    expectHome(1);
    // the right piece let go away from the gap
    dragThrough({{617, 245}, {500, 300}});
    expectHome(1);
    EXPECT_EQ(board->piece(1, 3)->position(), Vec2(617, 245));
    EXPECT_EQ(board->selectedPiece, 0);
    advance(1);
    EXPECT_FALSE(playedFile("completed_sound.mp3"));
}

TEST_F(GuessAnimalBoardTest, ATouchBeginningOffThePiecesDragsNothing) {
    dragThrough({{100, 100}, {617, 245}, {330, 420}});
    EXPECT_EQ(board->puzzleOpen, 1);
    expectHome(1);
}

TEST_F(GuessAnimalBoardTest, GoingBackShowsASolvedAnimalOpenAgain) {
    dragThrough({{617, 245}, {330, 420}});
    ASSERT_EQ(board->puzzleOpen, 0);
    next();
    EXPECT_EQ(board->animalIndex, 2);
    EXPECT_EQ(board->gapPictures[0]->position(), app::kParked);
    EXPECT_FALSE(board->wholePictures[0]->isVisible());
    previous();
    EXPECT_EQ(board->animalIndex, 1);
    EXPECT_EQ(board->puzzleOpen, 1);
    expectHome(1);
}

TEST_F(GuessAnimalBoardTest, ArrowsStopAtOneAndTen) {
    EXPECT_FALSE(hub->prevButton->isVisible());
    EXPECT_FALSE(hub->prevButton->isEnabled());
    for (int k = 2; k <= 10; ++k) next();
    EXPECT_EQ(board->animalIndex, 10);
    EXPECT_FALSE(hub->nextButton->isVisible());
    EXPECT_FALSE(hub->nextButton->isEnabled());
    expectHome(10);
    EXPECT_EQ(board->piece(10, 3)->position(), Vec2(617, 315));
    EXPECT_EQ(board->pieceDot(10, 3)->position(), Vec2(617, 260));
    next();  // hidden and disabled: the touch reaches the board, no arrow
    EXPECT_EQ(board->animalIndex, 10);
}

TEST_F(GuessAnimalBoardTest, OtherBoardsHideEveryAnimal) {
    tapNode(hub->spellButton);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(board->gapPictures[k - 1]->position(), app::kParked) << k;
        EXPECT_FALSE(board->targetDots[k - 1]->isVisible()) << k;
    }
}

// A lift the board never saw (input was off) leaves no piece held for good: the holding
// finger coming down again lets go first, and a touch elsewhere then drags nothing.
TEST_F(GuessAnimalBoardTest, HoldingFingerDownAgainLetsGoOfAPieceLiftedUnseen) {
    auto& events = engine::Director::instance().events();
    down(640, 570);
    move(450, 300);
    ASSERT_EQ(board->selectedPiece, 1);
    events.setEnabled(false);
    up(450, 300);
    events.setEnabled(true);
    down(100, 150);
    EXPECT_EQ(board->selectedPiece, 0);
    expectHome(1);
    move(150, 160);
    expectHome(1);
    up(150, 160);
    down(815, 415);
    EXPECT_EQ(board->selectedPiece, 2) << "a piece can be picked again";
    up(815, 415);
}

}  // namespace
