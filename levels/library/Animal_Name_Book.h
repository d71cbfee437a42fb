#pragma once
// The animal name book: 30 animal pages. Each page says the animal's name when it comes up and
// when its name area is tapped; the voice button plays the animal's call (pages 4, 6 and 20
// have none: the button only animates there).
#include "engine/scene/Sprite.h"
#include "levels/library/PictureBook.h"

class Animal_Name_Book : public app::Screen<Animal_Name_Book, "Animal_Name_Book", PictureBook> {
  public:
    static constexpr int kPages = 30;

    bool init() override;
    // The call of a page, or null for a page without one (and outside 1..30).
    static const char* animalCall(int page);

    engine::Sprite* voiceButtonBackground = nullptr;
    engine::Sprite* voiceButton = nullptr;

    static const app::StateTable<Animal_Name_Book> kStates;

  protected:
    const BookPaging& paging() const override;
    // The voice button.
    void moreTouchRules(engine::Vec2 p) override;
};
