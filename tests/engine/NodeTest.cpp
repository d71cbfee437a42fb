/*
 * Checks the node tree: drawing order among siblings, lookup by tag, and what becomes of a node's
 * timers and actions when it is removed, detached or destroyed. The order tests flatten the tree
 * into names with a recursive walk and compare the list. The timer tests count callbacks while
 * frames() steps the engine, so a node must be held by a parent or a RefPtr to outlive the frame.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

namespace engine::test {
namespace {

class NodeTree : public EngineTest {
  protected:
    // Names of the nodes in the order they are drawn (children with z < 0 before the parent).
    static void drawingOrder(const Node* n, std::vector<std::string>& out) {
        size_t i = 0;
        const auto& kids = n->children();
        // Relies on children() being sorted by z: the loop stops at the first child with z 0 or
        // more, and the second loop goes on from the same i.
        for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) drawingOrder(kids[i], out);
        if (!n->name().empty()) out.push_back(n->name());
        for (; i < kids.size(); ++i) drawingOrder(kids[i], out);
    }
    Node* named(const char* name, Node* parent, int z) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }
    std::vector<std::string> order() {
        std::vector<std::string> out;
        drawingOrder(scene, out);
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(NodeTree, LowerZFirstThenArrivalNegativeBeforeParent) {
    Node* p = named("p", scene, 0);
    named("a", p, 1);
    named("b", p, 0);
    named("c", p, -1);
    named("d", p, 0);
    // c has z -1 and precedes p; b and d tie at 0 and keep their arrival order; a came first but
    // has z 1.
    EXPECT_EQ(order(), (Names{"c", "p", "b", "d", "a"}));
}

TEST_F(NodeTree, ZChangeKeepsTheRule) {
    Node* p = named("p", scene, 0);
    Node* a = named("a", p, 0);
    named("b", p, 0);
    Node* c = named("c", p, 0);
    c->setLocalZOrder(-2);
    EXPECT_EQ(order(), (Names{"c", "p", "a", "b"}));
    a->setLocalZOrder(5);
    EXPECT_EQ(order(), (Names{"c", "p", "b", "a"}));
    a->setLocalZOrder(0);  // back among equals: counts as the latest of them
    EXPECT_EQ(order(), (Names{"c", "p", "b", "a"}));
}

TEST_F(NodeTree, TagsAndRemoval) {
    Node* p = Node::create();
    scene->addChild(p);
    Node* child = Node::create();
    p->addChild(child, 3, 77);
    EXPECT_EQ(p->childByTag(77), child);
    EXPECT_EQ(child->scene(), scene);
    EXPECT_TRUE(child->isRunning());
    child->removeFromParent();
    EXPECT_EQ(p->childByTag(77), nullptr);
    EXPECT_EQ(p->children().size(), 0u);
}

TEST_F(NodeTree, RemovingCleansUpTimersAndActions) {
    // The extra reference keeps the node alive after removal, so it can still be asked about its
    // timers.
    RefPtr<Node> kept(Node::create());
    scene->addChild(kept.get());
    int calls = 0;
    kept->schedule("tick", 0, [&](float) { ++calls; });
    kept->runAction(act::moveTo(1, {100, 0}));
    frames(1);
    EXPECT_EQ(calls, 1);
    kept->removeFromParent();
    EXPECT_FALSE(kept->isScheduled("tick"));
    EXPECT_EQ(kept->runningActionCount(), 0u);
    frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeTree, DetachedWithoutCleanupPausesAndResumes) {
    RefPtr<Node> kept(Node::create());
    scene->addChild(kept.get());
    int calls = 0;
    kept->schedule("tick", 0, [&](float) { ++calls; });
    // Without cleanup the timer stays registered but paused. Adding the node again resumes it, and
    // the three missed frames are not made up: two frames give two calls.
    kept->removeFromParent(false);
    frames(3);
    EXPECT_EQ(calls, 0);
    scene->addChild(kept.get());
    frames(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(NodeTree, DestroyedNodeTakesItsTimersAlong) {
    int calls = 0;
    Node* n = Node::create();
    n->schedule("tick", 0, [&](float) { ++calls; });
    // The timer is registered although the node is in no scene, but it does not fire there.
    EXPECT_EQ(director().scheduler().timerCount(), 1u);
    frames(1);  // never added anywhere: the pool releases it at the end of the frame
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
    frames(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(NodeTree, SpriteWithMissingImageHasNoSize) {
    Sprite* s = Sprite::create("no_such_image.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contentSize(), Size(0, 0));
    EXPECT_EQ(s->imageName(), "no_such_image.png");
    EXPECT_EQ(s->anchorPoint(), Vec2(0.5f, 0.5f));
    s->setPosition(10, 10);
    EXPECT_FALSE(s->boundingBox().containsPoint({11, 11}));
}

}  // namespace
}  // namespace engine::test
