#pragma once
// The drawing tools of the number and letter boards: a full-window canvas holding a copy of the
// board (the snapshot), a brush stamped into it along the finger 70 points above it, a tray of
// 49 pencils on seven pages, five stroke shapes, five brush sizes and an eraser. Every change of
// card or board takes a new snapshot, which wipes the drawing.
#include <array>

#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "levels/school/ClassBoard.h"
#include "levels/school/ClassView.h"

class DrawingBoard : public ClassBoard {
  public:
    static constexpr int kPencils = 50;  // the 50th is made but never shown
    static constexpr int kColours = 49;
    static constexpr int kPencilsPerPage = 7;
    static constexpr int kPages = 7;
    static constexpr int kShapes = 5;
    static constexpr int kSizes = 5;
    static constexpr float kStrokeLift = 70;  // window points, not scaled

    using ClassBoard::ClassBoard;
    bool serves(int mode) const override {
        return mode == ClassView::kNumberBoard || mode == ClassView::kLetterBoard;
    }
    void build() override;
    // The first snapshot, once the cards exist.
    void ready() override { clearTexture(); }
    // The tools shown again with the brush restored, `pencilButton` in its place.
    void enter(int mode) override;
    // Tools and `pencilButton` parked; a snapshot without the cards.
    void leave(int mode) override;
    void arrowPressed(int) override { restoreBrush(); }
    void touchBegan(engine::Touch* touch, engine::Vec2 p) override;
    void touchMoved(engine::Touch* touch, engine::Vec2 p) override;
    std::vector<engine::Layer::StateNumber> states() const override {
        return stateNumbersOf(*this, kStates);
    }

    void Create_Drawing_View();
    void Show_Drawing_View();
    void Hide_Drawing_View();
    // The canvas cleared to opaque black, then the background, the board and the cards of the
    // board shown drawn into it.
    void clearTexture();
    // Drawing blending, full opacity, the texture of `strokeShape` (1..5); colour and scale stay.
    void restoreBrush();
    // Stamps from the current touch point back towards the previous one (never reaching it),
    // `kStrokeLift` above the finger, one point apart.
    void drawStroke(engine::Vec2 from, engine::Vec2 to);

    engine::Sprite* boardImage = nullptr;
    engine::RenderTexture* drawingCanvas = nullptr;
    engine::Sprite* boardFrame = nullptr;
    engine::Sprite* brush = nullptr;
    engine::Sprite* pencilButton = nullptr;
    engine::Sprite* sizeButton = nullptr;
    std::array<engine::Sprite*, kSizes> sizeChoices{};
    engine::Sprite* eraserButton = nullptr;
    engine::Sprite* colourNextArrow = nullptr;
    engine::Sprite* colourPrevArrow = nullptr;
    engine::Sprite* shapeButton = nullptr;
    std::array<engine::Sprite*, kShapes> shapeSlots{};
    std::array<engine::Sprite*, kShapes> shapeIcons{};
    std::array<engine::Sprite*, kPencils> pencilBodies{};
    std::array<engine::Sprite*, kPencils> pencilTips{};

    // 1 open, 0 closed
    int pencilTrayOpen = 0;
    int pencilPage = 1;
    int shapeTrayOpen = 0;
    int sizeTrayOpen = 0;
    int strokeShape = 0;

    static const app::StateTable<DrawingBoard> kStates;

  private:
    void parkTools();
    void parkSizeTray();
    void parkShapeTray();
    void parkPencils();
    void showPencilPage(int page);
    void parkColourArrows();
    void toggleShapeTray();
    void toggleSizeTray();
    void setShape(int k);
    void setSize(int k);
    void choosePencil(int n);
    void useEraser();
};
