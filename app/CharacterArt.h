#pragma once
// The character's art: eight variants (four boys, four girls) drawn as stacked body, face and
// eye sprites. File names follow fixed patterns per family, with their mixed spellings kept as
// they are; every scene reads `Which_Character` each time it builds, switches or blinks.
#include <string>
#include <string_view>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"

namespace app {

struct Character {
    int number;         // Which_Character, 1..8
    bool boy;           // 1, 3, 5, 7
    const char* token;  // "Boy1".."Girl4": faces and poses
    int k;              // number within the gender, 1..4: girls' eyes
};
// A value outside 1..8 reads as character 1.
const Character& characterOf(int which);
const Character& currentCharacter();

// Art families. Patterns hold {T} (token), {k}, {n} (eye, mouth or kick frame) and {e}
// (expression); a family may differ by gender.
enum class Art {
    BedBody,
    BedFace,
    BedEyes,  // wake-up room, in bed
    StandBody,
    StandFace,
    StandEyes,  // wake-up room and bath, standing
    BrushBody,
    BrushWashingBody,
    BrushWashingHands,
    BrushMugHand,
    BrushFace,
    BrushEyes,
    BrushMouth,  // brushing; faces "normal" and "brush"
    TubBody,
    TubFace,
    TubEyes,  // bath; faces normal, happy, happy_2, sad, shock
    DressBody,
    DressFace,
    DressEyes,  // dress-up and library room
    Uniform,
    UniformShoes,  // library room
    BreakfastBody,
    BreakfastHappyFace,
    BreakfastNormalFace,
    BreakfastEyes,
    PlayBody,
    PlaySlideBody,
    PlaySeesawBody,
    PlayKick,
    PlayFace,
    PlayEyes,  // playground
};

std::string artFile(Art family, const Character& who, int frame = 1,
                    std::string_view expression = {});
// For the current character.
std::string artFile(Art family, int frame = 1, std::string_view expression = {});

// The dress-up garments, in the order the wardrobe holds them.
enum class Garment { Bottom, Socks, Shoes, Tie, Top };
std::string garmentThumbFile(Garment garment, const Character& who);
std::string garmentWornFile(Garment garment, const Character& who);

// Expression switch: the face file of `expression` taken from the texture cache and set on the
// face sprite; position, scale, visibility and z stay; the eyes are not touched.
void showExpression(engine::Sprite* face, Art faceFamily, std::string_view expression);

// Eye blink: frames 1, 2, 3, 3, 2, 1 at 0.04 s each, played once; ends on open eyes. Screens
// call it from a repeating timer every 3 s, and each call builds a fresh animation.
constexpr float kBlinkInterval = 3.0f;
constexpr float kBlinkFrameDelay = 0.04f;
engine::FrameAnimation blinkAnimation(Art eyesFamily);
void blinkEyes(engine::Sprite* eyes, Art eyesFamily);

}  // namespace app
