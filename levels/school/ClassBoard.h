#pragma once
// A board of the classroom (the number board, the letter board, the picture puzzle, spell it
// out, and the drawing tools the first two share) is a part of the `ClassView` scene, not a
// scene of its own. The hub (ClassView.h) owns the background, the seven menu buttons,
// `boardMode`, the switching between boards and the paging arrows; a board owns its nodes, its
// state numbers and what it does when the hub tells it something. A board that is not listed
// in ClassBoards.cpp does nothing: the hub still switches, pages nothing, and leaves.
//
// Writing a board: derive from ClassBoard, override what the board needs, list it once in
// ClassBoards.cpp (creation order), and keep its files to itself (levels/school/<Board>.h/.cpp).
//
//   class GuessAnimalBoard : public ClassBoard {
//     public:
//       using ClassBoard::ClassBoard;
//       bool serves(int mode) const override { return mode == ClassView::kPictureBoard; }
//       void build() override;                       // its nodes, parked
//       void enter(int mode) override;               // animal 1, open again
//       void leave(int mode) override;               // all animals parked
//       Pages pages(int) override { return {&animalIndex, 10}; }
//       void showPage(int mode) override;            // the animal at `animalIndex`
//       void touchBegan(engine::Touch* touch, engine::Vec2 p) override;
//       std::vector<engine::Layer::StateNumber> states() const override {
//           return stateNumbersOf(*this, kStates);
//       }
//       static const app::StateTable<GuessAnimalBoard> kStates;  // {"animalIndex", ...}
//       int animalIndex = 1;                         // start values as the hub's init sets them
//   };
//
// Nodes. A board adds its nodes straight to the hub's layer, with the screen kit and its own
// table, the slots naming the board's members:
//
//   app::build(hub, *this, kAnimalRows);  // rows: {Sprite, {&GuessAnimalBoard::pieces, 0}, ...}
//
// so the nodes of all boards and of the hub are one scene and interleave by z (0 background and
// board image, 2 the cards, 3 the drawing canvas and board frame, 5 the animal pictures, 15 the
// menu, the drawing tools, the spell-out keys and labels and the fireworks, -1 the brush). Hide
// a node by parking it (`hub.park(node)`) or with its visibility flag, as its board says.
//
// What the hub calls, and when (every call goes to the boards in the order of ClassBoards.cpp):
//
// - Creation (`ClassView::init`): `build()` on every board after the background and before the
//   menu; then the menu and its entry animations; then `buildAfterMenu()` on every board; then
//   `prevButton` is hidden; then `ready()` on every board (the first snapshot of the canvas);
//   then the listeners. After `build()` each board stands as the screen opens: the number board
//   with number 1 and the drawing tools shown, every other board hidden, `boardMode` 1.
// - A board button (tags 101 to 104), after "Thumb_Sound.mp3": the hub sets `boardMode` to the
//   board's mode, hides and disables `prevButton` and shows and enables `nextButton`; then
//   `leave(mode)` on every board that does not serve the new mode, then `enter(mode)` on every
//   board that serves it. `enter` is called also when the board is shown already: entering a
//   board always starts it over at item 1 (and plays, resets, snapshots as its Part says).
// - An arrow (109 next, 110 previous), after "Thumb_Sound.mp3": `arrowPressed(boardMode)` on
//   every board (the drawing tools restore the brush); then, for the first board serving
//   `boardMode` whose `pages(boardMode)` has an index, the hub shows the other arrow, moves the
//   index by one within 1..count, hides (and disables) the pressed arrow when the index reached
//   the end it moves to, and calls `showPage(boardMode)` on that board, which shows the item at
//   the new index. When no board pages that mode, nothing more happens.
// - Touches: the hub keeps `touchPoint` (layer coordinates) and passes the touch and that point
//   to `touchBegan`, `touchMoved`, `touchEnded` of every board serving `boardMode`; a cancelled
//   touch ends there too, as a lift at its last point. Each touch carries its finger's id.
//   The hub takes every touch that begins off the menu buttons; the menu keeps those that
//   begin on one.
// - The back button (107) and the scene's end: nothing; a board dies with the scene, its nodes
//   with the node tree and its timed actions with the layer.
//
// What of the hub a board may use (all public in ClassView.h): `sx`, `sy`, `windowSize`,
// `meanScale()`, `design(p)`, `park(node)`, `playEffect(file)`, `inside(node, p)`,
// `textures()`, `director()`, the layer's own `runAction` and `scheduleOnce` (timed steps that
// belong to the scene, such as fireworks after a delay), `boardMode` (read it, never write it),
// `classBackground` (the snapshot draws it) and `board<T>()`, another board by its class (the
// drawing tools' snapshot draws the cards of the number and letter boards). The menu and its
// buttons are the hub's: a board does not move, show or hide them.
#include <vector>

#include "app/Screen.h"
#include "engine/base/Geometry.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"

class ClassView;

class ClassBoard {
  public:
    // The items the arrows step through on a board: its index member (1..count) and how many.
    struct Pages {
        int* index = nullptr;
        int count = 0;
    };

    explicit ClassBoard(ClassView& hub) : hub(hub) {}
    virtual ~ClassBoard() = default;
    ClassBoard(const ClassBoard&) = delete;
    ClassBoard& operator=(const ClassBoard&) = delete;

    // The `boardMode` values (1 numbers, 2 letters, 3 picture puzzle, 4 spell out) this board
    // belongs to; the drawing tools serve 1 and 2.
    virtual bool serves(int mode) const = 0;

    virtual void build() {}
    virtual void buildAfterMenu() {}
    virtual void ready() {}

    virtual void enter(int /*mode*/) {}
    virtual void leave(int /*enteredMode*/) {}

    virtual void arrowPressed(int /*mode*/) {}
    virtual Pages pages(int /*mode*/) { return {}; }
    virtual void showPage(int /*mode*/) {}

    // `p` is the touch in the hub's layer coordinates; the touch gives its previous location.
    virtual void touchBegan(engine::Touch* /*touch*/, engine::Vec2 /*p*/) {}
    virtual void touchMoved(engine::Touch* /*touch*/, engine::Vec2 /*p*/) {}
    virtual void touchEnded(engine::Touch* /*touch*/, engine::Vec2 /*p*/) {}

    // The board's state numbers, shown in the node dump beside the hub's and read by scripts
    // (`expect state animalIndex 3`); names are unique across the boards.
    virtual std::vector<engine::Layer::StateNumber> states() const { return {}; }

  protected:
    ClassView& hub;

    template <class B>
    static std::vector<engine::Layer::StateNumber> stateNumbersOf(const B& board,
                                                                  const app::StateTable<B>& rows) {
        std::vector<engine::Layer::StateNumber> numbers;
        for (const auto& row : rows) numbers.push_back({row.name, row.value(board)});
        return numbers;
    }
};
