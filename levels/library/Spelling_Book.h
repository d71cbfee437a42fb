#pragma once
// The spelling book: 12 spelling pages in the animal name book's frame, without the voice
// button. Each page plays its spelling when it comes up and when its name area is tapped.
#include "levels/library/PictureBook.h"

class Spelling_Book : public app::Screen<Spelling_Book, "Spelling_Book", PictureBook> {
  public:
    static constexpr int kPages = 12;

    bool init() override;

    static const app::StateTable<Spelling_Book> kStates;

  protected:
    const BookPaging& paging() const override;
};
