#pragma once
// What the levels, the classroom entrance and the books add to the skeleton: the home (or back)
// button with tag 5000 and what it does, and the celebration that ends levels 1 to 5.
//
//   class BagView : public app::Level<BagView, "BagView"> { ... };
//   // in init, among the screen's own nodes:
//   addHomeButton();   // image, offset and behaviour from the table of home buttons
#include <string_view>

#include "app/Navigation.h"
#include "app/Screen.h"
#include "engine/scene/Menu.h"

namespace app {

constexpr int kHomeButtonTag = 5000;
constexpr int kHomeMenuZ = 15;

// The row of a screen class, or null for screens without a home button of this kind.
const HomeButtonRow* homeButtonOf(std::string_view screen);

class LevelScreen : public ScreenLayer {
  public:
    // The home or back button's callback.
    virtual void Settings(engine::ImageButton* pressed);

    // The celebration: falling stars over the top of the window, "Good_Job.mp3", and after
    // 4 s `Level_Completed`.
    void Next_View();
    // Stops all effects (the bath does nothing here).
    virtual void Level_Completed();
    void Save_ScreenShot() {}

    engine::ImageButton* homeButton = nullptr;
    engine::Menu* homeMenu = nullptr;

  protected:
    // Builds this screen's home button from the table: same image pressed and normal, mean
    // scale, tag 5000, in a menu at z 15. Does nothing for a screen not in the table.
    void addHomeButton();
    // A further button in the home button's menu (so after `addHomeButton`), made the same way:
    // at an offset from the window centre (design units), calling `Settings`.
    engine::ImageButton* addMenuButton(const char* image, engine::Vec2 offset, int tag);
    // The level exit and the book exit, for screens that override `Settings`.
    void levelExit(engine::ImageButton* pressed, bool clickOnlyForHome);
    void bookExit(engine::ImageButton* pressed);
};

// A level, the classroom entrance or a book: the skeleton with the home button and celebration.
template <class Derived, ClassName Name>
using Level = Screen<Derived, Name, LevelScreen>;

}  // namespace app
