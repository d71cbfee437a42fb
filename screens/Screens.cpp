#include "screens/Screens.h"

#include "app/Navigation.h"
#include "app/SplashScreen.h"
#include "levels/home/DressupView.h"
#include "levels/home/WakeupRoom.h"
#include "levels/playground/PlayGround.h"
#include "menus/Level_Selection.h"
#include "menus/Main_Screen.h"

namespace screens {
namespace {

using app::Exit;
using app::HomeButtonRow;

constexpr const char* kLevelButton = "WV_Button_level_screen.png";
constexpr const char* kBackButton = "WV_Button_PrevView.png";

template <class T>
constexpr app::ScreenEntry screen(int card = 0, HomeButtonRow home = {}) {
    return {T::kName, &T::createScene, card, home};
}

// The classroom board's back button belongs to its board and is built there.
// clang-format off
const app::ScreenEntry kScreens[] = {
    screen<SplashScreen>(),
    screen<Main_Screen>(),
    screen<Level_Selection>(),
    screen<WakeupRoom>(1, {kLevelButton, {-425, 200}, Exit::Level}),
    // levels 4 to 6
    screen<DressupView>(4, {kLevelButton, {-425, 200}, Exit::LevelClickForHome}),
    // level 9
    screen<PlayGround>(9,  {kLevelButton, {-425, 220}, Exit::Level}),
};
// clang-format on

}  // namespace

void install() { app::useScreens(kScreens); }

}  // namespace screens
