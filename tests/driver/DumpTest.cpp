// The node dump and node lookups on a small hand-built scene.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "driver/NodeDump.h"
#include "driver/NodeQuery.h"

namespace {

// The running scene is dumped to JSON, or searched by image name, and the result is compared with
// the fixture's small tree of nodes. Tests then change a node or a field and ask again, since
// dumps and lookups reflect the scene at the moment of the call. The last two tests cover
// positions in the window and which nodes a tap can reach.
class Dump : public SceneFixture {};

TEST_F(Dump, RootAndScreenLayerCarryTheirClassAndState) {
    auto j = driver::dumpRunningScene();
    EXPECT_EQ(j["scene"], "TestScreen");
    EXPECT_EQ(j["root"]["type"], "Scene");
    EXPECT_FALSE(j["root"].contains("class"));
    const auto& layer = j["root"]["children"].at(0);
    EXPECT_EQ(layer["type"], "Layer");
    EXPECT_EQ(layer["class"], "TestScreen");
    // Ordered JSON objects compare equal only with their keys in the same order, so this fixes the
    // order of the state fields as well as their values.
    EXPECT_EQ(layer["state"], (nlohmann::ordered_json{{"dayState", 1}, {"taskCount", 0}}));
    screen->taskCount = 4;
    EXPECT_EQ(driver::dumpRunningScene()["root"]["children"][0]["state"]["taskCount"], 4);
}

TEST_F(Dump, ChildrenAreInDrawingOrderWithEveryField) {
    auto dump = driver::dumpRunningScene();
    // This refers into the dump, which therefore has to stay in a named variable; a reference into
    // a temporary would dangle.
    const auto& children = dump["root"]["children"][0]["children"];
    ASSERT_EQ(children.size(), 4u);
    // z -1 label, z 1 hidden parent, z 2 sprite, z 3 parked sprite
    EXPECT_EQ(children[0]["type"], "Label");
    EXPECT_EQ(children[0]["text"], "Hello");
    EXPECT_EQ(children[1]["type"], "Node");
    // A node without a picture keeps the image key with a null value. Being hidden does not leave
    // a node out: its child is dumped below it too.
    EXPECT_TRUE(children[1]["image"].is_null());
    EXPECT_EQ(children[1]["visible"], false);
    EXPECT_EQ(children[1]["children"][0]["image"], "hidden.png");

    const auto& sprite = children[2];
    for (const char* key :
         {"type", "image", "tag", "z", "pos", "anchor", "scale", "rotation", "opacity", "color",
          "visible", "flipX", "size", "bbox", "actions", "children"})
        EXPECT_TRUE(sprite.contains(key)) << key;
    EXPECT_FALSE(sprite.contains("text"));
    EXPECT_FALSE(sprite.contains("state"));
    EXPECT_EQ(sprite["type"], "Sprite");
    EXPECT_EQ(sprite["image"], "box.png");
    EXPECT_EQ(sprite["z"], 2);
    EXPECT_EQ(sprite["pos"], (nlohmann::ordered_json{100.0, 100.0}));
    EXPECT_EQ(sprite["anchor"], (nlohmann::ordered_json{0.5, 0.5}));
    EXPECT_EQ(sprite["size"], (nlohmann::ordered_json{100.0, 50.0}));
    // The anchor is the middle, so the box starts half a size before the position: 100 - 50 = 50
    // across and 100 - 25 = 75 in height, followed by width and height.
    EXPECT_EQ(sprite["bbox"], (nlohmann::ordered_json{50.0, 75.0, 100.0, 50.0}));
    EXPECT_EQ(sprite["opacity"], 255);
    EXPECT_EQ(sprite["color"], (nlohmann::ordered_json{255, 255, 255}));
    EXPECT_EQ(sprite["actions"], 0);
}

TEST_F(Dump, BoxIsInWindowPointsThroughScaledParents) {
    screen->removeChild(onScreen, true);
    engine::Node* holder = engine::Node::create();
    holder->setPosition(200, 100);
    holder->setScale(2);
    screen->addChild(holder);
    engine::Sprite* s = engine::Sprite::create("box.png");
    s->setPosition(10, 10);
    holder->addChild(s);
    engine::Rect box = driver::windowBox(s);
    // In the holder the sprite's corner is at 10 - 50 = -40 and 10 - 25 = -15. Doubled and moved
    // by the holder's position, that is 120 and 70 in the window.
    EXPECT_FLOAT_EQ(box.origin.x, 200 + 2 * (10 - 50));
    EXPECT_FLOAT_EQ(box.origin.y, 100 + 2 * (10 - 25));
    EXPECT_FLOAT_EQ(box.size.width, 200);
    EXPECT_FLOAT_EQ(box.size.height, 100);
}

TEST_F(Dump, TapnodeFindsOnlyNodesAFingerCanReach) {
    auto* root = driver::runningRoot();
    // This lookup also counts the parked sprite, while the reachable one below numbers from 1 and
    // skips what a finger can't get at.
    EXPECT_EQ(driver::nodesShowing(root, "box.png").size(), 2u);
    EXPECT_EQ(driver::reachableShowing(root, "box.png", 1), onScreen);
    EXPECT_EQ(driver::reachableShowing(root, "box.png", 2), nullptr);     // parked
    EXPECT_EQ(driver::reachableShowing(root, "hidden.png", 1), nullptr);  // hidden parent
    parked->setPosition(300, 300);
    EXPECT_EQ(driver::reachableShowing(root, "box.png", 2), parked);
    onScreen->setVisible(false);
    // A hidden node takes no number, so the parked sprite, second a moment ago, is now the first.
    EXPECT_EQ(driver::reachableShowing(root, "box.png", 1), parked);
}

}  // namespace
