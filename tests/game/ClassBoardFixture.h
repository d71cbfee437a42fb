#pragma once
// The classroom board shown, with one of its boards entered through its button.
#include "app/Layout.h"
#include "game/ScreenFixture.h"
#include "levels/school/ClassView.h"

class ClassBoardFixture : public ScreenFixture {
  protected:
    // The board of class B, entered with the hub's button; the back key's first second over.
    template <class B>
    B* enterBoard(engine::ImageButton* ClassView::*button) {
        hub = show<ClassView>();
        advance(1.1);
        tapNode(hub->*button);
        frames(1);
        mark();
        return hub->board<B>();
    }
    void next() { tapNode(hub->nextButton); }
    void previous() { tapNode(hub->prevButton); }
    // A touch that goes down, moves through `path` one frame apart, and lifts at the last point.
    void dragThrough(std::initializer_list<engine::Vec2> path) {
        const engine::Vec2* p = path.begin();
        down(p->x, p->y);
        for (++p; p != path.end(); ++p) {
            frames(1);
            move(p->x, p->y);
        }
        frames(1);
        up((path.end() - 1)->x, (path.end() - 1)->y);
    }

    ClassView* hub = nullptr;
};
