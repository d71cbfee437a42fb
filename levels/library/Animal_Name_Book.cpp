/*
 * Fills in what the shared PictureBook paging leaves open: the page count and file patterns, a
 * voice button, and a table of animal calls. `init` builds the book first and the voice button
 * after it; from then on PictureBook takes the touches and passes the point to `moreTouchRules`
 * unless a turn is still resting. A hit on the button restarts its animation and looks up the call
 * by `currentPage`, which the paging code keeps up to date.
 */
#include "levels/library/Animal_Name_Book.h"

#include <string>

#include "app/Layout.h"
#include "engine/actions/Actions.h"

using engine::Vec2;
namespace act = engine::act;

const app::StateTable<Animal_Name_Book> Animal_Name_Book::kStates = {
    {"currentPage", &Animal_Name_Book::currentPage},
    {"pageTurnState", &Animal_Name_Book::pageTurnState},
};

namespace {

using enum app::Kind;
using S = app::Scale;
using A = Animal_Name_Book;

const BookPaging kPaging{A::kPages, "Animal_Book_%d.png", "Animal_Book_Sound_%d.mp3"};

// clang-format off
const app::Rows<A> kVoiceRows = {
    {Sprite, &A::voiceButtonBackground, "AnimalVoice_SOUND_BG.png",   {667, 715}, S::Fit},
    {Sprite, &A::voiceButton,           "AnimalVoice_SOUND_BTN4.png", {667, 715}, S::Fit},
};

// The call each page's voice button plays; null: the button only animates.
const struct PageCall {
    // Rows are matched by this number, not by their position in the array, so reordering them does
    // not change what a page plays.
    int page;
    const char* call;
} kCalls[A::kPages] = {
    {1,  "Animal_Voice_Rabbit.m4a"},
    {2,  "Animal_Voice_vulture.mp3"},
    {3,  "Animal_Voice_tiger_roar.mp3"},
    {4,  nullptr},
    {5,  "Animal_Voice_bear_roar.mp3"},
    {6,  nullptr},
    {7,  "Animal_Voice_Horse.m4a"},
    {8,  "Animal_Voice_Zebra.mp3"},
    {9,  "Animal_Voice_Cat.m4a"},
    {10, "Animal_Voice_goat.mp3"},
    {11, "Animal_Voice_sheep.mp3"},
    {12, "Animal_Voice_monkey.mp3"},
    {13, "Animal_Voice_tiger_roar.mp3"},
    {14, "Animal_Voice_camel.mp3"},
    {15, "Animal_Voice_panda_.mp3"},
    {16, "Animal_Voice_penguins.m4a"},
    {17, "Animal_Voice_Ostrich.m4a"},
    {18, "Animal_Voice_Peacock.m4a"},
    {19, "Animal_Voice_Crocodile.m4a"},
    {20, nullptr},
    {21, "Animal_Voice_Kangaroo.m4a"},
    {22, "Animal_Voice_Elephant.m4a"},
    {23, "Animal_Voice_Pig.m4a"},
    {24, "Animal_Voice_hen_sound.mp3"},
    {25, "Animal_Voice_Dog.m4a"},
    {26, "Animal_Voice_snake.mp3"},
    {27, "Animal_Voice_Dinosaur.m4a"},
    {28, "Animal_Voice_Lion.m4a"},
    {29, "Animal_Voice_Elephant.m4a"},
    {30, "Animal_Voice_Cow.m4a"},
};
// clang-format on

// Four frames twice, ending on the fourth: the button's rest picture.
engine::FrameAnimation voiceButtonAnimation() {
    engine::FrameAnimation animation;
    // Eight frames at 0.1 s each make the animation last about 0.8 s.
    for (int round = 0; round < 2; ++round)
        for (int k = 1; k <= 4; ++k)
            animation.files.push_back("AnimalVoice_SOUND_BTN" + std::to_string(k) + ".png");
    animation.delayPerFrame = 0.1f;
    return animation;
}

}  // namespace

const BookPaging& Animal_Name_Book::paging() const { return kPaging; }

// Scans the rows in order and returns the first match: page 13 gives the tiger file, page 4 its
// stored null. Null therefore means either a page without a call or a number with no row, and a
// caller must test for it before playing.
const char* Animal_Name_Book::animalCall(int page) {
    for (const PageCall& row : kCalls)
        if (row.page == page) return row.call;
    return nullptr;
}

bool Animal_Name_Book::init() {
    if (!prologue()) return false;
    buildBook();
    app::build(*this, kVoiceRows);
    addHomeButton();
    epilogue();
    return true;
}

void Animal_Name_Book::moreTouchRules(Vec2 p) {
    if (!inside(voiceButton, p)) return;
    // A tap during the animation starts it again rather than running two at once.
    voiceButton->stopAllActions();
    voiceButton->runAction(act::animate(voiceButtonAnimation()));
    if (const char* call = animalCall(currentPage)) playEffect(call);
}
