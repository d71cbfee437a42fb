// The two library books on their shared paging: page 1 and its sound at the start, turning
// forward and back, the white part, the last page, the 0.5 s rest after a turn, the name area,
// the back button and the back key; then the animal name book's voice button.
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Layout.h"
#include "game/ScreenFixture.h"
#include "levels/library/Animal_Name_Book.h"
#include "levels/library/LibraryView.h"
#include "levels/library/Spelling_Book.h"

namespace {

using engine::Vec2;

constexpr const char* kClick = "button_click_sound_2.mp3";
const Vec2 kNext{680, 150};
const Vec2 kPrev{250, 150};
const Vec2 kPagePlace{478, 413};
// Near the middle of the name area, which takes touches from 333 to 619 across and from 159 to 250
// up.
const Vec2 kInNameArea{476, 204};

// Declared without a body, so a book added to the type list without its own facts does not
// compile.
template <class Book>
struct BookFacts;
template <>
struct BookFacts<Animal_Name_Book> {
    static constexpr int pages = 30;
    static constexpr const char* page = "Animal_Book_%d.png";
    static constexpr const char* sound = "Animal_Book_Sound_%d.mp3";
    static constexpr Vec2 backButton{937, 564};
};
template <>
struct BookFacts<Spelling_Book> {
    static constexpr int pages = 12;
    static constexpr const char* page = "Library_Spelling_Page_%d.png";
    static constexpr const char* sound = "Spelling_Sound_%d.mp3";
    static constexpr Vec2 backButton{937, 604};
};

// Puts the page number into a name pattern: "Spelling_Sound_%d.mp3" with 2 gives
// "Spelling_Sound_2.mp3". A result of more than 127 characters would be cut off.
std::string numbered(const char* pattern, int n) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Each test body is compiled once for each book and takes page count, file names and back button
// place from BookFacts. The base class depends on the template parameter here, so inherited
// helpers have to be called through this->.
template <class Book>
class PictureBookTest : public ScreenFixture {
  protected:
    using Facts = BookFacts<Book>;
    static std::string sound(int n) { return numbered(Facts::sound, n); }
    Book* opened() {
        auto* book = this->template show<Book>();
        advance(1.1);
        return book;
    }
    // A turn and the rest after it.
    void next() {
        tap(kNext);
        // Touches are ignored for half a second after a turn. Without this wait, the next tap of a
        // loop would be lost and the page count would fall behind.
        advance(0.5);
    }
    void previous() {
        tap(kPrev);
        advance(0.5);
    }
};

using Books = ::testing::Types<Animal_Name_Book, Spelling_Book>;
TYPED_TEST_SUITE(PictureBookTest, Books);

TYPED_TEST(PictureBookTest, OpensOnPageOneWithItsSound) {
    using Facts = typename TestFixture::Facts;
    auto* book = this->template show<TypeParam>();
    EXPECT_EQ(book->currentPage, 1);
    EXPECT_EQ(book->pageTurnState, PictureBook::kTouchesHandled);
    // Counted without a mark(), since the sound is played while the book is being shown.
    EXPECT_EQ(this->playCount(this->sound(1)), 1);
    EXPECT_TRUE(book->bookWhitePart->isVisible());
    EXPECT_EQ(book->bookWhitePart->position(), (Vec2{136, 415}));
    EXPECT_EQ(book->bookWhitePart->imageName(), "Animal_Book_White_Part.png");
    EXPECT_TRUE(this->offWindow(book->prevPageButton));
    EXPECT_EQ(book->nextPageButton->position(), kNext);
    // Pages from the last down to page 1, so page 1 lies on top; the page buttons above them.
    ASSERT_EQ(int(book->bookPages.size()), Facts::pages);
    for (int n = 1; n <= Facts::pages; ++n) {
        const engine::Sprite* page = book->bookPage(n);
        EXPECT_EQ(page->imageName(), numbered(Facts::page, n));
        EXPECT_EQ(page->position(), kPagePlace);
        EXPECT_GT(page->contentSize().width, 0) << page->imageName();
        if (n > 1) {
            // With equal z, the later arrival is drawn on top, so the lower page number must
            // arrive later.
            EXPECT_GT(book->bookPage(n - 1)->arrivalOrder(), page->arrivalOrder());
        }
        EXPECT_GT(page->arrivalOrder(), book->bookWhitePart->arrivalOrder());
        EXPECT_LT(page->arrivalOrder(), book->nextPageButton->arrivalOrder());
    }
    // Page numbers start at 1; 0 and one past the last give null instead of a page.
    EXPECT_EQ(book->bookPage(0), nullptr);
    EXPECT_EQ(book->bookPage(Facts::pages + 1), nullptr);
    EXPECT_EQ(this->centreOf(book->homeButton), Facts::backButton);
    EXPECT_EQ(book->homeButton->imageName(), "WV_Button_PrevView.png");
    EXPECT_EQ(book->homeButton->tag(), 5000);
}

// Turning forward slides the current page away to the left and uncovers the one beneath, which is
// why only page 1 moves. Turning back brings that same page in again. The white part shows when
// the book opens, is hidden on the return to page 1 and appears again with the next turn forward.
TYPED_TEST(PictureBookTest, TurningForwardAndBackAndTheWhitePart) {
    auto* book = this->opened();
    this->mark();
    this->tap(kNext);
    EXPECT_EQ(book->currentPage, 2);
    EXPECT_EQ(book->pageTurnState, PictureBook::kTurning);
    EXPECT_EQ(this->played(), std::vector<std::string>{this->sound(2)});
    EXPECT_EQ(book->prevPageButton->position(), kPrev);
    // One second covers both the rest after the turn and the page's whole movement, so the
    // position read next is final.
    this->advance(1);
    // Page 1 lies turned at the left; page 2 never moved.
    EXPECT_EQ(book->bookPage(1)->position(), (Vec2{-300, 413}));
    EXPECT_EQ(book->bookPage(2)->position(), kPagePlace);
    this->mark();
    this->tap(kPrev);
    EXPECT_EQ(book->currentPage, 1);
    EXPECT_EQ(this->played(), std::vector<std::string>{this->sound(1)});
    EXPECT_FALSE(book->bookWhitePart->isVisible());
    EXPECT_TRUE(this->offWindow(book->prevPageButton));
    this->advance(1);
    EXPECT_EQ(book->bookPage(1)->position(), kPagePlace);
    this->tap(kNext);
    EXPECT_TRUE(book->bookWhitePart->isVisible());
    EXPECT_EQ(book->currentPage, 2);
}

TYPED_TEST(PictureBookTest, TheLastPageTakesTheNextButtonAwayTurningBackBringsIt) {
    using Facts = typename TestFixture::Facts;
    auto* book = this->opened();
    // Stops one page short of the end: with 12 pages the loop turns ten times, from page 1 to page
    // 11.
    for (int n = 2; n < Facts::pages; ++n) this->next();
    ASSERT_EQ(book->currentPage, Facts::pages - 1);
    EXPECT_EQ(book->nextPageButton->position(), kNext);
    this->mark();
    this->next();
    EXPECT_EQ(book->currentPage, Facts::pages);
    EXPECT_EQ(this->played(), std::vector<std::string>{this->sound(Facts::pages)});
    EXPECT_TRUE(this->offWindow(book->nextPageButton));
    // Where the next button stood, nothing turns.
    this->next();
    EXPECT_EQ(book->currentPage, Facts::pages);
    this->previous();
    EXPECT_EQ(book->currentPage, Facts::pages - 1);
    EXPECT_EQ(book->nextPageButton->position(), kNext);
    this->advance(1);
    EXPECT_EQ(book->bookPage(Facts::pages - 1)->position(), kPagePlace);
    // Back to page 1 and no further.
    for (int n = Facts::pages - 1; n > 1; --n) this->previous();
    EXPECT_EQ(book->currentPage, 1);
    // The previous button is parked again on page 1, so a tap on its old place turns nothing.
    this->previous();
    EXPECT_EQ(book->currentPage, 1);
}

TYPED_TEST(PictureBookTest, TouchRulesRestHalfASecondAfterATurn) {
    auto* book = this->opened();
    // Press and release are sent directly, so the time since the turn is exactly what the frames()
    // calls below add: 29 frames, then the thirtieth that completes half a second.
    this->down(kNext.x, kNext.y);
    this->up(kNext.x, kNext.y);
    ASSERT_EQ(book->currentPage, 2);
    this->mark();
    // One frame before the half second: the next button, the previous button and the name
    // area do nothing.
    this->frames(29);
    for (Vec2 p : {kNext, kPrev, kInNameArea}) {
        this->down(p.x, p.y);
        this->up(p.x, p.y);
    }
    EXPECT_EQ(book->currentPage, 2);
    EXPECT_TRUE(this->played().empty());
    EXPECT_EQ(book->pageTurnState, PictureBook::kTurning);
    // At the half second it turns again, while page 1 is still flipping away.
    this->frames(1);
    EXPECT_EQ(book->pageTurnState, PictureBook::kTouchesHandled);
    // The press alone turns the page; no release is needed.
    this->down(kNext.x, kNext.y);
    EXPECT_EQ(book->currentPage, 3);
    // The turn's movement lasts longer than the rest, so two pages can be moving at once. Page 1
    // has not reached -300 yet and still has its action running.
    EXPECT_GT(book->bookPage(1)->position().x, -300);
    EXPECT_GT(book->bookPage(1)->runningActionCount(), 0u);
}

// The edges themselves do not count: x must lie between 332 and 620 and y between 158 and 251. The
// cases at 333 and 619 play the sound, those at 332 and 620 do not.
TYPED_TEST(PictureBookTest, NameAreaIsAnOpenRectangle) {
    auto* book = this->opened();
    // On page 2 the expected sound differs from the one played at opening, which shows that the
    // area follows the current page.
    this->next();
    const struct {
        Vec2 at;
        bool plays;
    } cases[] = {
        {kInNameArea, true}, {{333, 159}, true},  {{619, 250}, true},
        {{332, 204}, false}, {{620, 204}, false}, {{476, 158}, false},
        {{476, 251}, false}, {{300, 204}, false}, {{476, 300}, false},
    };
    for (const auto& c : cases) {
        this->mark();
        this->tap(c.at);
        EXPECT_EQ(this->played() == std::vector<std::string>{this->sound(2)}, c.plays)
            << c.at.x << " " << c.at.y;
    }
    EXPECT_EQ(book->currentPage, 2);
}

// The cupboard is opened first because the room shown on return reads Check_Library_View; with the
// global still at 1 it would come back closed.
TYPED_TEST(PictureBookTest, BackButtonReturnsAtOnceToTheOpenCupboard) {
    this->template show<LibraryView>();
    this->tap(547, 384);
    ASSERT_EQ(Check_Library_View, 2);
    auto* book = this->opened();
    this->next();
    this->mark();
    this->tapNode(book->homeButton);
    EXPECT_EQ(this->played(), std::vector<std::string>{kClick});
    // Going back to the room asks for no advertisement, unlike the room's own home button.
    EXPECT_EQ(this->hostCount("showInterstitialAd"), 0);
    this->expectOneReplacement("LibraryView");
    this->frames(1);
    ASSERT_EQ(this->sceneName(), "LibraryView");
    EXPECT_EQ(this->state("libraryStage"), LibraryView::kOpen);
}

TYPED_TEST(PictureBookTest, BackKeyDoesNothing) {
    auto* book = this->template show<TypeParam>();
    // The waits add up to presses at 0.5, 1.5 and 3.5 s.
    for (double wait : {0.5, 1.0, 2.0}) {
        this->advance(wait);
        this->backKey();
    }
    this->frames(2);
    EXPECT_EQ(this->sceneName(), TypeParam::kName);
    EXPECT_EQ(book->currentPage, 1);
}

// A plain fixture, since only this book has the voice button.
class AnimalNameBookTest : public ScreenFixture {};

// Pages may share a call, as 3 and 13 do. The rows must stay in rising page order: the loop below
// only turns forward, so a lower page after a higher one would be checked on the wrong page.
TEST_F(AnimalNameBookTest, VoiceButtonPlaysEachPagesCall) {
    const struct {
        int page;
        const char* call;  // null: none
    } cases[] = {
        {1, "Animal_Voice_Rabbit.m4a"},
        {3, "Animal_Voice_tiger_roar.mp3"},
        {4, nullptr},
        {6, nullptr},
        {13, "Animal_Voice_tiger_roar.mp3"},
        {15, "Animal_Voice_panda_.mp3"},
        {20, nullptr},
        {22, "Animal_Voice_Elephant.m4a"},
        {29, "Animal_Voice_Elephant.m4a"},
        {30, "Animal_Voice_Cow.m4a"},
    };
    auto* book = show<Animal_Name_Book>();
    advance(1.1);
    EXPECT_EQ(book->voiceButton->imageName(), "AnimalVoice_SOUND_BTN4.png");
    EXPECT_EQ(book->voiceButton->position(), (Vec2{667, 715}));
    EXPECT_EQ(book->voiceButtonBackground->imageName(), "AnimalVoice_SOUND_BG.png");
    EXPECT_LT(book->voiceButtonBackground->arrivalOrder(), book->voiceButton->arrivalOrder());
    for (const auto& c : cases) {
        while (book->currentPage < c.page) {
            tap(kNext);
            advance(0.5);
        }
        // Drops the page sounds from the turns, so only what the voice button plays is compared.
        mark();
        tapNode(book->voiceButton);
        const std::vector<std::string> heard =
            c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{};
        EXPECT_EQ(played(), heard) << c.page;
        // It animates either way: the first frame, then back on its rest picture after 0.8 s.
        EXPECT_EQ(book->voiceButton->imageName(), "AnimalVoice_SOUND_BTN1.png") << c.page;
        advance(0.45);
        EXPECT_EQ(book->voiceButton->imageName(), "AnimalVoice_SOUND_BTN1.png") << c.page;
        // Now 0.85 s after the tap, just past the 0.8 s animation.
        advance(0.4);
        EXPECT_EQ(book->voiceButton->imageName(), "AnimalVoice_SOUND_BTN4.png") << c.page;
        EXPECT_EQ(book->voiceButton->runningActionCount(), 0u);
    }
}

// Checks the lookup itself for all thirty pages. Null stands for a silent page and also for a
// number outside 1 to 30, so callers have to allow for it.
TEST_F(AnimalNameBookTest, EveryPageHasACallButFourSixAndTwenty) {
    for (int page = 1; page <= 30; ++page) {
        const bool silent = page == 4 || page == 6 || page == 20;
        EXPECT_EQ(Animal_Name_Book::animalCall(page) == nullptr, silent) << page;
    }
    EXPECT_EQ(Animal_Name_Book::animalCall(0), nullptr);
    EXPECT_EQ(Animal_Name_Book::animalCall(31), nullptr);
}

}  // namespace
