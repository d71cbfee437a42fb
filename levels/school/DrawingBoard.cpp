/*
 * Paints with the finger by stamping a brush sprite into a render texture that already holds a
 * picture of the board. The brush node itself stores the current colour, texture, scale and
 * blending: the trays change it, and `drawStroke` copies it. Tray parts are created once and from
 * then on only moved, into place or to the parking spot, where no touch can hit them. The open
 * flags must therefore change together with the positions. The snapshot copies nodes of other
 * boards, so the first one is taken in `ready` and not in `build`.
 */
#include "levels/school/DrawingBoard.h"

#include <cmath>
#include <string>

#include "app/Layout.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/texture/TextureCache.h"
#include "levels/school/NumberLetterBoard.h"

const app::StateTable<DrawingBoard> DrawingBoard::kStates = {
    {"pencilTrayOpen", &DrawingBoard::pencilTrayOpen},
    {"pencilPage", &DrawingBoard::pencilPage},
    {"shapeTrayOpen", &DrawingBoard::shapeTrayOpen},
    {"sizeTrayOpen", &DrawingBoard::sizeTrayOpen},
    {"strokeShape", &DrawingBoard::strokeShape},
};

namespace {

using engine::Color3B;
using engine::Vec2;
using D = DrawingBoard;
namespace act = engine::act;

// Pencil n has colour n; one row is one page of the tray.
// clang-format off
const Color3B kPencilColours[D::kColours] = {
    {255, 255, 255}, {186, 85, 211}, {65, 105, 225}, {199, 21, 133}, {0, 0, 255},   {218, 112, 214}, {123, 104, 238},
    {192, 0, 192},   {0, 0, 205},    {128, 0, 128},  {0, 128, 0},    {0, 255, 0},   {255, 0, 255},   {0, 128, 128},
    {255, 255, 0},   {0, 255, 255},  {0, 0, 128},    {128, 0, 0},    {65, 140, 240}, {252, 180, 65}, {224, 64, 10},
    {5, 100, 146},   {18, 156, 221}, {202, 107, 75}, {128, 128, 0},  {80, 99, 129}, {224, 131, 10},  {160, 82, 45},
    {210, 105, 30},  {139, 0, 0},    {139, 69, 19},  {192, 64, 0},   {182, 92, 58}, {184, 134, 11},  {192, 192, 0},
    {34, 139, 34},   {32, 178, 170}, {244, 164, 96}, {0, 192, 0},    {143, 188, 139}, {178, 34, 34}, {139, 69, 19},
    {192, 0, 0},     {153, 153, 255}, {153, 51, 102}, {204, 255, 255}, {102, 0, 102}, {255, 128, 128}, {0, 102, 204},
};

// Shape k gives the brush this texture.
const char* const kShapeTextures[D::kShapes] = {
    "Strock_1.png", "Strock_2.png", "Strock_5.png", "Strock_3.png", "Strock_4.png",
};
// Size k: the brush at the mean scale times this.
const double kSizeFactors[D::kSizes] = {0.55, 0.45, 0.35, 0.3, 0.2};

// Tray layouts, design units.
const float kPencilX[D::kPencilsPerPage] = {207, 307, 407, 507, 607, 707, 807};
const float kShapeSlotX[D::kShapes] = {150, 275, 400, 525, 650};
// Only the slots are tested for touches; the icons, 150 units lower, just show the shapes. A moved
// slot needs its icon moved too.
const float kShapeIconX[D::kShapes] = {150, 270, 395, 525, 650};
// Runs from right to left: size 1, the largest, stands nearest the size button.
const float kSizeX[D::kSizes] = {900, 840, 790, 740, 690};
// clang-format on
constexpr float kPencilY = 135, kShapeSlotY = 474, kShapeIconY = 324, kSizeY = 293;
constexpr Vec2 kPencilButtonPlace{962, 135};
constexpr Vec2 kNextPlace{890, 148}, kPrevPlace{112, 148};
constexpr Vec2 kSizeButtonPlace{978, 293}, kEraserPlace{956, 550}, kShapeButtonPlace{46, 474};
constexpr Vec2 kBrushAway{100000, 100000};  // window points
// The same factor as size 3, so the brush starts as if that size had been chosen.
constexpr float kBrushStart = 0.35f;
constexpr const char* kThumb = "Thumb_Sound.mp3";
// The brush lies below the board picture at z 0, so only its stamps in the canvas are seen, not
// the brush under the finger.
constexpr int kToolsZ = 15, kCanvasZ = 3, kBrushZ = -1;

// Rows for the elements of a member array, picture n (from 1) of `stem`: "<stem>n.png".
template <size_t K>
void numberedRows(app::Rows<D>& rows, std::array<engine::Sprite*, K> D::*array,
                  const std::string& stem, app::Scale scale) {
    // The index starts at 0 and the file number at 1, so five elements use pictures 1 to 5. All
    // start parked, and whoever opens the tray gives them their places.
    for (size_t k = 0; k < K; ++k)
        rows.push_back({app::Kind::Sprite,
                        {array, k},
                        stem + std::to_string(k + 1) + ".png",
                        app::kParked,
                        scale,
                        kToolsZ});
}
template <size_t K>
void sameRows(app::Rows<D>& rows, std::array<engine::Sprite*, K> D::*array, const char* file) {
    for (size_t k = 0; k < K; ++k)
        rows.push_back(
            {app::Kind::Sprite, {array, k}, file, app::kParked, app::Scale::Fit, kToolsZ});
}

// Row order matters where z is equal: the frame follows the canvas, both at z 3, and so lies over
// the strokes. The pencil tips follow the bodies, with which they share one position.
app::Rows<D> drawingRows() {
    using enum app::Kind;
    using S = app::Scale;
    const Vec2 centre{512, 384};
    // clang-format off
    app::Rows<D> rows = {
        {Sprite,        &D::boardImage,      "Main_Board.png",        centre,             S::Fit,  0},
        {RenderTexture, &D::drawingCanvas,   "",                      centre,             S::One,  kCanvasZ},
        {Sprite,        &D::boardFrame,      "Main_Board2.png",       centre,             S::Fit,  kCanvasZ},
        {Sprite,        &D::brush,           "Strock_1.png",          {0, 0},             S::Mean, kBrushZ,
         {.times = {kBrushStart, kBrushStart}, .unscaled = kBrushAway}},
        {Sprite,        &D::pencilButton,    "Pencil_Button.png",     kPencilButtonPlace, S::Fit,  kToolsZ},
        {Sprite,        &D::sizeButton,      "size_stroke_btn.png",   kSizeButtonPlace,   S::Mean, kToolsZ},
    };
    numberedRows(rows, &D::sizeChoices, "size_Strock_butoon_", S::Mean);
    rows.push_back({Sprite, &D::eraserButton,    "Eraser_Main.png",       kEraserPlace,  S::Fit,  kToolsZ});
    rows.push_back({Sprite, &D::colourNextArrow, "Color_Pencil_Next.png", kNextPlace,    S::Fit,  kToolsZ});
    rows.push_back({Sprite, &D::colourPrevArrow, "Color_Pencil_Prev.png", kPrevPlace,    S::Fit,  kToolsZ});
    // This place is never seen: `build` parks the button and then moves it to `kShapeButtonPlace`.
    rows.push_back({Sprite, &D::shapeButton,     "StrockButton.png",      {46, 394},     S::Mean, kToolsZ});
    numberedRows(rows, &D::shapeSlots, "Button_strock", S::Mean);
    numberedRows(rows, &D::shapeIcons, "New_Strocke_Shape_", S::Mean);
    sameRows(rows, &D::pencilBodies, "Pencil_Part1.png");
    sameRows(rows, &D::pencilTips, "Pencil_Part2.png");
    // clang-format on
    return rows;
}

}  // namespace

void DrawingBoard::build() {
    Create_Drawing_View();
    Show_Drawing_View();
}

void DrawingBoard::Create_Drawing_View() {
    app::build(hub, *this, drawingRows());
    // Red holds until a pencil is chosen, since `restoreBrush` leaves the colour alone.
    brush->setColor({255, 0, 0});
    brush->setOpacity(255);
    // Stops at `kColours`, not `kPencils`: the table has 49 entries, and the 50th tip would read
    // past its end.
    for (int n = 0; n < kColours; ++n) pencilTips[n]->setColor(kPencilColours[n]);
    parkTools();
    sizeTrayOpen = 0;
}

// The size, eraser, arrow and shape buttons with their trays (the pencils apart).
void DrawingBoard::parkTools() {
    for (engine::Sprite* s :
         {sizeButton, eraserButton, colourNextArrow, colourPrevArrow, shapeButton})
        ClassView::park(s);
    parkSizeTray();
    parkShapeTray();
}

void DrawingBoard::parkSizeTray() {
    for (engine::Sprite* s : sizeChoices) ClassView::park(s);
}

void DrawingBoard::parkShapeTray() {
    for (engine::Sprite* s : shapeSlots) ClassView::park(s);
    for (engine::Sprite* s : shapeIcons) ClassView::park(s);
}

void DrawingBoard::parkPencils() {
    for (int n = 0; n < kPencils; ++n) {
        ClassView::park(pencilBodies[n]);
        ClassView::park(pencilTips[n]);
    }
}

// Page 3 places pencils with index 14 to 20, page 7 those with 42 to 48. Other page numbers are
// ignored, which keeps the index inside the arrays. The page shown before is not parked here; the
// caller must do that, or the two would lie on top of each other.
void DrawingBoard::showPencilPage(int page) {
    if (page < 1 || page > kPages) return;
    for (int j = 0; j < kPencilsPerPage; ++j) {
        const int n = (page - 1) * kPencilsPerPage + j;
        const Vec2 at = hub.design({kPencilX[j], kPencilY});
        pencilBodies[n]->setPosition(at);
        pencilTips[n]->setPosition(at);
    }
}

void DrawingBoard::parkColourArrows() {
    ClassView::park(colourNextArrow);
    ClassView::park(colourPrevArrow);
}

void DrawingBoard::Show_Drawing_View() {
    // Comes first because a board change without `leave` may find another page open, which would
    // stay under page 1.
    parkPencils();
    showPencilPage(1);
    sizeButton->setPosition(hub.design(kSizeButtonPlace));
    eraserButton->setPosition(hub.design(kEraserPlace));
    colourNextArrow->setPosition(hub.design(kNextPlace));
    shapeButton->setPosition(hub.design(kShapeButtonPlace));
    parkSizeTray();
    parkShapeTray();
    pencilTrayOpen = 1;
    shapeTrayOpen = 0;
    sizeTrayOpen = 0;
}

void DrawingBoard::Hide_Drawing_View() {
    parkPencils();
    parkTools();
    // The next opening starts at the first page, so the number must not keep the page last shown.
    pencilPage = 1;
    pencilTrayOpen = shapeTrayOpen = sizeTrayOpen = 0;
}

void DrawingBoard::enter(int) {
    restoreBrush();
    Show_Drawing_View();
    pencilButton->setPosition(hub.design(kPencilButtonPlace));
}

void DrawingBoard::leave(int) {
    ClassView::park(pencilButton);
    Hide_Drawing_View();
    // The hub has already set the new mode, which is neither numbers nor letters here, so this
    // snapshot finds no cards to draw.
    clearTexture();
}

// Later drawings cover earlier ones, so the order runs from the background to the cards. A board
// list without the card board is allowed; the snapshot then shows the empty board.
void DrawingBoard::clearTexture() {
    drawingCanvas->clear({0, 0, 0, 1});
    drawingCanvas->begin();
    drawingCanvas->drawInto(hub.classBackground);
    drawingCanvas->drawInto(boardImage);
    if (auto* cards = hub.board<NumberLetterBoard>()) {
        if (hub.boardMode == ClassView::kNumberBoard) drawingCanvas->drawInto(cards->numberCard);
        if (hub.boardMode == ClassView::kLetterBoard) {
            drawingCanvas->drawInto(cards->capitalLetterCard);
            drawingCanvas->drawInto(cards->smallLetterCard);
        }
    }
    drawingCanvas->end();
}

// Also ends erasing. Shape 3 brings back "Strock_5.png". While no shape has been chosen
// `strokeShape` is 0 and the texture stays, which is "Strock_1.png" both at the start and after
// the eraser.
void DrawingBoard::restoreBrush() {
    brush->setBlendFunc(engine::BlendFunc::normal());
    brush->setOpacity(255);
    if (strokeShape >= 1 && strokeShape <= kShapes)
        brush->setTexture(hub.textures().add(kShapeTextures[strokeShape - 1]));
}

// `k` runs from 1 to 5. Blending is left alone, so a shape picked while erasing goes on erasing
// until `restoreBrush` runs.
void DrawingBoard::setShape(int k) {
    brush->setTexture(hub.textures().add(kShapeTextures[k - 1]));
    strokeShape = k;
    parkShapeTray();
    shapeTrayOpen = 0;
}

void DrawingBoard::setSize(int k) {
    // Worked out from the mean scale and not from the brush's present scale, so repeated choices
    // do not add up: at a mean scale of 2, size 1 always gives 1.1.
    brush->setScale(float(double(hub.meanScale()) * kSizeFactors[k - 1]));
    parkSizeTray();
    sizeTrayOpen = 0;
}

void DrawingBoard::toggleShapeTray() {
    shapeButton->runAction(act::fadeIn(0.2f));
    if (shapeTrayOpen) {
        parkShapeTray();
        shapeTrayOpen = 0;
        return;
    }
    for (int k = 0; k < kShapes; ++k) {
        shapeSlots[k]->setPosition(hub.design({kShapeSlotX[k], kShapeSlotY}));
        shapeIcons[k]->setPosition(hub.design({kShapeIconX[k], kShapeIconY}));
    }
    shapeTrayOpen = 1;
}

void DrawingBoard::toggleSizeTray() {
    sizeButton->runAction(act::fadeIn(0.2f));
    if (sizeTrayOpen) {
        parkSizeTray();
        sizeTrayOpen = 0;
        return;
    }
    for (int k = 0; k < kSizes; ++k) sizeChoices[k]->setPosition(hub.design({kSizeX[k], kSizeY}));
    sizeTrayOpen = 1;
}

// Besides setting the colour this ends erasing and closes the tray. `n` counts from 1, the colour
// table from 0.
void DrawingBoard::choosePencil(int n) {
    brush->setColor(kPencilColours[n - 1]);
    restoreBrush();
    parkPencils();
    parkColourArrows();
    pencilPage = 1;
    pencilTrayOpen = 0;
}

// `strokeShape` is not touched, so `restoreBrush` can bring the chosen shape back. The scale stays
// too: the eraser is as large as the brush size in use.
void DrawingBoard::useEraser() {
    brush->setTexture(hub.textures().add("Strock_1.png"));
    brush->setBlendFunc(engine::BlendFunc::eraser());
    brush->setOpacity(255);
}

// The tests run one after another without an early return, and each sees what the earlier ones
// changed. A tray opened by this touch is thus tested with the same point, so its parts must not
// overlap the button that opens it.
void DrawingBoard::touchBegan(engine::Touch*, Vec2 p) {
    auto hit = [&](engine::Node* node) {
        if (!ClassView::inside(node, p)) return false;
        hub.playEffect(kThumb);
        return true;
    };
    // Only moves the brush; nothing is stamped until the finger moves.
    brush->setPosition(p);
    if (hit(pencilButton)) {
        if (!pencilTrayOpen) {
            showPencilPage(1);
            colourNextArrow->setPosition(hub.design(kNextPlace));
            pencilTrayOpen = 1;
        } else {
            parkPencils();
            parkColourArrows();
            pencilPage = 1;
            pencilTrayOpen = 0;
        }
    }
    if (hit(shapeButton)) toggleShapeTray();
    for (int k = 1; k <= kShapes; ++k)
        if (hit(shapeSlots[k - 1])) setShape(k);
    if (pencilTrayOpen) {
        if (hit(colourNextArrow)) {
            colourPrevArrow->setPosition(hub.design(kPrevPlace));
            ++pencilPage;
            // From page 6 the step gives 7: the page is shown, and then the next arrow is parked
            // because no page follows.
            if (pencilPage >= 2 && pencilPage <= kPages) {
                parkPencils();
                showPencilPage(pencilPage);
            }
            if (pencilPage > kPages - 1) {
                pencilPage = kPages;
                ClassView::park(colourNextArrow);
            }
        }
        // Stepping back from page 2 gives 1 and parks this arrow. The next arrow returns each
        // time, as it may have been parked on the last page.
        if (hit(colourPrevArrow)) {
            colourNextArrow->setPosition(hub.design(kNextPlace));
            --pencilPage;
            // Never below the first page, whatever the arrows were left showing.
            if (pencilPage < 2) {
                pencilPage = 1;
                ClassView::park(colourPrevArrow);
            }
            parkPencils();
            showPencilPage(pencilPage);
        }
        // A pencil is hit by its tip alone. `choosePencil` parks all of them, so the remaining
        // rounds of the loop find no second one.
        for (int n = 1; n <= kColours; ++n)
            if (hit(pencilTips[n - 1])) choosePencil(n);
    }
    if (hit(eraserButton)) useEraser();
    if (hit(sizeButton)) toggleSizeTray();
    for (int k = 1; k <= kSizes; ++k)
        if (hit(sizeChoices[k - 1])) setSize(k);
}

void DrawingBoard::touchMoved(engine::Touch* touch, Vec2 p) {
    // The stroke is laid between the touch's own two positions; where the brush node stands plays
    // no part in it.
    const Vec2 end = touch->location(), start = touch->previousLocation();
    brush->setPosition(p);
    drawStroke(start, end);
}

// From (0, 0) to (3, 4) the distance is 5, which gives five stamps: the first at (3, 74), the last
// at (0.6, 70.8). The start is left out because a preceding move ended there and has stamped it. A
// move of one point or less prints nothing, which also keeps the division by `d` away from zero.
void DrawingBoard::drawStroke(Vec2 from, Vec2 to) {
    const double dx = double(from.x) - to.x, dy = double(from.y) - to.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    drawingCanvas->begin();
    if (d > 1) {
        // one stamp for the whole stroke, moved and turned for each print
        engine::RefPtr<engine::Sprite> stamp(engine::Sprite::createWithTexture(brush->texture()));
        // A sprite made from a texture has none of the brush's other settings. Without the copied
        // blending the eraser would paint.
        stamp->setScale(brush->scaleX(), brush->scaleY());
        stamp->setColor(brush->color());
        stamp->setBlendFunc(brush->blendFunc());
        stamp->setOpacity(brush->opacity());
        const int n = int(d);
        for (int i = 0; i < n; ++i) {
            stamp->setPosition(float(to.x + dx * i / d), float(to.y + dy * i / d + kStrokeLift));
            // A random whole angle from 0 to 359 keeps the closely set prints from showing a
            // repeated pattern.
            stamp->setRotation(float(engine::random32() % 360));
            drawingCanvas->drawInto(stamp.get());
        }
    }
    drawingCanvas->end();
}
