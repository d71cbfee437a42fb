#pragma once
// The classroom board, opened from the classroom entrance: a blackboard with four board buttons
// along the top (numbers, letters, picture puzzle, spell out), a back button to the bus ride and
// a next and a previous arrow at the edges that step through the items of the board shown. It
// opens on the number board at number 1 with the drawing tools. It has no home button and no
// advertisement; the back button is the only way out.
//
// This is the hub: it switches and pages the boards, which plug in as parts of this scene
// (ClassBoard.h says how; ClassBoards.cpp lists them).
#include <memory>
#include <vector>

#include "app/EntryAction.h"
#include "app/Screen.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "levels/school/ClassBoard.h"

class ClassView : public app::Screen<ClassView, "ClassView"> {
  public:
    // `boardMode`
    static constexpr int kNumberBoard = 1;
    static constexpr int kLetterBoard = 2;
    static constexpr int kPictureBoard = 3;
    static constexpr int kSpellBoard = 4;
    // Button tags
    static constexpr int kNumbersTag = 101;
    static constexpr int kLettersTag = 102;
    static constexpr int kPictureTag = 103;
    static constexpr int kSpellTag = 104;
    static constexpr int kBackTag = 107;
    static constexpr int kNextTag = 109;
    static constexpr int kPrevTag = 110;
    static constexpr const char* kButtonSound = "Thumb_Sound.mp3";

    bool init() override;
    ~ClassView() override;
    void update(float dt) override;
    // The back key is ignored here.
    void onKeyReleased(int keyCode, engine::Event* event) override;
    // `touchPoint`, then the boards of `boardMode`.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // Every button of `boardMenu`: "Thumb_Sound.mp3", then by tag.
    void Main_All_Buttons(engine::ImageButton* pressed);

    // Kept for the shared entry animation; never set.
    virtual Entry_Action* getEntry_Action() const { return entryAction; }
    virtual void setEntry_Action(Entry_Action* action) { entryAction = action; }

    // --- for the boards -------------------------------------------------------------------------
    // Far outside the window: the node keeps its scale and visibility but can be neither seen
    // nor hit.
    static void park(engine::Node* node);
    // The visibility flag and the enabled state of an arrow, always together.
    static void showArrow(engine::ImageButton* arrow, bool on);
    // The board of that class, or null when it is not built.
    template <class B>
    B* board() const {
        for (const auto& b : boards_)
            if (auto* found = dynamic_cast<B*>(b.get())) return found;
        return nullptr;
    }

    // The hub's state numbers and the boards'.
    std::vector<engine::Layer::StateNumber> stateNumbers() const override;

    engine::Sprite* classBackground = nullptr;
    engine::Menu* boardMenu = nullptr;
    engine::ImageButton* numbersButton = nullptr;
    engine::ImageButton* lettersButton = nullptr;
    engine::ImageButton* pictureButton = nullptr;
    engine::ImageButton* spellButton = nullptr;
    engine::ImageButton* backButton = nullptr;
    engine::ImageButton* nextButton = nullptr;
    engine::ImageButton* prevButton = nullptr;

    int boardMode = 0;

    static const app::StateTable<ClassView> kStates;

    // The boards a new classroom board builds, in creation order (ClassBoards.cpp); a test may
    // put its own here.
    using BoardMaker = std::vector<std::unique_ptr<ClassBoard>> (*)(ClassView& hub);
    static BoardMaker boardMaker;
    static std::vector<std::unique_ptr<ClassBoard>> classBoards(ClassView& hub);

  private:
    void chooseBoard(int mode);
    // `step` +1 for the next arrow, -1 for the previous one.
    void turnPage(int step);

    std::vector<std::unique_ptr<ClassBoard>> boards_;
    Entry_Action* entryAction = nullptr;
};
