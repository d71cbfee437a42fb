// The character table, the art file names of every family, expressions and the eye blink.
#include <string>
#include <vector>

#include "app/CharacterArt.h"
#include "app/Screen.h"
#include "game/ScreenFixture.h"

namespace {

using app::Art;

// Checks how a character number becomes picture file names, then how those pictures behave on
// sprites. The plain tests pass a character explicitly and compare strings, so they need no
// screen. The scene tests use the calls that read Which_Character, and put sprites on a bare stage
// where actions and schedules advance with the fixture's clock. Expected names are written out in
// full because the art files differ in spelling and letter case from family to family.
TEST(CharacterTable, TokensGendersAndNumbersWithinGender) {
    struct Case {
        int which;
        bool boy;
        const char* token;
        int k;
    };
    // Odd numbers are boys and even ones girls, and k counts within the gender: (which + 1) / 2 in
    // whole numbers, so 5 and 6 both give 3.
    const Case cases[] = {{1, true, "Boy1", 1},   {2, false, "Girl1", 1}, {3, true, "Boy2", 2},
                          {4, false, "Girl2", 2}, {5, true, "Boy3", 3},   {6, false, "Girl3", 3},
                          {7, true, "Boy4", 4},   {8, false, "Girl4", 4}};
    for (const Case& c : cases) {
        const app::Character& who = app::characterOf(c.which);
        EXPECT_EQ(who.number, c.which);
        EXPECT_EQ(who.boy, c.boy) << c.which;
        // The token is a C string, so its text is compared and not its address.
        EXPECT_STREQ(who.token, c.token);
        EXPECT_EQ(who.k, c.k) << c.which;
    }
}

TEST(CharacterTable, ValuesOutsideTheTableReadAsTheFirstBoy) {
    // 0 and 9 lie directly outside the range 1 to 8; -3 and 1000 show that the fallback also holds
    // for negative and distant values.
    for (int which : {0, 9, -3, 1000}) EXPECT_EQ(app::characterOf(which).number, 1) << which;
}

// Each family for the first boy, the first girl and one more of each.
TEST(CharacterArt, EveryFamilyBuildsItsExactNames) {
    // One row holds the arguments for a family and the names expected for characters 1, 2, 5 and
    // 8. Families without a frame number in their names simply carry 1 here.
    struct Case {
        Art family;
        int frame;
        const char* expression;
        const char* boy1;
        const char* girl1;
        const char* boy3;   // character 5
        const char* girl4;  // character 8
    };
    // Faces carry the token for both genders, such as Boy3 or Girl4. Eyes carry a number for girls
    // only: BedEyes with frame 3 gives wakeup_girl_4_eye_3.png for character 8, but
    // wakeup_boy_eye_3.png for character 5. Bodies depend on gender at most. Differences such as
    // normal against Normal belong to the real names and must not be evened out, since file lookup
    // can be case-sensitive.
    const Case cases[] = {
        {Art::BedBody, 1, "", "WV_OnBad_Body.png", "WV_OnBad_Body.png", "WV_OnBad_Body.png",
         "WV_OnBad_Body.png"},
        {Art::BedFace, 1, "", "WV_OnBad_Boy1_normal.png", "WV_OnBad_Girl1_normal.png",
         "WV_OnBad_Boy3_normal.png", "WV_OnBad_Girl4_normal.png"},
        {Art::BedEyes, 3, "", "wakeup_boy_eye_3.png", "wakeup_girl_1_eye_3.png",
         "wakeup_boy_eye_3.png", "wakeup_girl_4_eye_3.png"},
        {Art::StandBody, 1, "", "WV_Standup_body.png", "WV_Standup_body.png", "WV_Standup_body.png",
         "WV_Standup_body.png"},
        {Art::StandFace, 1, "", "WV_Standup_Boy1_normal.png", "WV_Standup_Girl1_normal.png",
         "WV_Standup_Boy3_normal.png", "WV_Standup_Girl4_normal.png"},
        {Art::StandEyes, 2, "", "wakeup_Stan_view_boy_eye_2.png", "wakeup_stand_girl_1_eye_2.png",
         "wakeup_Stan_view_boy_eye_2.png", "wakeup_stand_girl_4_eye_2.png"},
        {Art::BrushBody, 1, "", "BrushView_body.png", "BrushView_body.png", "BrushView_body.png",
         "BrushView_body.png"},
        {Art::BrushWashingBody, 1, "", "BrushView_body_1.png", "BrushView_body_1.png",
         "BrushView_body_1.png", "BrushView_body_1.png"},
        {Art::BrushWashingHands, 1, "", "BrushView_washing-hand.png", "BrushView_washing-hand.png",
         "BrushView_washing-hand.png", "BrushView_washing-hand.png"},
        {Art::BrushMugHand, 1, "", "BrushView_hand.png", "BrushView_hand.png", "BrushView_hand.png",
         "BrushView_hand.png"},
        {Art::BrushFace, 1, "brush", "BrushView_Boy1_brush.png", "BrushView_Girl1_brush.png",
         "BrushView_Boy3_brush.png", "BrushView_Girl4_brush.png"},
        {Art::BrushEyes, 1, "", "BrushView_Boy_Eye_1.png", "BrushView_Girl1_Eye_1.png",
         "BrushView_Boy_Eye_1.png", "BrushView_Girl4_Eye_1.png"},
        {Art::BrushMouth, 2, "", "Boy1_Mouth_Anim_2.png", "Girl1_Mouth_Anim_2.png",
         "Boy3_Mouth_Anim_2.png", "Girl4_Mouth_Anim_2.png"},
        {Art::TubBody, 1, "", "Bath_Boy_Body.png", "Bath_Girl_Body.png", "Bath_Boy_Body.png",
         "Bath_Girl_Body.png"},
        {Art::TubFace, 1, "happy_2", "BathTub_Boy1_happy_2.png", "BathTub_Girl1_happy_2.png",
         "BathTub_Boy3_happy_2.png", "BathTub_Girl4_happy_2.png"},
        {Art::TubEyes, 3, "", "BathTub_Boy_Eye3.png", "BathTub_Girl1_Eye3.png",
         "BathTub_Boy_Eye3.png", "BathTub_Girl4_Eye3.png"},
        {Art::DressBody, 1, "", "body_boy.png", "body_girl.png", "body_boy.png", "body_girl.png"},
        {Art::DressFace, 1, "", "Dressup_Boy1_Happy.png", "Dressup_Girl1_Happy.png",
         "Dressup_Boy3_Happy.png", "Dressup_Girl4_Happy.png"},
        {Art::DressEyes, 1, "", "Dressup_Boy_Eye1.png", "Dressup_Girl1_Eye1.png",
         "Dressup_Boy_Eye1.png", "Dressup_Girl4_Eye1.png"},
        {Art::Uniform, 1, "", "Main_uniform_boy.png", "Main_uniform_girl.png",
         "Main_uniform_boy.png", "Main_uniform_girl.png"},
        {Art::UniformShoes, 1, "", "Main_shoes_boy.png", "Main_shoes_girl.png",
         "Main_shoes_boy.png", "Main_shoes_girl.png"},
        {Art::BreakfastBody, 1, "", "body_boy_with_apron.png", "girl_body_apron.png",
         "body_boy_with_apron.png", "girl_body_apron.png"},
        {Art::BreakfastHappyFace, 1, "", "BreakFast_Boy1_Happy.png", "BreakFast_Girl1_Happy.png",
         "BreakFast_Boy3_Happy.png", "BreakFast_Girl4_Happy.png"},
        {Art::BreakfastNormalFace, 1, "", "BreakFast_Boy1_normal.png", "BreakFast_Girl1_Normal.png",
         "BreakFast_Boy3_normal.png", "BreakFast_Girl4_Normal.png"},
        {Art::BreakfastEyes, 2, "", "Breakfast_Boy_Eye2.png", "Breakfast_Girl1_Eye2.png",
         "Breakfast_Boy_Eye2.png", "Breakfast_Girl4_Eye2.png"},
        {Art::PlayBody, 1, "", "body_boy_FULL.png", "body_girl_FULL.png", "body_boy_FULL.png",
         "body_girl_FULL.png"},
        {Art::PlaySlideBody, 1, "", "body_boy_FULL_SLIDE.png", "body_girl_FULL_SLIDE.png",
         "body_boy_FULL_SLIDE.png", "body_girl_FULL_SLIDE.png"},
        {Art::PlaySeesawBody, 1, "", "body_boy_HALF.png", "body_girl_HALF.png", "body_boy_HALF.png",
         "body_girl_HALF.png"},
        {Art::PlayKick, 3, "", "BOY_KICK3.png", "GIRL_KICK3.png", "BOY_KICK3.png",
         "GIRL_KICK3.png"},
        {Art::PlayFace, 1, "", "PlayGround_Boy1_normal.png", "PlayGround_Girl1_normal.png",
         "PlayGround_Boy3_normal.png", "PlayGround_Girl4_normal.png"},
        {Art::PlayEyes, 1, "", "Ground_boy_eye_1.png", "Ground_girl_1_eye_1.png",
         "Ground_boy_eye_1.png", "Ground_girl_4_eye_1.png"},
    };
    for (const Case& c : cases) {
        // Takes the character as an argument, so the value of Which_Character has no influence on
        // this table.
        const auto name = [&](int which) {
            return app::artFile(c.family, app::characterOf(which), c.frame, c.expression);
        };
        EXPECT_EQ(name(1), c.boy1);
        EXPECT_EQ(name(2), c.girl1);
        // Characters 5 and 8 have a k that differs from their number, so a name built from the
        // wrong one of the two would show: 8 must give Girl4, not Girl8.
        EXPECT_EQ(name(5), c.boy3);
        EXPECT_EQ(name(8), c.girl4);
    }
}

TEST(CharacterArt, AllBoysShareTheirEyesAndDifferInTheirFaces) {
    // 3, 5 and 7 are the other boys and 1 is the reference. The names are compared with one
    // another, so this rule stays tested even if the eye files are renamed.
    for (Art eyes : {Art::BedEyes, Art::StandEyes, Art::BrushEyes, Art::TubEyes, Art::DressEyes,
                     Art::BreakfastEyes, Art::PlayEyes})
        for (int which : {3, 5, 7})
            EXPECT_EQ(app::artFile(eyes, app::characterOf(which), 2),
                      app::artFile(eyes, app::characterOf(1), 2));
    // The counterpart: a face name contains the token, so Boy2, Boy3 and Boy4 must each differ
    // from Boy1.
    for (int which : {3, 5, 7})
        EXPECT_NE(app::artFile(Art::StandFace, app::characterOf(which)),
                  app::artFile(Art::StandFace, app::characterOf(1)));
    // Each girl has her own eyes.
    EXPECT_NE(app::artFile(Art::TubEyes, app::characterOf(2)),
              app::artFile(Art::TubEyes, app::characterOf(4)));
}

TEST(CharacterArt, GarmentsByGender) {
    using G = app::Garment;
    const auto& boy = app::characterOf(1);
    // The third girl and not the first, to show that garment names follow the gender and carry no
    // number.
    const auto& girl = app::characterOf(6);
    // The boy's files say shoe where the girl's say shoes, and the girl's worn set is in capitals,
    // so one gender's names cannot be derived from the other's by swapping a word.
    const char* boyThumbs[] = {"Thumb_boy_bottom.png", "Thumb_boy_socks.png", "Thumb_boy_shoe.png",
                               "Thumb_boy_tie.png", "Thumb_boy_top.png"};
    const char* girlThumbs[] = {"Thumb_girl_bottom.png", "Thumb_girl_socks.png",
                                "Thumb_girl_shoes.png", "Thumb_girl_tie.png", "Thumb_girl_top.png"};
    const char* boyWorn[] = {"Main_boy_bottom.png", "Main_boy_socks.png", "Main_boy_shoe.png",
                             "Main_boy_tie.png", "Main_boy_top.png"};
    const char* girlWorn[] = {"Main_GIRL_BOTTOM.png", "Main_GIRL_SOCKS.png", "Main_GIRL_SHOES.png",
                              "Main_GIRL_TIE.png", "Main_GIRL_TOP.png"};
    // The order has to match the four name arrays above, because one index reads all five.
    const G garments[] = {G::Bottom, G::Socks, G::Shoes, G::Tie, G::Top};
    // The bound is written by hand: a further garment needs an entry in every array and a higher
    // limit here.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(app::garmentThumbFile(garments[i], boy), boyThumbs[i]);
        EXPECT_EQ(app::garmentThumbFile(garments[i], girl), girlThumbs[i]);
        EXPECT_EQ(app::garmentWornFile(garments[i], boy), boyWorn[i]);
        EXPECT_EQ(app::garmentWornFile(garments[i], girl), girlWorn[i]);
    }
}

// An otherwise empty screen whose init() runs just the common prologue. It gives the sprites a
// running parent, without which their actions and schedules would not advance.
class Stage : public app::Screen<Stage, "Stage"> {
  public:
    bool init() override { return prologue(); }
};

// Adds nothing to the fixture; it gives the tests that need a screen or Which_Character a suite
// name of their own.
class CharacterArtScene : public ScreenFixture {};

TEST_F(CharacterArtScene, ChoicesFollowWhichCharacterAtTheTimeOfTheCall) {
    EXPECT_EQ(app::artFile(Art::BreakfastNormalFace), "BreakFast_Boy1_normal.png");
    // Changed between two identical calls: the second result must follow it, so the choice may not
    // be cached.
    Which_Character = 2;
    EXPECT_EQ(app::artFile(Art::BreakfastNormalFace), "BreakFast_Girl1_Normal.png");
    EXPECT_EQ(app::artFile(Art::DressBody), "body_girl.png");
}

TEST_F(CharacterArtScene, ExpressionSwitchChangesTheFaceOnly) {
    auto* stage = show<Stage>();
    auto* face = engine::Sprite::create(app::artFile(Art::TubFace, 1, "normal"));
    auto* eyes = engine::Sprite::create(app::artFile(Art::TubEyes, 1));
    // Position, scale and z are set away from their defaults, so that a face which was rebuilt or
    // reset by the switch would be noticed below.
    face->setPosition(692, 300);
    face->setScale(0.5f);
    stage->addChild(face, 4);
    stage->addChild(eyes, 5);
    app::blinkEyes(eyes, Art::TubEyes);
    // Lets the blink get under way; it lasts 6 x 0.04 = 0.24 s and is still running when the face
    // changes.
    frames(3);
    app::showExpression(face, Art::TubFace, "happy");
    EXPECT_EQ(face->imageName(), "BathTub_Boy1_happy.png");
    // The image name alone could change without the picture, so the texture is compared with the
    // cached one of that name.
    EXPECT_EQ(face->texture(),
              engine::Director::instance().textures().find("BathTub_Boy1_happy.png"));
    EXPECT_EQ(face->position(), engine::Vec2(692, 300));
    EXPECT_FLOAT_EQ(face->scale(), 0.5f);
    EXPECT_EQ(face->localZOrder(), 4);
    EXPECT_TRUE(face->isVisible());
    // The blink goes on over the new face and ends on open eyes.
    EXPECT_EQ(eyes->runningActionCount(), 1u);
    // Longer than what is left of the 0.24 s, so the action has finished and been removed from the
    // sprite.
    advance(0.3);
    EXPECT_EQ(eyes->imageName(), "BathTub_Boy_Eye1.png");
    EXPECT_EQ(eyes->runningActionCount(), 0u);
}

TEST_F(CharacterArtScene, BlinkIsSixFramesOfFortyMilliseconds) {
    Which_Character = 4;
    const engine::FrameAnimation blink = app::blinkAnimation(Art::DressEyes);
    // Runs open, half, closed, closed, half, open. The repeated third picture keeps the eyes shut
    // for 0.08 s, and the last entry leaves them open. Character 4 is the second girl, hence
    // Girl2.
    EXPECT_EQ(blink.files,
              (std::vector<std::string>{"Dressup_Girl2_Eye1.png", "Dressup_Girl2_Eye2.png",
                                        "Dressup_Girl2_Eye3.png", "Dressup_Girl2_Eye3.png",
                                        "Dressup_Girl2_Eye2.png", "Dressup_Girl2_Eye1.png"}));
    EXPECT_FLOAT_EQ(blink.delayPerFrame, 0.04f);
    // One pass only; a repeating animation would remain on the sprite and break the running action
    // counts in the neighbouring tests.
    EXPECT_EQ(blink.loops, 1);
}

TEST_F(CharacterArtScene, BlinkClosesTheEyesMidwayAndOpensThemAtTheEnd) {
    auto* stage = show<Stage>();
    // Created with the closed picture, so the open eyes at the end can only come from the blink.
    auto* eyes = engine::Sprite::create(app::artFile(Art::BedEyes, 3));
    stage->addChild(eyes);
    app::blinkEyes(eyes, Art::BedEyes);
    advance(0.1);  // within the third frame (0.08 .. 0.12 s)
    EXPECT_EQ(eyes->imageName(), "wakeup_boy_eye_3.png");
    // 0.3 s in total, past the end at 0.24 s.
    advance(0.2);
    EXPECT_EQ(eyes->imageName(), "wakeup_boy_eye_1.png");
}

TEST_F(CharacterArtScene, EveryThreeSecondsAFreshBlink) {
    auto* stage = show<Stage>();
    auto* eyes = engine::Sprite::create(app::artFile(Art::StandEyes, 1));
    stage->addChild(eyes);
    int blinks = 0;
    // The callback captures locals by reference, so it may run only while this test body is
    // active.
    stage->schedule("blink", app::kBlinkInterval, [&](float) {
        ++blinks;
        app::blinkEyes(eyes, Art::StandEyes);
    });
    // Just short of one interval: the first call comes after 3 s and not at the moment of
    // scheduling.
    advance(2.95);
    EXPECT_EQ(blinks, 0);
    EXPECT_EQ(eyes->runningActionCount(), 0u);
    // Now at 3.05 s: the first blink started at about 3 s and is still running.
    advance(0.1);
    EXPECT_EQ(blinks, 1);
    EXPECT_EQ(eyes->runningActionCount(), 1u);
    // At 9.05 s the calls at 3, 6 and 9 s have happened.
    advance(6);
    EXPECT_EQ(blinks, 3);
    // At 9.35 s the third blink, begun at about 9 s, is over, so the eyes are open again.
    advance(0.3);
    EXPECT_EQ(eyes->imageName(), "wakeup_Stan_view_boy_eye_1.png");
}

}  // namespace
