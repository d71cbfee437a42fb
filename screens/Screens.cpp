/*
 * Gathers the screen classes into one constant table and hands it to the navigation. The screen
 * template fills a row from the class's own kName and createScene, so a class lacking either does
 * not compile here. The rows pair the carousel's cards 1 to 9 with one screen apiece.
 */
#include "screens/Screens.h"

#include "app/Navigation.h"
#include "app/SplashScreen.h"
#include "levels/home/BagView.h"
#include "levels/home/BathView2.h"
#include "levels/home/BreakFast_View.h"
#include "levels/home/BrushAndBath.h"
#include "levels/home/DressupView.h"
#include "levels/home/WakeupRoom.h"
#include "levels/library/Animal_Name_Book.h"
#include "levels/library/Birds_Puzzle.h"
#include "levels/library/LibraryView.h"
#include "levels/library/Spelling_Book.h"
#include "levels/playground/PlayGround.h"
#include "levels/school/ClassRoomEntrance.h"
#include "levels/school/ClassView.h"
#include "levels/school/GoToSchool.h"
#include "menus/Level_Selection.h"
#include "menus/Main_Screen.h"

namespace screens {
namespace {

using app::Exit;
using app::HomeButtonRow;

// Rows with this picture place it on the left, at x -425.
constexpr const char* kLevelButton = "WV_Button_level_screen.png";
// Used by the Exit::Book rows, on the right at x 425.
constexpr const char* kBackButton = "WV_Button_PrevView.png";

// Card 0 matches no carousel card, which count from 1: such a screen is reached from another
// screen. An empty home row names no button picture.
template <class T>
constexpr app::ScreenEntry screen(int card = 0, HomeButtonRow home = {}) {
    // Stores the address of createScene, so listing a screen here does not build it.
    return {T::kName, &T::createScene, card, home};
}

// The classroom board's back button belongs to its board and is built there.
// clang-format off
const app::ScreenEntry kScreens[] = {
    screen<SplashScreen>(),
    screen<Main_Screen>(),
    screen<Level_Selection>(),
    screen<WakeupRoom>(1, {kLevelButton, {-425, 200}, Exit::Level}),
    // levels 2 and 3
    screen<BrushAndBath>(2, {kLevelButton, {-425, 210}, Exit::LevelClickForHome}),
    screen<BathView2>(3, {kLevelButton, {-425, 220}, Exit::LevelClickForHome}),
    // levels 4 to 6
    screen<DressupView>(4, {kLevelButton, {-425, 200}, Exit::LevelClickForHome}),
    screen<BreakFast_View>(5, {kLevelButton, {-425, 220}, Exit::Level}),
    screen<BagView>(6,        {kLevelButton, {-425, 220}, Exit::Level}),
    // school
    screen<GoToSchool>(7,        {kLevelButton, {-425, 220}, Exit::Level}),
    screen<ClassRoomEntrance>(0, {kLevelButton, {-425, 220}, Exit::Level}),
    screen<ClassView>(),
    // library: the room, its two books and its puzzle
    screen<LibraryView>(8,      {kLevelButton, {-425, 220}, Exit::Level}),
    screen<Animal_Name_Book>(0, {kBackButton,  {425, 180},  Exit::Book}),
    screen<Spelling_Book>(0,    {kBackButton,  {425, 220},  Exit::Book}),
    screen<Birds_Puzzle>(0,     {kBackButton,  {425, 250},  Exit::Book}),
    // level 9
    screen<PlayGround>(9, {kLevelButton, {-425, 220}, Exit::Level}),
};
// clang-format on

}  // namespace

// The table has static storage and stays valid for the whole run.
void install() { app::useScreens(kScreens); }

}  // namespace screens
