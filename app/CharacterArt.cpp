/*
 * Turns an art family, a character, a frame number and an expression into an image file name, and
 * shows or plays such images on face and eye sprites. A table row is found by family, its boy or
 * girl pattern is picked, and the placeholders in it are filled in. Calls that take no character
 * read Which_Character anew, so a change of character appears only on sprites updated after it.
 */
#include "app/CharacterArt.h"

#include "app/Globals.h"
#include "engine/core/Director.h"

namespace app {
namespace {

// The order of the rows matters: characterOf takes the row at index number - 1 and never compares
// the number field.
const Character kCharacters[] = {
    {1, true, "Boy1", 1}, {2, false, "Girl1", 1}, {3, true, "Boy2", 2}, {4, false, "Girl2", 2},
    {5, true, "Boy3", 3}, {6, false, "Girl3", 3}, {7, true, "Boy4", 4}, {8, false, "Girl4", 4},
};

// Rows are searched by family, so their order is free, but a family without a row yields an empty
// file name. Both patterns must be filled in even when they are equal.
struct ArtRow {
    Art family;
    const char* boy;
    const char* girl;
};

// All boys share one set of eye images; each girl has her own ({k}).
const ArtRow kArt[] = {
    {Art::BedBody, "WV_OnBad_Body.png", "WV_OnBad_Body.png"},
    {Art::BedFace, "WV_OnBad_{T}_normal.png", "WV_OnBad_{T}_normal.png"},
    {Art::BedEyes, "wakeup_boy_eye_{n}.png", "wakeup_girl_{k}_eye_{n}.png"},
    {Art::StandBody, "WV_Standup_body.png", "WV_Standup_body.png"},
    {Art::StandFace, "WV_Standup_{T}_normal.png", "WV_Standup_{T}_normal.png"},
    {Art::StandEyes, "wakeup_Stan_view_boy_eye_{n}.png", "wakeup_stand_girl_{k}_eye_{n}.png"},
    {Art::BrushBody, "BrushView_body.png", "BrushView_body.png"},
    {Art::BrushWashingBody, "BrushView_body_1.png", "BrushView_body_1.png"},
    {Art::BrushWashingHands, "BrushView_washing-hand.png", "BrushView_washing-hand.png"},
    {Art::BrushMugHand, "BrushView_hand.png", "BrushView_hand.png"},
    {Art::BrushFace, "BrushView_{T}_{e}.png", "BrushView_{T}_{e}.png"},
    {Art::BrushEyes, "BrushView_Boy_Eye_{n}.png", "BrushView_Girl{k}_Eye_{n}.png"},
    {Art::BrushMouth, "{T}_Mouth_Anim_{n}.png", "{T}_Mouth_Anim_{n}.png"},
    {Art::TubBody, "Bath_Boy_Body.png", "Bath_Girl_Body.png"},
    {Art::TubFace, "BathTub_{T}_{e}.png", "BathTub_{T}_{e}.png"},
    {Art::TubEyes, "BathTub_Boy_Eye{n}.png", "BathTub_Girl{k}_Eye{n}.png"},
    {Art::DressBody, "body_boy.png", "body_girl.png"},
    {Art::DressFace, "Dressup_{T}_Happy.png", "Dressup_{T}_Happy.png"},
    {Art::DressEyes, "Dressup_Boy_Eye{n}.png", "Dressup_Girl{k}_Eye{n}.png"},
    {Art::Uniform, "Main_uniform_boy.png", "Main_uniform_girl.png"},
    {Art::UniformShoes, "Main_shoes_boy.png", "Main_shoes_girl.png"},
    {Art::BreakfastBody, "body_boy_with_apron.png", "girl_body_apron.png"},
    {Art::BreakfastHappyFace, "BreakFast_{T}_Happy.png", "BreakFast_{T}_Happy.png"},
    // The girls' normal faces are spelled with a capital N.
    {Art::BreakfastNormalFace, "BreakFast_Boy{k}_normal.png", "BreakFast_Girl{k}_Normal.png"},
    // The eye files begin with "Breakfast", the face files with "BreakFast".
    {Art::BreakfastEyes, "Breakfast_Boy_Eye{n}.png", "Breakfast_Girl{k}_Eye{n}.png"},
    {Art::PlayBody, "body_boy_FULL.png", "body_girl_FULL.png"},
    {Art::PlaySlideBody, "body_boy_FULL_SLIDE.png", "body_girl_FULL_SLIDE.png"},
    {Art::PlaySeesawBody, "body_boy_HALF.png", "body_girl_HALF.png"},
    {Art::PlayKick, "BOY_KICK{n}.png", "GIRL_KICK{n}.png"},
    {Art::PlayFace, "PlayGround_{T}_normal.png", "PlayGround_{T}_normal.png"},
    // The playground has no blinking: open eyes only.
    {Art::PlayEyes, "Ground_boy_eye_1.png", "Ground_girl_{k}_eye_1.png"},
};

// Indexed by Garment.
const char* const kThumbs[2][5] = {
    {"Thumb_boy_bottom.png", "Thumb_boy_socks.png", "Thumb_boy_shoe.png", "Thumb_boy_tie.png",
     "Thumb_boy_top.png"},
    {"Thumb_girl_bottom.png", "Thumb_girl_socks.png", "Thumb_girl_shoes.png", "Thumb_girl_tie.png",
     "Thumb_girl_top.png"},
};
// The first index is 0 for boys and 1 for girls, the second is the value of Garment, so a
// reordered enum needs both garment tables reordered with it.
const char* const kWorn[2][5] = {
    {"Main_boy_bottom.png", "Main_boy_socks.png", "Main_boy_shoe.png", "Main_boy_tie.png",
     "Main_boy_top.png"},
    {"Main_GIRL_BOTTOM.png", "Main_GIRL_SOCKS.png", "Main_GIRL_SHOES.png", "Main_GIRL_TIE.png",
     "Main_GIRL_TOP.png"},
};

// Copies the pattern and replaces each known placeholder. For character 4 and frame 2,
// "wakeup_girl_{k}_eye_{n}.png" becomes "wakeup_girl_2_eye_2.png", since Girl4's neighbour in the
// table, Girl2, is number 4 and has k = 2.
std::string expand(std::string_view pattern, const Character& who, int frame,
                   std::string_view expression) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The length test comes before the read of pattern[i + 2]; a brace that does not open a
        // three-character placeholder is copied as plain text.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}') {
            switch (pattern[i + 1]) {
                case 'T':
                    out += who.token;
                    break;
                case 'k':
                    out += std::to_string(who.k);
                    break;
                case 'n':
                    out += std::to_string(frame);
                    break;
                case 'e':
                    out += expression;
                    break;
                default:
                    // An unknown letter stays in the name with its braces.
                    out.append(pattern.substr(i, 3));
                    break;
            }
            // Together with the loop's own increment this passes the three characters of the
            // placeholder.
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

const Character& characterOf(int which) {
    return which >= 1 && which <= 8 ? kCharacters[which - 1] : kCharacters[0];
}

const Character& currentCharacter() { return characterOf(Which_Character); }

// A pattern with {e} needs an expression from the caller: BrushFace for Boy1 with "brush" gives
// "BrushView_Boy1_brush.png", while the default empty one gives "BrushView_Boy1_.png". Arguments
// that the pattern has no placeholder for are ignored.
std::string artFile(Art family, const Character& who, int frame, std::string_view expression) {
    for (const ArtRow& row : kArt)
        if (row.family == family)
            return expand(who.boy ? row.boy : row.girl, who, frame, expression);
    return {};
}

std::string artFile(Art family, int frame, std::string_view expression) {
    return artFile(family, currentCharacter(), frame, expression);
}

// The garment is used as an index without a range check, so it must be one of the five
// enumerators.
std::string garmentThumbFile(Garment garment, const Character& who) {
    return kThumbs[who.boy ? 0 : 1][static_cast<int>(garment)];
}

std::string garmentWornFile(Garment garment, const Character& who) {
    return kWorn[who.boy ? 0 : 1][static_cast<int>(garment)];
}

// For a family whose pattern has no {e}, such as DressFace, the same file is set whatever the
// expression.
void showExpression(engine::Sprite* face, Art faceFamily, std::string_view expression) {
    if (!face) return;
    // The frame is a filler here, as no face pattern holds {n}.
    const std::string file = artFile(faceFamily, 1, expression);
    face->setTexture(engine::Director::instance().textures().add(file));
}

engine::FrameAnimation blinkAnimation(Art eyesFamily) {
    engine::FrameAnimation blink;
    // Six frames of 0.04 s last 0.24 s, well within the 3 s blink interval. Frame 3 is listed
    // twice, which holds it for 0.08 s before the eyes go back. A family without {n}, such as
    // PlayEyes, gets the same file six times.
    for (int frame : {1, 2, 3, 3, 2, 1}) blink.files.push_back(artFile(eyesFamily, frame));
    blink.delayPerFrame = kBlinkFrameDelay;
    blink.loops = 1;
    return blink;
}

// The file names are built at the call, so a blink already running keeps the art of the character
// it began with.
void blinkEyes(engine::Sprite* eyes, Art eyesFamily) {
    if (eyes) eyes->runAction(engine::act::animate(blinkAnimation(eyesFamily)));
}

}  // namespace app
