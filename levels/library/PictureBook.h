#pragma once
// The paging both library books share. The pages lie stacked, page 1 on top. The next button
// flips the showing page away to the left, the previous button flips the last page turned back
// onto the stack; each page plays its sound when it comes up and again when its name area is
// tapped. After each turn the touch rules rest for 0.5 s, although the flip lasts 1 s. The
// back button (tag 5000) returns to the library room.
//
//   class Spelling_Book : public app::Screen<Spelling_Book, "Spelling_Book", PictureBook> {
//       const BookPaging& paging() const override;   // page count, page pictures, page sounds
//   };
//   // in init, between prologue and epilogue:
//   buildBook();        // frame, pages, page 1's sound, page buttons
//   addHomeButton();
#include <string>
#include <vector>

#include "app/ScreenLevel.h"
#include "engine/scene/Sprite.h"

struct BookPaging {
    int pages;
    const char* pageImage;  // printf patterns with one %d, the page number
    const char* pageSound;
};

class PictureBook : public app::LevelScreen {
  public:
    // `pageTurnState`
    static constexpr int kTouchesHandled = 1;
    static constexpr int kTurning = 2;

    // The touch rules, only while `pageTurnState` is 1; every touch is taken.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    // Touch rules handled again.
    void Change_Value();

    // The page's picture and sound file names.
    std::string pageImage(int page) const;
    std::string pageSound(int page) const;
    // The open rectangle 332 < x < 620, 158 < y < 251 (design units), in layer coordinates.
    bool inNameArea(engine::Vec2 p) const;
    // Null outside 1..pages.
    engine::Sprite* bookPage(int page) const;

    std::vector<engine::Sprite*> bookPages;  // page n at index n - 1
    int currentPage = 0;
    int pageTurnState = 0;
    engine::Sprite* bookWhitePart = nullptr;
    engine::Sprite* nextPageButton = nullptr;
    engine::Sprite* prevPageButton = nullptr;

  protected:
    virtual const BookPaging& paging() const = 0;
    // Page 1 showing, touches handled; the frame, the pages from the last down to page 1,
    // page 1's sound, then the page buttons.
    void buildBook();
    // What a book tests between the page buttons and the name area, on the same point.
    virtual void moreTouchRules(engine::Vec2) {}

  private:
    void nextPage();
    void previousPage();
    // The page turns about its vertical axis while it moves to x (design units) in 1 s.
    void flip(int page, float toX);
    void restAfterTurn();
};
