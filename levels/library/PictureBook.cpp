/*
 * Runs a book whose pages are a stack of sprites, using the page count and file patterns a
 * subclass returns from `paging`. `buildBook` must run before any touch, since it creates the
 * pages and buttons that the touch rules test. A touch on a page button changes `currentPage`,
 * plays that page's sound and moves one sheet sideways, while `pageTurnState` blocks further
 * touches until `Change_Value` releases it. Both directions share `flip` for the movement and
 * `restAfterTurn` for the release.
 */
#include "levels/library/PictureBook.h"

#include <cstdio>

#include "app/Layout.h"
#include "engine/actions/Actions.h"

using engine::Vec2;
namespace act = engine::act;

namespace {

using enum app::Kind;
using S = app::Scale;
using B = PictureBook;

constexpr Vec2 kPagePlace{478, 413};
constexpr float kTurnedX = -300;  // where a page turned forward lies
constexpr Vec2 kNextPlace{680, 150};
constexpr Vec2 kPrevPlace{250, 150};
constexpr float kFlipSeconds = 1;
constexpr float kRestSeconds = 0.5f;
// The name area: an open rectangle, so its borders do not count.
constexpr float kNameLeft = 332, kNameRight = 620, kNameBottom = 158, kNameTop = 251;

// clang-format off
const app::Rows<B> kFrameRows = {
    {Sprite, {},                 "Animal_Book_Background.png", {512, 384}, S::Fit},
    {Sprite, {},                 "Animal_Book.png",            {136, 415}, S::Fit},
    {Sprite, &B::bookWhitePart,  "Animal_Book_White_Part.png", {136, 415}, S::Fit},
};
// The pages come between the frame and these.
const app::Rows<B> kPageButtonRows = {
    {Sprite, &B::nextPageButton, "Animal_Book_Next.png",       kNextPlace,   S::Fit},
    {Sprite, &B::prevPageButton, "Animal_Book_Prev.png",       app::kParked, S::Fit},
};
// clang-format on

std::string numbered(const char* pattern, int n) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

}  // namespace

std::string PictureBook::pageImage(int page) const { return numbered(paging().pageImage, page); }
std::string PictureBook::pageSound(int page) const { return numbered(paging().pageSound, page); }

engine::Sprite* PictureBook::bookPage(int page) const {
    return page >= 1 && page <= int(bookPages.size()) ? bookPages[page - 1] : nullptr;
}

bool PictureBook::inNameArea(Vec2 p) const {
    return p.x > kNameLeft * sx && p.x < kNameRight * sx && p.y > kNameBottom * sy &&
           p.y < kNameTop * sy;
}

void PictureBook::buildBook() {
    currentPage = 1;
    pageTurnState = kTouchesHandled;
    app::build(*this, kFrameRows);
    const int pages = paging().pages;
    bookPages.assign(pages, nullptr);
    // The last page first, so page 1 lies on top.
    for (int n = pages; n >= 1; --n)
        bookPages[n - 1] = app::addSprite(*this, pageImage(n), kPagePlace);
    playEffect(pageSound(1));
    app::build(*this, kPageButtonRows);
}

bool PictureBook::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 p = updateTouchPoint(touch);
    // Tested once for the whole touch: a turn started by the first rule does not stop the later
    // ones, which then see the new `currentPage`.
    if (pageTurnState != kTouchesHandled) return true;
    // Every rule that matches the point acts, in this order.
    if (inside(nextPageButton, p)) nextPage();
    if (inside(prevPageButton, p)) previousPage();
    moreTouchRules(p);
    if (inNameArea(p)) playEffect(pageSound(currentPage));
    return true;
}

void PictureBook::nextPage() {
    const int last = paging().pages;
    prevPageButton->setPosition(design(kPrevPlace));
    pageTurnState = kTurning;
    const int old = currentPage;
    currentPage = old + 1;
    // A turn from the last page but one lands on the last page and takes the button away: with 12
    // pages, 11 becomes 12 and the next button is parked. The assignment also keeps the number
    // from passing the last page.
    if (old >= last - 1) {
        currentPage = last;
        nextPageButton->setPosition(design(app::kParked));
    }
    playEffect(pageSound(currentPage));
    // The sheet that moves is the one being left: from page 3, `currentPage` is now 4 and page 3
    // slides away, uncovering page 4.
    flip(currentPage - 1, kTurnedX);
    restAfterTurn();
    bookWhitePart->setVisible(true);
}

void PictureBook::previousPage() {
    nextPageButton->setPosition(design(kNextPlace));
    pageTurnState = kTurning;
    const int old = currentPage;
    currentPage = old - 1;
    if (old <= 2) {
        currentPage = 1;
        prevPageButton->setPosition(design(app::kParked));
        bookWhitePart->setVisible(false);
    }
    playEffect(pageSound(currentPage));
    // Here the arriving page moves: from page 4, page 3 comes back to x 478 and covers page 4.
    flip(currentPage, kPagePlace.x);
    restAfterTurn();
}

void PictureBook::flip(int page, float toX) {
    engine::Sprite* sheet = bookPage(page);
    if (!sheet) return;
    // A page called back while it still turns away turns from where it is.
    sheet->stopAllActions();
    const Vec2 to{toX * sx, sheet->position().y};
    sheet->runAction(act::spawn(
        {act::moveTo(kFlipSeconds, to), act::orbitFlip(kFlipSeconds, 1, 0, 180, 180, 0, 0)}));
}

void PictureBook::restAfterTurn() {
    // Runs on the screen, not on the sheet, so that `stopAllActions` in `flip` cannot cancel the
    // release and leave `pageTurnState` at `kTurning`.
    runAction(act::sequence({act::delay(kRestSeconds), act::call([this] { Change_Value(); })}));
}

void PictureBook::Change_Value() { pageTurnState = kTouchesHandled; }
