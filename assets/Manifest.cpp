/*
 * Holds a table of patterned rows for the files the game loads and turns it into one flat list of
 * entries. Small helpers build the rows, and expandRow turns a row into entries, filling in
 * character tokens first and the running number second. manifest() runs the whole table through it
 * once, then adds what can only be settled across the list: distinct picture colours, and caption
 * rows for overlays of equal size. findEntry answers from an index of pointers into that list. Row
 * order matters, because it decides who keeps a clashing colour and which caption row an overlay
 * gets.
 */
#include "assets/Manifest.h"

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

namespace assets {
namespace {

// Overlays are grouped by exact size, so the full-window overlays of different screens all fall
// into one caption group. The six in the table get slots 0 to 5 although they never appear on a
// single screen together by virtue of this table alone.
constexpr int kW = 1024, kH = 768;     // the design canvas: full-window pictures
// Only the first picture given this colour keeps it exactly. Later ones are moved down a step at a
// time in manifest(), which the eye cannot tell from white.
constexpr uint32_t kWhite = 0xFFFFFF;  // tinted at run time (brush stamps, pencil tips, particles)
using enum Fill;

// One picture, or one per character when the name holds {T} or {k}. A colour of 0 means "derive it
// from the name", so pure black cannot be asked for as a fixed colour.
ManifestRow img(const char* file, int w, int h, Fill fill = Solid, uint32_t color = 0) {
    // The braces fill the row by position: name, kind, width, height, fill, first, last, colour,
    // then the spoken and the shown text. A field added in the middle of ManifestRow would shift
    // the values in all these helpers.
    return {file, AssetKind::Image, w, h, fill, 0, 0, color};
}
// A numbered family, with `first` and `last` both included. The name must contain %d: without it
// expandRow ignores the range and makes a single entry per name.
ManifestRow imgs(const char* file, int first, int last, int w, int h, Fill fill = Solid,
                 uint32_t color = 0) {
    // A fixed colour goes to the whole family as its starting point; manifest() then separates the
    // members.
    return {file, AssetKind::Image, w, h, fill, first, last, color};
}
// Pictures that stand for a number, letter or word: keys, cards, the words to spell.
ManifestRow cards(const char* file, int first, int last, int w, int h, const char* shows) {
    // These are solid with an automatic colour, and the null is the spoken text, which only sounds
    // use. A single card passes 0, 0 as its range and has no %d in its name. `shows` may itself
    // hold %d, %L or %l, filled in with the card's number.
    return {file, AssetKind::Image, w, h, Solid, first, last, 0, nullptr, shows};
}
// A picture whose top a screen's text runs across: its caption goes to its foot.
ManifestRow captionAtFoot(ManifestRow row) {
    // The row is taken by value and handed back, so the call can wrap another helper inside the
    // table. The flag only has an effect on solid pictures without a `shows` text, since
    // drawPlaceholder reads it in that branch alone.
    row.captionAtFoot = true;
    return row;
}
// Leaving out `say` gives an empty text after expansion, which marks the sound as a tone.
ManifestRow snd(const char* file, const char* say = nullptr) {
    // Size, fill and colour mean nothing for a sound. manifest() checks the kind before it hands
    // out colours or caption rows, so these zeros never take part.
    return {file, AssetKind::Sound, 0, 0, Solid, 0, 0, 0, say};
}
// As for numbered pictures, the name needs a %d. The spoken text may use the number too: "Animal
// page %d" with n = 12 is spoken as "Animal page 12".
ManifestRow snds(const char* file, int first, int last, const char* say = nullptr) {
    return {file, AssetKind::Sound, 0, 0, Solid, first, last, 0, say};
}
// The fields not named here keep their defaults. The range does not matter, because without %d in
// the name the row expands once.
ManifestRow fx(const char* file) { return {file, AssetKind::Particle}; }
ManifestRow font(const char* file) { return {file, AssetKind::Font}; }

// Sizes follow each screen's positions and hit tests: things tapped or dragged do not overlap
// their neighbours, targets are reachable, and pictures drawn at one spot stack sensibly.
const std::vector<ManifestRow> kRows = {
    // Splash
    img("Splash.png", kW, kH),

    // Shared by the levels: home and back buttons, click, celebration
    img("WV_Button_level_screen.png", 90, 90),
    img("WV_Button_PrevView.png", 90, 90),
    snd("button_click_sound_2.mp3"),
    fx("Falling_MultiColor_Star.plist"),
    snd("Good_Job.mp3", "Good job!"),
    img("Star_Particle_Image.png", 64, 64, Solid, kWhite),  // particle texture; playground spots

    // Main screen
    img("MainScreen_BG.png", kW, kH),
    img("MainScreen_play-button.png", 260, 130),
    img("MainScreen_more.png", 100, 100),
    img("MainScreen_ sound.png", 100, 100),
    img("MainScreen_ sound_OFF.png", 100, 100),

    // Level selection
    img("CS_Background.png", kW, kH),
    img("CS_Btn_Next.png", 100, 100),
    img("CS_Btn_Prev.png", 100, 100),
    img("CS_Btn_Home.png", 90, 90),
    // the carousel's cards: the level each one starts, as its number and name
    cards("LevelSelection_Level1.png", 0, 0, 560, 420, "1 wake-up room"),
    cards("LevelSelection_Level2.png", 0, 0, 560, 420, "2 brushing teeth"),
    cards("LevelSelection_Level3.png", 0, 0, 560, 420, "3 bath"),
    cards("LevelSelection_Level4.png", 0, 0, 560, 420, "4 dress-up"),
    cards("LevelSelection_Level5.png", 0, 0, 560, 420, "5 breakfast"),
    cards("LevelSelection_Level6.png", 0, 0, 560, 420, "6 bag packing"),
    cards("LevelSelection_Level7.png", 0, 0, 560, 420, "7 bus ride"),
    cards("LevelSelection_Level8.png", 0, 0, 560, 420, "8 library"),
    cards("LevelSelection_Level10.png", 0, 0, 560, 420, "9 playground"),

    // Character art, all eight characters: wake-up room in bed
    img("WV_OnBad_Body.png", 300, 160),
    img("WV_OnBad_{T}_normal.png", 130, 110),
    imgs("wakeup_boy_eye_%d.png", 1, 3, 120, 40),
    imgs("wakeup_girl_{k}_eye_%d.png", 1, 3, 120, 40),
    // standing (wake-up room, bath)
    img("WV_Standup_body.png", 200, 420),
    img("WV_Standup_{T}_normal.png", 140, 140),
    imgs("wakeup_Stan_view_boy_eye_%d.png", 1, 3, 120, 40),
    imgs("wakeup_stand_girl_{k}_eye_%d.png", 1, 3, 120, 40),
    // brushing
    img("BrushView_body.png", 260, 520),
    img("BrushView_body_1.png", 260, 520),
    img("BrushView_washing-hand.png", 240, 120, Veil),
    img("BrushView_hand.png", 240, 120, Veil),
    img("BrushView_{T}_normal.png", 150, 150),
    img("BrushView_{T}_brush.png", 150, 150),
    imgs("BrushView_Boy_Eye_%d.png", 1, 3, 120, 40),
    imgs("BrushView_Girl{k}_Eye_%d.png", 1, 3, 120, 40),
    imgs("{T}_Mouth_Anim_%d.png", 1, 3, 150, 150),  // played on the face sprite
    // bath tub
    img("Bath_Boy_Body.png", 240, 200),
    img("Bath_Girl_Body.png", 240, 200),
    img("BathTub_{T}_normal.png", 130, 130),
    img("BathTub_{T}_happy.png", 130, 130),
    img("BathTub_{T}_happy_2.png", 130, 130),
    img("BathTub_{T}_sad.png", 130, 130),
    img("BathTub_{T}_shock.png", 130, 130),
    imgs("BathTub_Boy_Eye%d.png", 1, 3, 120, 40),
    imgs("BathTub_Girl{k}_Eye%d.png", 1, 3, 120, 40),
    // dress-up and library room
    img("body_boy.png", 240, 500),
    img("body_girl.png", 240, 500),
    img("Dressup_{T}_Happy.png", 140, 140),
    imgs("Dressup_Boy_Eye%d.png", 1, 3, 120, 40),
    imgs("Dressup_Girl{k}_Eye%d.png", 1, 3, 120, 40),
    // breakfast (face files begin with BreakFast, eye files with Breakfast)
    img("body_boy_with_apron.png", 240, 440),
    img("girl_body_apron.png", 240, 440),
    img("BreakFast_{T}_Happy.png", 140, 140),
    img("BreakFast_Boy{k}_normal.png", 140, 140),
    img("BreakFast_Girl{k}_Normal.png", 140, 140),
    imgs("Breakfast_Boy_Eye%d.png", 1, 3, 120, 40),
    imgs("Breakfast_Girl{k}_Eye%d.png", 1, 3, 120, 40),
    // playground
    img("body_boy_FULL.png", 160, 360),
    img("body_girl_FULL.png", 160, 360),
    img("body_boy_FULL_SLIDE.png", 200, 300),
    img("body_girl_FULL_SLIDE.png", 200, 300),
    img("body_boy_HALF.png", 160, 240),
    img("body_girl_HALF.png", 160, 240),
    imgs("BOY_KICK%d.png", 1, 3, 200, 360),
    imgs("GIRL_KICK%d.png", 1, 3, 200, 360),
    img("PlayGround_{T}_normal.png", 120, 120),
    img("Ground_boy_eye_1.png", 120, 40),
    img("Ground_girl_{k}_eye_1.png", 120, 40),

    // Wake-up room
    img("WV_Background1.png", kW, kH),
    img("WV_Background2.png", kW, kH, Frame),
    img("WV_BedPart1.png", 520, 300),
    img("WV_BedPart2.png", 520, 300, Frame),
    img("WV_close-door.png", 200, 460),
    img("WV_Background3.png", kW, kH, Frame),  // drawn over both characters
    fx("Falling_Star.plist"),
    img("WV_BedPart3.png", 520, 300, Frame),
    img("WV_BedPart4.png", 520, 300, Frame),
    img("WV_night-window.png", 300, 260),
    img("WV_day-window.png", 300, 260),
    img("WV_Alarm_On_Table.png", 120, 130),
    img("WV_SmallAlarm_Pin1.png", 60, 12),
    img("WV_SmallAlarm_Pin2.png", 44, 12),
    img("WV_dark-bg.png", kW, kH, Veil, 0x101830),
    img("WV_Darck-shade.png", 520, 520, Veil),
    img("WV_BigAlarm.png", 320, 320),
    img("WV_Button_DayMode.png", 90, 90),
    img("WV_Button_NightMode.png", 90, 90),
    snd("Good_Morning.mp3", "Good morning!"),
    snd("Alarm_Clock.m4a"),

    // Brushing
    img("BrushView_Background.png", kW, kH),
    img("BrushView_EntryGate.png", 220, 480),
    img("BrushView_Table.png", kW, kH, Frame),
    img("BrushStand_stand_2.png", 120, 100),
    img("BrushStand_brush_in_stand.png", 40, 120),
    img("BrushStand_thoothpast_in_stand.png", 40, 100),
    img("BrushStand_stand_1.png", 120, 100, Veil),
    img("TEETH_REMOVE_EFFECT.png", 80, 50, Veil),
    img("BrushView_BUBBLE1.png", 30, 30),
    img("BrushView_BUBBLE2.png", 30, 30),  // also the bath bubbles
    img("BrushStand_brush_1.png", 40, 140),
    img("Brush_napkin.png", 140, 110),  // also the bath towel
    img("Brush_Pipe_Washbesin.png", 200, 60),
    img("Brush_Pipe_Main.png", 60, 120),
    img("Bath_Shower_Valve.png", 60, 60),  // also the bath shower valve
    imgs("Brush_Water_Animation%d.png", 1, 8, 40, 120),
    img("Brush_Mug_1.png", 90, 100),
    img("Brush_Mug_2.png", 70, 80, Veil),
    img("Brush_Mug_3.png", 50, 60, Veil),
    img("mug_roted.png", 100, 90),
    img("BrushView_BUBBLE3.png", 30, 30),
    img("Brush_soap_stand.png", 120, 40),
    img("Brush_soap.png", 80, 40),
    snd("Tooth Brush.m4a"),
    snd("Shop_Brusshing.mp3"),

    // Bath
    img("BathView_Background.png", kW, kH),
    img("Tub_BackPart.png", 480, 260),
    img("Tub_Water_Part1.png", 400, 120),
    img("Tub_Water_Part4.png", 400, 120, Veil),
    img("Tub_FrontPart.png", 480, 260, Frame),
    img("BathView_Shelf.png", kW, 120),
    img("New_School_Shower.png", 32, 32, Solid, kWhite),  // the shower's particle texture
    img("Bath_Main_Shower.png", 200, 120),
    img("Nal_Part1.png", 160, 80),
    img("Nal_Part2.png", 160, 80, Veil),
    imgs("Nal_DropWater%d.png", 1, 2, 20, 40),
    img("Nal_Button.png", 50, 50),
    img("Shop_Thumb.png", 110, 90),
    img("empty-shop-stand.png", 110, 90),
    img("Main_Shop.png", 90, 60),
    img("Toy_Thumb.png", 110, 90),
    imgs("Main_Toy%d.png", 1, 2, 90, 90),
    img("Towel_Thumb.png", 110, 90),
    img("Shampoo_Thumb.png", 80, 120),
    img("Main_Shampoo.png", 70, 140),
    imgs("Shampoo_Animation%d.png", 1, 11, 100, 160),
    img("Shampoo_Animation12.png", 160, 100, Veil),  // the shampoo on the hair
    snd("Water_In_Tub.m4a"),
    snd("Shower_Sound.mp3"),

    // Dress-up: wardrobe thumbnails and worn garments (boy / girl)
    img("Dressup_Background.png", kW, kH),
    img("Dressup_Cupboardcupboard.png", 480, 600),
    // the bottom overlaps the top by a few points, so one release can reach both
    img("Thumb_boy_bottom.png", 120, 180),
    img("Thumb_boy_shoe.png", 160, 90),
    img("Thumb_boy_socks.png", 110, 100),
    img("Thumb_boy_tie.png", 80, 160),
    img("Thumb_boy_top.png", 140, 150),
    img("Thumb_girl_bottom.png", 120, 180),
    img("Thumb_girl_shoes.png", 160, 90),
    img("Thumb_girl_socks.png", 110, 100),
    img("Thumb_girl_tie.png", 80, 160),
    img("Thumb_girl_top.png", 140, 150),
    img("Main_boy_bottom.png", 200, 200, Veil),
    img("Main_boy_socks.png", 200, 60, Veil),
    img("Main_boy_shoe.png", 220, 50, Veil),
    img("Main_boy_top.png", 220, 200, Veil),
    img("Main_boy_tie.png", 40, 120, Veil),
    img("Main_GIRL_BOTTOM.png", 200, 200, Veil),
    img("Main_GIRL_SOCKS.png", 200, 60, Veil),
    img("Main_GIRL_SHOES.png", 220, 50, Veil),
    img("Main_GIRL_TOP.png", 220, 200, Veil),
    img("Main_GIRL_TIE.png", 40, 120, Veil),
    fx("Star_Particle.plist"),

    // Breakfast
    img("BreakFast_bg.png", kW, kH),
    img("Breakfast_chair.png", kW, kH, Frame),
    img("Breakfast_Hand.png", 120, 80),
    img("Breakfast_table.png", kW, kH, Frame),
    img("red_dot.png", 20, 20, Solid, 0xE02020),  // invisible hit markers, also the animal puzzle
    img("Breakfast_bowl_part_2.png", 180, 110),
    imgs("Breakfast_chocos%d.png", 1, 4, 160, 60),
    img("Breakfast_bowl_part_1.png", 180, 110, Veil),
    img("Breakfast_honney_2_jam_jar.png", 110, 140),
    img("Breakfast_honney_1_jam_jar.png", 110, 140, Veil),
    img("Breakfast_strawberry_2_jam_jar.png", 110, 140),
    img("Breakfast_strawberry_1_jam_jar.png", 110, 140, Veil),
    img("Touch_Boundry.png", 10, 120),  // jar walls: thin, so a narrow spoon reaches the jam
    img("Breakfast_milkbox.png", 100, 160),
    img("Breakfast_milk_drop_1.png", 20, 120),
    imgs("MILK_DEPTH_%d.png", 1, 10, 20, 120),
    img("Breakfast_mug_part_1.png", 90, 130),
    imgs("Breakfast_MilkInMug_%d.png", 1, 4, 70, 24),
    img("Breakfast_mug_part_2.png", 90, 130, Veil),
    img("mug_part_2---Copy.png", 90, 130),
    img("BreakFast_plet.png", 200, 80),
    img("BreakFast_bread.png", 160, 100),
    img("BreakFast_honny_jam.png", 120, 60),
    img("BreakFast_strawberry_jam.png", 120, 60),
    img("BreakFast_spoon.png", 60, 30),
    img("BreakFast_spoon_on_jam_honny.png", 60, 30),
    img("BreakFast_spoon_on_jam_strawberry.png", 60, 30),
    imgs("BreakFast_honey_%d.png", 1, 4, 160, 100),
    imgs("BreakFast_strawberry_%d.png", 1, 4, 160, 100),

    // Bag packing: item buttons (pencils and pens are tall, shown turned by -90 degrees) and
    // the things packed in the bag
    img("bag_view_bg.png", kW, kH),
    img("BagView_bag.png", 420, 560),
    img("BagView_bag-part-1.png", 400, 60, Veil),
    img("BagView_bag-part-2.png", 120, 80, Veil),
    img("BagView_bag-part-3.png", 120, 80, Veil),
    img("BagView_bag-part-4.png", 400, 60, Veil),
    // the two books overlap a little: a touch there picks book 1
    img("BagView_Thumb_book1-button.png", 100, 120),
    img("BagView_Thumb_book2-button.png", 100, 120),
    img("BagView_pencil1-button.png", 24, 150),
    img("BagView_pencil2-button.png", 24, 150),
    img("BagView_pen1-button.png", 24, 140),
    img("BagView_pen2-button.png", 24, 140),
    img("BagView_eraser-button.png", 80, 50),
    img("BagView_trawzer-button.png", 90, 90),
    img("BagView_scale-button.png", 150, 30),
    img("BagView_bag_book-1.png", 110, 150),
    img("BagView_bag_book-2.png", 110, 150),
    img("BagView_pencil-1.png", 150, 16),
    img("BagView_pencil-2.png", 150, 16),
    img("BagView_pen-1.png", 140, 16),
    img("BagView_pen2.png", 140, 16),
    img("BagView_eraser.png", 70, 44),
    img("BagView_trawzer.png", 80, 80),
    img("BagView_scale.png", 150, 26),
    fx("Fireworks.plist"),  // also the animal puzzle

    // Bus ride
    img("School_Background1.png", 2 * kW, kH),
    img("School_Background2.png", 2 * kW, kH),
    img("Boy_body_boy.png", 70, 200),
    img("Girl_body_girl.png", 70, 200),
    img("Boy1_happy.png", 60, 60),
    img("Girl1_happy.png", 60, 60),
    img("Boy4_happy.png", 60, 60),
    img("Boy2_happy.png", 60, 60),
    img("bus_KIDS.png", 420, 110),
    imgs("Smoke_Animation%d.png", 1, 20, 240, 160, Veil),  // drawn at 0.3
    img("School_bus.png", 600, 300, Veil),                 // the children show through the windows
    img("School_BusTier1.png", 120, 120),
    snd("Bus_hourn.mp3"),

    // Classroom entrance (and library room arrow)
    img("ClassView_Bg.png", kW, kH),
    img("arrow.png", 100, 110),

    // Classroom board hub
    img("Board_123Button.png", 130, 80),
    img("Board_ABCButton.png", 130, 80),
    img("Board_PicturePuzzle.png", 130, 80),
    img("Board_SpellOut.png", 130, 80),
    img("next_btn_onboard.png", 60, 80),
    img("prev_btn_onboard.png", 60, 80),
    snd("Thumb_Sound.mp3"),

    // Drawing board
    img("Main_Board.png", 920, 580),
    img("Main_Board2.png", 920, 580, Frame),
    imgs("Strock_%d.png", 1, 5, 64, 64, Solid, kWhite),
    img("Pencil_Button.png", 90, 90),
    img("size_stroke_btn.png", 70, 70),
    imgs("size_Strock_butoon_%d.png", 1, 5, 44, 44),
    img("Eraser_Main.png", 80, 90),
    img("Color_Pencil_Next.png", 50, 70),
    img("Color_Pencil_Prev.png", 50, 70),
    img("StrockButton.png", 60, 60),
    imgs("Button_strock%d.png", 1, 5, 100, 100),
    imgs("New_Strocke_Shape_%d.png", 1, 5, 90, 90),
    img("Pencil_Part1.png", 56, 190),
    img("Pencil_Part2.png", 56, 56, Solid, kWhite),  // tinted with the pencil's colour

    // Number and alphabet boards
    cards("Puzzle123_%d.png", 1, 50, 400, 320, "%d"),
    cards("PuzzleABC_Small_%d.png", 1, 26, 280, 280, "%l"),
    cards("PuzzleABC_Capital_%d.png", 1, 26, 280, 280, "%L"),
    snds("Numbers_Sound_%d.mp3", 1, 50, "%d"),
    snds("Alphabet_Sound_%d.mp3", 1, 26, "%L"),  // also the spell-out letters

    // Guess the animal: gap picture, whole picture and three pieces per animal
    img("Picture_ButterFly_Main.png", 360, 360),
    img("Picture_ButterFly5.png", 360, 360),
    img("Picture_ButterFly2.png", 120, 120),
    img("Picture_ButterFly4.png", 120, 120),
    img("Picture_ButterFly6.png", 120, 120),
    img("Picture_Cow_Main.png", 360, 360),
    img("Picture_Cow3.png", 360, 360),
    img("Picture_Cow2.png", 120, 120),
    img("Picture_Cow4.png", 120, 120),
    img("Picture_Cow6.png", 120, 120),
    img("Picture_Dog_Main.png", 360, 360),
    img("Picture_Dog5.png", 360, 360),
    img("Picture_Dog2.png", 120, 120),
    img("Picture_Dog4.png", 120, 120),
    img("Picture_Dog6.png", 120, 120),
    img("Picture_Eail_Main.png", 360, 360),
    img("Picture_Eail5.png", 360, 360),
    img("Picture_Eail2.png", 120, 120),
    img("Picture_Eail4.png", 120, 120),
    img("Picture_Eail6.png", 120, 120),
    img("Picture_Frog_Main.png", 360, 360),
    img("Picture_Frog1.png", 360, 360),
    img("Picture_Frog2.png", 120, 120),
    img("Picture_Frog4.png", 120, 120),
    img("Picture_Frog6.png", 120, 120),
    img("Picture_Giraf_Main.png", 360, 360),
    img("Picture_Giraf5.png", 360, 360),
    img("Picture_Giraf2.png", 120, 120),
    img("Picture_Giraf4.png", 120, 120),
    img("Picture_Giraf6.png", 120, 120),
    img("Picture_Bee_Main.png", 360, 360),
    img("Picture_Bee5.png", 360, 360),
    img("Picture_Bee2.png", 120, 120),
    img("Picture_Bee4.png", 120, 120),
    img("Picture_Bee6.png", 120, 120),
    img("Picture_Rebit_Main.png", 360, 360),
    img("Picture_Rebit_1.png", 360, 360),
    img("Picture_Rebit_2.png", 120, 120),
    img("Picture_Rebit_4.png", 120, 120),
    img("Picture_Rebit_6.png", 120, 120),
    img("Picture_Snake_Main.png", 360, 360),
    img("Picture_Snake_5.png", 360, 360),
    img("Picture_Snake_2.png", 120, 120),
    img("Picture_Snake_4.png", 120, 120),
    img("Picture_Snake_6.png", 120, 120),
    img("Picture_StarFish_Main.png", 360, 360),
    img("Picture_StarFish_5.png", 360, 360),
    img("Picture_StarFish_2.png", 120, 120),
    img("Picture_StarFish_4.png", 120, 120),
    img("Picture_StarFish_6.png", 120, 120),
    snd("completed_sound.mp3"),

    // Spell it out: keys A..Z (narrow: I and J stand 47 points apart), pictures, word sounds
    cards("SpellingTypeButton_%d.png", 1, 26, 44, 60, "%L"),
    cards("SpellOut_Apple.png", 0, 0, 220, 160, "APPLE"),
    cards("SpellOut_Animal.png", 0, 0, 220, 160, "ANIMAL"),
    cards("SpellOut_Boy.png", 0, 0, 220, 160, "BOY"),
    cards("SpellOut_Cat.png", 0, 0, 220, 160, "CAT"),
    cards("SpellOut_Date.png", 0, 0, 220, 160, "DATE"),
    cards("SpellOut_Day.png", 0, 0, 220, 160, "DAY"),
    cards("SpellOut_Father.png", 0, 0, 220, 160, "FATHER"),
    cards("SpellOut_Girl.png", 0, 0, 220, 160, "GIRL"),
    cards("SpellOut_Home.png", 0, 0, 220, 160, "HOME"),
    cards("SpellOut_Lion.png", 0, 0, 220, 160, "LION"),
    cards("SpellOut_Month.png", 0, 0, 220, 160, "MONTH"),
    cards("SpellOut_Mother.png", 0, 0, 220, 160, "MOTHER"),
    cards("SpellOut_Night.png", 0, 0, 220, 160, "NIGHT"),
    cards("SpellOut_Time.png", 0, 0, 220, 160, "TIME"),
    cards("SpellOut_Year.png", 0, 0, 220, 160, "YEAR"),
    snd("SpeelOut_Apple_0001.mp3", "apple"),
    snd("SpeelOut_Animal_0001.mp3", "animal"),
    snd("SpeelOut_Boy_0001.mp3", "boy"),
    snd("SpeelOut_Cat_0001.mp3", "cat"),
    snd("SpeelOut_Date_0001.mp3", "date"),
    snd("SpeelOut_Day_0001.mp3", "day"),
    snd("SpeelOut_Father_0001.mp3", "father"),
    snd("SpeelOut_Girl_0001.mp3", "girl"),
    snd("SpeelOut_Home_0001.mp3", "home"),
    snd("SpeelOut_Lion_0001.mp3", "lion"),
    snd("SpeelOut_Month_0001.mp3", "month"),
    snd("SpeelOut_Mother_0001.mp3", "mother"),
    snd("SpeelOut_Night_0001.mp3", "night"),
    snd("SpeelOut_Time_0001.mp3", "time"),
    snd("SpeelOut_Year_0001.mp3", "year"),
    snd("toing__for_error.mp3"),  // also the birds puzzle
    font("CHUBBY.ttf"),           // the letter labels' font "CHUBBY"

    // Library room
    img("LibraryView_bg.png", kW, kH),
    img("bg_cupboard.png", 420, 440),
    img("Sitting_Character_Chair.png", 160, 200),
    img("Main_uniform_boy.png", 200, 220, Veil),
    img("Main_uniform_girl.png", 200, 220, Veil),
    img("Main_shoes_boy.png", 200, 60, Veil),
    img("Main_shoes_girl.png", 200, 60, Veil),
    img("bg_table.png", 500, 140),
    captionAtFoot(img("bg_wall-watch.png", 120, 120)),  // under the "Tap On CupBoard" text
    img("bg_watch-stick.png", 40, 10),
    img("bg_watch-stick-2.png", 40, 10),
    img("bg_switch.png", 40, 60),
    imgs("Sitting_Character_%d.png", 1, 8, 150, 220),
    img("Button_self.png", 900, 300),
    img("Button_name-of-animal.png", 200, 240),
    img("Button_puzzle.png", 200, 240),
    img("Button_spelling.png", 200, 240),

    // Animal name book (its frame and page buttons also serve the spelling book)
    img("Animal_Book_Background.png", kW, kH),
    img("Animal_Book.png", 240, 580),
    img("Animal_Book_White_Part.png", 240, 580),
    imgs("Animal_Book_%d.png", 1, 30, 500, 580),
    img("Animal_Book_Next.png", 80, 80),
    img("Animal_Book_Prev.png", 80, 80),
    img("AnimalVoice_SOUND_BG.png", 100, 100),
    imgs("AnimalVoice_SOUND_BTN%d.png", 1, 4, 70, 70),
    snds("Animal_Book_Sound_%d.mp3", 1, 30, "Animal page %d"),
    snd("Animal_Voice_Rabbit.m4a"),
    snd("Animal_Voice_vulture.mp3"),
    snd("Animal_Voice_tiger_roar.mp3"),
    snd("Animal_Voice_bear_roar.mp3"),
    snd("Animal_Voice_Horse.m4a"),
    snd("Animal_Voice_Zebra.mp3"),
    snd("Animal_Voice_Cat.m4a"),
    snd("Animal_Voice_goat.mp3"),
    snd("Animal_Voice_sheep.mp3"),
    snd("Animal_Voice_monkey.mp3"),
    snd("Animal_Voice_camel.mp3"),
    snd("Animal_Voice_panda_.mp3"),
    snd("Animal_Voice_penguins.m4a"),
    snd("Animal_Voice_Ostrich.m4a"),
    snd("Animal_Voice_Peacock.m4a"),
    snd("Animal_Voice_Crocodile.m4a"),
    snd("Animal_Voice_Kangaroo.m4a"),
    snd("Animal_Voice_Elephant.m4a"),
    snd("Animal_Voice_Pig.m4a"),
    snd("Animal_Voice_hen_sound.mp3"),
    snd("Animal_Voice_Dog.m4a"),
    snd("Animal_Voice_snake.mp3"),
    snd("Animal_Voice_Dinosaur.m4a"),
    snd("Animal_Voice_Lion.m4a"),
    snd("Animal_Voice_Cow.m4a"),

    // Spelling book
    imgs("Library_Spelling_Page_%d.png", 1, 12, 500, 580),
    snds("Spelling_Sound_%d.mp3", 1, 12, "Spelling page %d"),

    // Birds puzzle
    img("BirdsPuzzle_bg.png", kW, kH),
    img("BirdsPuzzle_duck-stand.png", 200, 400),
    imgs("Display_Duck_%d.png", 1, 20, 110, 110),
    imgs("OnStandDuck_%d.png", 1, 20, 160, 160),
    fx("Birds_Correct.plist"),

    // Playground (the play area is two windows wide)
    img("PLAY_AREA_BG.jpg", 2 * kW, kH),
    img("POND_PLAY.png", 500, 220),
    img("SHIP.png", 120, 120),
    img("UP_DOWN_1.png", 100, 180),
    img("UP_DOWN_2.png", 420, 40),
    img("UP_DOWN_3.png", 420, 40, Veil),
    img("UP_DOWN_4.png", 120, 60),
    img("Slide.png", 360, 400),
    img("FOOT_BALL.png", 70, 70),
};

// The values of {T}, spelled exactly as they appear in file names. Their order is the order of the
// entries, so it also affects which of two clashing colours is rehashed. Files whose spelling
// differs between boys and girls cannot use {T}; they have separate rows with {k}, such as
// "BreakFast_Boy{k}_normal.png" and "BreakFast_Girl{k}_Normal.png".
constexpr std::array<const char*, 8> kNameTokens = {"Boy1", "Girl1", "Boy2", "Girl2",
                                                    "Boy3", "Girl3", "Boy4", "Girl4"};

// Replaces each occurrence in place and leaves the string alone when there is none. `from` must
// not be empty, as an empty string is found at every position.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again and the loop comes to an end.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

// The rows as written, with tokens still in the names and automatic colours still 0. The table is
// filled during static initialisation, so static initialisers in other source files must not rely
// on it, nor on manifest(), which reads it.
const std::vector<ManifestRow>& manifestRows() { return kRows; }

// Builds the names first, then numbers each of them. "wakeup_girl_{k}_eye_%d.png" with 1 to 3
// becomes 4 names and then 12 entries, ordered girl 1 eyes 1, 2, 3, then girl 2 and so on.
// Automatic colours and the caption-row fields are left at their defaults here, because they
// depend on the other rows; manifest() sets them.
std::vector<AssetEntry> expandRow(const ManifestRow& row) {
    // Starting with one name keeps the list non-empty, which the front() call below needs.
    std::vector<std::string> names{row.pattern};
    // Replaces the list with every pairing of a current name and a value. Names stay in the outer
    // order and values vary fastest.
    auto expand = [&names](const std::string& key, const std::vector<std::string>& values) {
        // Looking at the first name is enough: all of them come from the same pattern, so they
        // hold the same remaining tokens. Without this check a name lacking the token would be
        // repeated once per value, giving duplicate files.
        if (names.front().find(key) == std::string::npos) return;
        std::vector<std::string> out;
        for (const auto& name : names)
            for (const auto& value : values) {
                // A fresh copy for each value, since the name with its token intact is needed
                // again for the next one.
                std::string n = name;
                replaceAll(n, key, value);
                out.push_back(std::move(n));
            }
        // Assigned only after the loops, which are still reading the old list.
        names = std::move(out);
    };
    // Runs before the numbering, so a family such as "{T}_Mouth_Anim_%d.png" lists all three
    // pictures of Boy1 before those of Girl1.
    expand("{T}", {kNameTokens.begin(), kNameTokens.end()});
    // The number within one sex, for names where {T} does not fit: 1 to 4 for the four boys or the
    // four girls.
    expand("{k}", {"1", "2", "3", "4"});

    std::vector<AssetEntry> entries;
    // The pattern decides, not the range, so rows that leave first and last at 0 still produce an
    // entry.
    const bool numbered = std::string(row.pattern).find("%d") != std::string::npos;
    for (const auto& name : names) {
        // Without a number the loop runs exactly once, with n = 0. With one it covers first to
        // last inclusive, and a range whose last is below its first yields nothing.
        for (int n = numbered ? row.first : 0; n <= (numbered ? row.last : 0); ++n) {
            AssetEntry e;
            e.file = name;
            // Written without leading zeros: 7 gives "Puzzle123_7.png". Names with padded digits,
            // like "SpeelOut_Apple_0001.mp3", are therefore spelled out in the table.
            if (numbered) replaceAll(e.file, "%d", std::to_string(n));
            e.kind = row.kind;
            e.width = row.width;
            e.height = row.height;
            e.fill = row.fill;
            e.color = row.color;
            // Turns a row's text into this entry's text, so the card, its sound and its file name
            // all follow the same number.
            auto fill = [n](const char* pattern) {
                // A row without the text passes null, and building a std::string from a null
                // pointer is undefined, so it becomes an empty string first.
                std::string text = pattern ? pattern : "";
                replaceAll(text, "%d", std::to_string(n));
                // Letters count from 1: n = 1 gives 'A' and n = 26 gives 'Z'. Rows that use a
                // letter token must keep to 1 to 26, since other numbers land on characters that
                // are not letters.
                replaceAll(text, "%L", std::string(1, char('A' + n - 1)));
                replaceAll(text, "%l", std::string(1, char('a' + n - 1)));
                return text;
            };
            e.say = fill(row.say);
            e.shows = fill(row.shows);
            e.captionAtFoot = row.captionAtFoot;
            // Moved, not copied; `e` is rebuilt on the next turn of the loop.
            entries.push_back(std::move(e));
        }
    }
    return entries;
}

// Hashes the name and reads hue, saturation and brightness from the result, so a file gets the
// same colour in every run for the same salt. A different salt gives the same name another colour.
// The brightest channel always lies between 158 and 242, so the result is never 0, which means "no
// fixed colour" in a row, and never reaches the near-white fixed colours.
uint32_t colorFromName(const std::string& file, uint32_t salt) {
    // The salt changes the starting value, so it affects every later step of the hash. Salt 0
    // leaves the standard start unchanged.
    uint32_t h = 2166136261u ^ salt;  // FNV-1a
    // Read as unsigned char so that a byte above 127 is not sign-extended, which would make the
    // hash depend on the platform's char type. The multiplication wraps at 32 bits, as the hash
    // requires.
    for (unsigned char c : file) h = (h ^ c) * 16777619u;
    // A hue and a not too dark, not too grey shade, so labels read well on every picture.
    const float hue = float(h % 3600) / 600.0f;  // 0..6
    // From 0.40 to 0.79. The shift takes other bits than the brightness below starts from, so
    // names with a similar hue still differ in strength.
    const float sat = 0.40f + float((h >> 12) % 40) / 100.0f;
    // From 0.62 to 0.95, which keeps the picture clear of black and of pure white.
    const float val = 0.62f + float((h >> 20) % 34) / 100.0f;
    // The whole part picks one of six sectors of the colour wheel and the fraction `f` says how
    // far into it the hue lies. h % 3600 = 900 gives hue 1.5, so sector 1 and f = 0.5.
    const int i = int(hue);
    const float f = hue - float(i);
    // `p` is the weakest channel, `q` falls from `val` to `p` across a sector, and `t` rises from
    // `p` to `val`. With sat 0.5, val 0.8 and f 0.5 they are 0.4, 0.6 and 0.6.
    const float p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    float r, g, b;
    // In each sector one channel stays at `val`, one at `p`, and the third moves between them. For
    // the example in sector 1 that is r = 0.6, g = 0.8, b = 0.4, which packs to 0x99CC66.
    switch (i % 6) {
        case 0:
            r = val, g = t, b = p;
            break;
        case 1:
            r = q, g = val, b = p;
            break;
        case 2:
            r = p, g = val, b = t;
            break;
        case 3:
            r = p, g = q, b = val;
            break;
        case 4:
            r = t, g = p, b = val;
            break;
        // Sector 5, the only one left. Having it as the default also guarantees that all three
        // channels are set.
        default:
            r = val, g = p, b = q;
            break;
    }
    // Adding a half rounds to the nearest step instead of cutting off. The input stays below 1, so
    // the result fits in 8 bits and the shifted channels cannot run into one another.
    auto byte = [](float v) { return uint32_t(v * 255.0f + 0.5f); };
    return byte(r) << 16 | byte(g) << 8 | byte(b);
}

// The list is built on the first call and never changed afterwards, so references and pointers to
// its entries stay valid; findEntry relies on that. The language makes the first build happen once
// even if several threads call at the same time.
const std::vector<AssetEntry>& manifest() {
    static const std::vector<AssetEntry> entries = [] {
        std::vector<AssetEntry> all;
        // Shared by all rows, so colours are distinct across the whole pack and not just within a
        // screen. Earlier rows claim theirs first, so adding a row can change the colour of a
        // later picture that now clashes.
        std::set<uint32_t> usedColors;
        for (const auto& row : kRows)
            for (auto& e : expandRow(row)) {
                // Sounds, particles and fonts keep colour 0 and must not enter the set.
                if (e.kind == AssetKind::Image) {
                    // Every placeholder gets a colour of its own: a clash rehashes the name, or
                    // nudges a fixed colour by one step of blue.
                    const bool fixed = e.color != 0;
                    // Counts the attempts for this file. The first uses salt 0 and each clash
                    // moves on to the next salt.
                    uint32_t salt = 0;
                    if (!fixed) e.color = colorFromName(e.file, salt++);
                    // The insert both tests and claims: it fails while the colour is taken, and
                    // the attempt that succeeds records it. For the pictures that ask for white,
                    // Star_Particle_Image.png gets 0xFFFFFF, New_School_Shower.png 0xFFFFFE,
                    // Strock_1 to Strock_5 0xFFFFFD down to 0xFFFFF9, and Pencil_Part2.png
                    // 0xFFFFF8.
                    while (!usedColors.insert(e.color).second)
                        e.color = fixed ? e.color - 1 : colorFromName(e.file, salt++);
                }
                // The element belongs to the temporary list expandRow returned for this row, so
                // its strings can be taken over.
                all.push_back(std::move(e));
            }
        // Overlays of one size are numbered in order, each a caption row of its own.
        std::map<std::pair<int, int>, int> overlays;
        // A size seen for the first time starts at 0 in the map, and the count goes up after its
        // value is used. The three 520 x 300 bed overlays get slots 0, 1 and 2, slot 0 being the
        // lowest row, and the map is left holding 3.
        for (auto& e : all)
            if (e.kind == AssetKind::Image && e.fill != Fill::Solid)
                e.labelSlot = overlays[{e.width, e.height}]++;
        // This needs a second pass, since a group's size is known only once all its overlays are
        // counted. A solid picture may also come before its overlays in the table, as
        // WV_BedPart1.png does.
        for (auto& e : all) {
            // Uses find, as indexing the map would create an empty group for every size that has
            // no overlays.
            auto group = overlays.find({e.width, e.height});
            if (e.kind != AssetKind::Image || group == overlays.end()) continue;
            // At least 1, because a group exists only once an overlay has been counted in it.
            // drawPlaceholder takes a remainder by this value, so it must never be 0.
            e.labelRows = group->second;
            // Goes by size alone, so a solid picture is marked even if no overlay is ever drawn
            // over it. Its caption is then confined to the top three fifths: for the
            // 300-pixel-high bed that is the upper 180 pixels, with the overlay rows below.
            e.sharesSpot = e.fill == Fill::Solid;
        }
        return all;
    }();
    return entries;
}

// The match is exact, including case and spaces: "MainScreen_ sound.png" is found only with its
// space, and "BreakFast_" and "Breakfast_" are different names. The caller does not own the
// result, which stays valid as long as the manifest does.
const AssetEntry* findEntry(const std::string& file) {
    // Built on the first lookup, which also builds the manifest if nothing has asked for it yet.
    static const auto index = [] {
        std::unordered_map<std::string, const AssetEntry*> map;
        // The loop variable has to be a reference: the address stored must be that of the entry in
        // the manifest, not of a copy that ends with the loop turn. If a name occurred twice,
        // emplace would keep the first.
        for (const auto& e : manifest()) map.emplace(e.file, &e);
        return map;
    }();
    // A plain find, so asking for an unknown name leaves the index unchanged.
    auto it = index.find(file);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace assets
