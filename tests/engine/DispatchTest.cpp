/*
 * Checks who receives touches and keys, in what order, and when a touch is claimed, swallowed or
 * cancelled. Handlers append to a shared log, so the order of its entries is the order of
 * dispatch. The first group of tests registers listeners directly and the second sends touches
 * through a Menu with a listener beneath it. Events are delivered within the call that sends them,
 * so apart from a scene change no frame has to be stepped before checking the result.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Listeners.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "tests/engine/EngineFixture.h"

namespace engine::test {
namespace {

// Gives its tests the shared log and a way to hang logging listeners on nodes below the fixture's
// empty scene.
class Dispatch : public EngineTest {
  protected:
    // A node with a single-touch listener that logs "<name>:<phase>" and claims when asked to.
    SingleTouchListener* listen(const std::string& name, Node* parent, int z, bool claim,
                                bool swallow = false) {
        Node* n = Node::create();
        parent->addChild(n, z);
        SingleTouchListener* l = SingleTouchListener::create();
        l->swallowTouches = swallow;
        // Name and claim are copied into the handler because the arguments are gone by the time a
        // touch arrives. Only this is kept as a pointer, to reach the log.
        l->began = [=, this](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->moved = [=, this](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->ended = [=, this](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->cancelled = [=, this](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        // The listener's place in the order comes from where n is drawn, so parent and z decide
        // when it is asked.
        director().events().addWithSceneGraphPriority(l, n);
        return l;
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(Dispatch, TopmostDrawnNodeIsAskedFirst) {
    // A z value only ranks siblings. Front (1) lies above back (0), so even front-low at -5 is
    // asked before back-top at 3. Within back the order is then 3, 0, -1. No listener claims, so
    // the touch visits all five.
    Node* back = Node::create();
    scene->addChild(back, 0);
    Node* front = Node::create();
    scene->addChild(front, 1);
    listen("front-child", front, 0, false);
    listen("back", back, 0, false);
    listen("under-back", back, -1, false);
    listen("front-low", front, -5, false);
    listen("back-top", back, 3, false);
    touch(TouchPhase::Began, {1, 1});
    EXPECT_EQ(log, (Log{"front-child:began", "front-low:began", "back-top:began", "back:began",
                        "under-back:began"}));
}

TEST_F(Dispatch, FixedPrioritiesAroundTheSceneGraph) {
    // Lower numbers are asked first: -20 and -10 come before the scene graph's listeners and 10
    // after them. The order of registration does not matter, as "earliest" is added last.
    // Returning false lets the touch go on to the next listener.
    auto fixed = [&](const std::string& name, int priority) {
        SingleTouchListener* l = SingleTouchListener::create();
        l->began = [=, this](Touch*, Event*) {
            log.push_back(name);
            return false;
        };
        director().events().addWithFixedPriority(l, priority);
    };
    fixed("late", 10);
    fixed("early", -10);
    listen("graph", scene, 0, false);
    fixed("earliest", -20);
    touch(TouchPhase::Began, {1, 1});
    EXPECT_EQ(log, (Log{"earliest", "early", "graph:began", "late"}));
}

TEST_F(Dispatch, OnlyClaimedTouchesGetMovedAndEnded) {
    // This listener is asked first but declines, so it hears of the begin and nothing more.
    listen("top", scene, 2, false);
    listen("claimer", scene, 1, true);
    touch(TouchPhase::Began, {1, 1});
    touch(TouchPhase::Moved, {2, 2});
    touch(TouchPhase::Ended, {2, 2});
    EXPECT_EQ(log, (Log{"top:began", "claimer:began", "claimer:moved", "claimer:ended"}));
}

// A finger id that begins again without lifting (a lost end): the old touch is cancelled to its
// claimer and the claim dropped, so the new touch's moves and end reach only who claims it.
TEST_F(Dispatch, SameFingerBeginningAgainCancelsTheOldTouch) {
    SingleTouchListener* left = listen("left", scene, 1, true);
    // Replaces the handler that listen() installed, so that the claim depends on the position: yes
    // at x = 10, no at x = 100.
    left->began = [this](Touch* t, Event*) {
        log.push_back("left:began");
        return t->location().x < 50;  // claims only touches on the left
    };
    listen("any", scene, 0, true);
    touch(TouchPhase::Began, {10, 10});
    touch(TouchPhase::Moved, {20, 20});
    log.clear();
    touch(TouchPhase::Began, {100, 100});  // same id 0, never ended
    // Both old claims are cancelled before anyone is asked about the new touch.
    EXPECT_EQ(log, (Log{"left:cancelled", "any:cancelled", "left:began", "any:began"}));
    // With the claim on id 0 still held, left would also get the moves of a touch it declined.
    EXPECT_FALSE(left->hasClaimedId(0));
    log.clear();
    touch(TouchPhase::Moved, {110, 110});
    touch(TouchPhase::Ended, {110, 110});
    EXPECT_EQ(log, (Log{"any:moved", "any:ended"}));
    EXPECT_EQ(director().events().activeTouches(), 0u);
}

TEST_F(Dispatch, SwallowingHidesTheTouchFromLaterListeners) {
    // Being higher, it is asked first. It claims and swallows, so "below" never sees the begin and
    // therefore gets no end either.
    listen("swallower", scene, 2, true, true);
    listen("below", scene, 1, true);
    touch(TouchPhase::Began, {1, 1});
    touch(TouchPhase::Ended, {1, 1});
    EXPECT_EQ(log, (Log{"swallower:began", "swallower:ended"}));
}

TEST_F(Dispatch, ClaimWithoutSwallowLetsOthersSeeIt) {
    // Both claim and neither swallows, so each gets its own end, in the same order as the begins.
    listen("a", scene, 2, true);
    listen("b", scene, 1, true);
    touch(TouchPhase::Began, {1, 1});
    touch(TouchPhase::Ended, {1, 1});
    EXPECT_EQ(log, (Log{"a:began", "b:began", "a:ended", "b:ended"}));
}

TEST_F(Dispatch, DisabledListenersAndDetachedNodesGetNothing) {
    SingleTouchListener* off = listen("off", scene, 1, true);
    off->setEnabled(false);
    // The node is kept alive here without a parent, so its listener stays silent because the node
    // is outside the running scene, not because it is gone.
    RefPtr<Node> outside(Node::create());
    SingleTouchListener* l = SingleTouchListener::create();
    l->began = [this](Touch*, Event*) {
        log.push_back("outside");
        return true;
    };
    director().events().addWithSceneGraphPriority(l, outside.get());
    tap({1, 1});
    EXPECT_TRUE(log.empty());
    // Enabling again is enough, with no second registration. The detached node's listener still
    // gets nothing.
    off->setEnabled(true);
    tap({1, 1});
    EXPECT_EQ(log, (Log{"off:began", "off:ended"}));
}

TEST_F(Dispatch, TouchLocationsInViewAndWorld) {
    Vec2 began, moved, previous, view;
    Node* n = Node::create();
    scene->addChild(n);
    SingleTouchListener* l = SingleTouchListener::create();
    l->began = [&](Touch* t, Event*) {
        began = t->location();
        return true;
    };
    l->moved = [&](Touch* t, Event*) {
        moved = t->location();
        previous = t->previousLocation();
        view = t->locationInView();
    };
    director().events().addWithSceneGraphPriority(l, n);
    // World coordinates have their origin at the bottom left and view coordinates at the top left.
    // On the canvas of height 768 a world y of 690 is therefore 768 - 690 = 78 in the view.
    touch(TouchPhase::Began, {100, 700});
    touch(TouchPhase::Moved, {110, 690});
    EXPECT_EQ(began, Vec2(100, 700));
    EXPECT_EQ(moved, Vec2(110, 690));
    EXPECT_EQ(previous, Vec2(100, 700));
    EXPECT_EQ(view, Vec2(110, 78));
}

TEST_F(Dispatch, HandlerMayRemoveListenersAndNodesDuringDispatch) {
    // It lies below the first node, so it is still waiting for its turn when the first handler
    // removes it.
    SingleTouchListener* second = listen("second", scene, 1, true);
    Node* firstNode = Node::create();
    scene->addChild(firstNode, 2);
    SingleTouchListener* first = SingleTouchListener::create();
    // Takes out a listener that is yet to be asked and then its own node and listener, all in the
    // middle of a dispatch. The dispatcher must neither call the removed one nor trip over the one
    // that is running. The second tap finds no listener left, so the log keeps its single entry.
    first->began = [&](Touch*, Event*) {
        log.push_back("first");
        director().events().remove(second);
        firstNode->removeFromParent();  // destroys the node and its own listener
        return true;
    };
    director().events().addWithSceneGraphPriority(first, firstNode);
    tap({1, 1});
    tap({1, 1});
    EXPECT_EQ(log, (Log{"first"}));
}

TEST_F(Dispatch, MultiTouchGetsAllUnswallowedTouches) {
    struct Pinch : Layer {
        // Must be set before the first touch arrives, as the handlers write through it unchecked.
        std::vector<std::string>* log;
        void touchesBegan(const TouchList& t, Event*) override {
            log->push_back("began " + std::to_string(t.size()));
        }
        void touchesMoved(const TouchList& t, Event*) override {
            log->push_back("moved " + std::to_string(t.size()));
        }
        void touchesEnded(const TouchList& t, Event*) override {
            log->push_back("ended " + std::to_string(t.size()));
        }
        void touchesCancelled(const TouchList& t, Event*) override {
            log->push_back("cancelled " + std::to_string(t.size()));
        }
    };
    auto* layer = new Pinch();
    layer->log = &log;
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    layer->setOwnTouchDispatch(true);
    EXPECT_TRUE(layer->ownTouchDispatch());
    const auto view = [](float x, float y) { return director().worldToView({x, y}); };
    // Two fingers sent in one call reach the layer as one list, so the log says "began 2" and not
    // "began 1" twice.
    director().touches(TouchPhase::Began, {{0, view(10, 10)}, {1, view(20, 20)}});
    director().touches(TouchPhase::Moved, {{0, view(11, 10)}, {1, view(21, 20)}});
    // Only finger 1 lifts. Finger 0 stays active and is the one that cancelAllTouches() reports as
    // "cancelled 1".
    director().touches(TouchPhase::Ended, {{1, view(21, 20)}});
    director().events().cancelAllTouches();
    EXPECT_EQ(log, (Log{"began 2", "moved 2", "ended 1", "cancelled 1"}));
    EXPECT_EQ(director().events().activeTouches(), 0u);
    layer->setOwnTouchDispatch(false);
    tap({1, 1});
    // The four entries from before are all there is, so the tap no longer reached the layer.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Dispatch, LayerOutlivingADispatcherReset) {
    // This reference keeps the layer alive through the reset, which removes its listener from the
    // dispatcher. Switching its dispatch off afterwards must cope with a registration that is
    // already gone.
    RefPtr<Layer> kept(Layer::create());
    kept->setOwnTouchDispatch(true);
    scene->addChild(kept.get());
    director().reset();
    EXPECT_EQ(director().events().listenerCount(), 0u);
    kept->setOwnTouchDispatch(false);
    EXPECT_FALSE(kept->ownTouchDispatch());
}

TEST_F(Dispatch, KeyListenersGetReleasedKeys) {
    Node* n = Node::create();
    scene->addChild(n);
    KeyListener* keys = KeyListener::create();
    std::vector<int> released;
    keys->released = [&](int code, Event*) { released.push_back(code); };
    director().events().addWithSceneGraphPriority(keys, n);
    // The back key arrives as code 6. The first 4 is sent while the listener is disabled and is
    // lost, not delivered later, so 4 is logged only once.
    director().keyReleased(KeyListener::kBackKey);
    keys->setEnabled(false);
    director().keyReleased(4);
    keys->setEnabled(true);
    director().keyReleased(4);
    EXPECT_EQ(released, (std::vector<int>{6, 4}));
}

// Puts a menu with one button above a listener that claims whatever gets through to it. An empty
// log therefore means that the menu swallowed the touch.
class MenuTouches : public Dispatch {
  protected:
    void SetUp() override {
        Dispatch::SetUp();
        listen("below", scene, 0, true);
        button = ImageButton::create("b.png", "b_pressed.png", [this](ImageButton*) { ++fired; });
        button->setContentSize({100, 60});  // stands in for the image's size
        button->setPosition(-412, 216);     // offset from the centre: (100, 600) on the canvas
        menu = Menu::create({button});
        scene->addChild(menu, 15);
    }
    ImageButton* button = nullptr;
    Menu* menu = nullptr;
    int fired = 0;
    // The button is 100 x 60 around (100, 600), so it spans x 50 to 150 and y 570 to 630. The edge
    // point is its top right corner.
    const Vec2 on{100, 600}, edge{150, 630}, off{300, 300};
};

TEST_F(MenuTouches, ButtonFiresOnEndAndSwallowsTheTouch) {
    EXPECT_EQ(menu->position(), Vec2(512, 384));
    touch(TouchPhase::Began, on);
    EXPECT_TRUE(button->isPressed());
    touch(TouchPhase::Ended, edge);  // the edge of the button still counts
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTouches, BeginningElsewhereNeverFires) {
    // The menu claims only touches that begin on a button. This one goes to the listener below for
    // its whole life, even while it is over the button.
    touch(TouchPhase::Began, off);
    touch(TouchPhase::Moved, on);
    touch(TouchPhase::Ended, on);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(log, (Log{"below:began", "below:moved", "below:ended"}));
}

TEST_F(MenuTouches, MovingOffAndBackStillFires) {
    touch(TouchPhase::Began, on);
    // Moving off clears the pressed state but keeps the claim, so coming back can press the button
    // again.
    touch(TouchPhase::Moved, off);
    EXPECT_FALSE(button->isPressed());
    touch(TouchPhase::Moved, on);
    EXPECT_TRUE(button->isPressed());
    touch(TouchPhase::Ended, on);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTouches, EndingOffTheButtonDoesNotFire) {
    // Lifted away after a move off it, after a move still on it, and with no move at all.
    const std::vector<Vec2> movesBefore[] = {{off}, {on}, {}};
    for (const auto& moves : movesBefore) {
        touch(TouchPhase::Began, on);
        for (Vec2 at : moves) touch(TouchPhase::Moved, at);
        // The position of the end itself decides, not the state left by the last move: in the
        // second and third case the button is still pressed when the finger lifts off it.
        touch(TouchPhase::Ended, off);
        EXPECT_EQ(fired, 0) << moves.size() << " move(s)";
        EXPECT_FALSE(button->isPressed());
    }
    EXPECT_TRUE(log.empty());  // the menu kept the touches it claimed
}

TEST_F(MenuTouches, EndingOnTheEdgeAfterAMoveFires) {
    touch(TouchPhase::Began, on);
    touch(TouchPhase::Moved, off);
    // The reverse case: the last move left the button unpressed, but the end lies on it and so it
    // fires.
    touch(TouchPhase::Ended, edge);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTouches, DisabledOrHiddenButtonsAndMenusClaimNothing) {
    // Each switch turns off one thing, by enabling or visibility, on the button or on the menu. It
    // is turned back on before the next round, so every case is tested by itself.
    const std::function<void(bool)> switches[] = {
        [this](bool on) { button->setEnabled(on); },
        [this](bool on) { button->setVisible(on); },
        [this](bool on) { menu->setEnabled(on); },
        [this](bool on) { menu->setVisible(on); },
    };
    for (const auto& set : switches) {
        log.clear();
        set(false);
        tap(on);
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(log, (Log{"below:began", "below:ended"}));
        set(true);
    }
    // With all four switched back on the same tap fires, so none of them left the button dead.
    tap(on);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTouches, CallbackMayReplaceTheSceneAndRemoveTheMenu) {
    // Removes the menu, and requests a new scene, from inside the menu's own touch handling. The
    // dispatch must survive losing the objects it is working on.
    button = ImageButton::create("c.png", "c.png", [this](ImageButton*) {
        menu->removeFromParent();
        director().replaceScene(Scene::create());
    });
    button->setContentSize({50, 50});
    button->setPosition(0, 0);
    menu->addButton(button);
    // An offset of (0, 0) puts the new button at the menu's position, the centre of the canvas.
    tap({512, 384});
    // The new scene takes over in this frame. The old one would still hold the "below" node, so a
    // child count of 0 shows that the swap happened.
    frames(1);
    EXPECT_EQ(director().runningScene()->children().size(), 0u);
}

}  // namespace
}  // namespace engine::test
