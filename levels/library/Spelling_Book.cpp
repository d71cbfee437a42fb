/*
 * Gives the shared PictureBook paging its page count and two file patterns; touches, turns and
 * page sounds all run in the base class, with no extra touch rule.
 */
#include "levels/library/Spelling_Book.h"

const app::StateTable<Spelling_Book> Spelling_Book::kStates = {
    {"currentPage", &Spelling_Book::currentPage},
    {"pageTurnState", &Spelling_Book::pageTurnState},
};

namespace {
const BookPaging kPaging{Spelling_Book::kPages, "Library_Spelling_Page_%d.png",
                         "Spelling_Sound_%d.mp3"};
}  // namespace

const BookPaging& Spelling_Book::paging() const { return kPaging; }

bool Spelling_Book::init() {
    if (!prologue()) return false;
    buildBook();
    addHomeButton();
    epilogue();
    return true;
}
