// The bus ride: layout, the smoke, the drive-in and the stop, the children changing places in one
// frame, the drive on, leaving at 11 s, touches that change nothing, another window size.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "game/ScreenFixture.h"
#include "levels/school/GoToSchool.h"

namespace {

using engine::Vec2;

class GoToSchoolTest : public ScreenFixture {
  protected:
    // A new ride; frames are counted from its making (its actions take their first step in
    // frame 1, 2 s are frame 120).
    GoToSchool* start() {
        const bool first = !screen();
        auto* g = show<GoToSchool>();
        framesRun_ = first ? 0 : 1;  // a replacement shows it in one frame
        return g;
    }
    void toFrame(int frame) {
        frames(frame - framesRun_);
        framesRun_ = frame;
    }
    int framesRun_ = 0;

    static std::vector<engine::Sprite*> movers(GoToSchool* g) {
        std::vector<engine::Sprite*> nodes{g->bus, g->rearWheel, g->frontWheel};
        for (auto* puff : g->smokePuffs) nodes.push_back(puff);
        return nodes;
    }
};

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST_F(GoToSchoolTest, LayoutInCreationOrder) {
    auto* g = start();
    struct Row {
        engine::Sprite* sprite;
        const char* image;
        Vec2 start;
    };
    const std::vector<Row> rows = {
        {g->roadBackground1, "School_Background1.png", {1024, 384}},
        {g->roadBackground2, "School_Background2.png", {3072, 384}},
        {g->waitingChildren[0], "Boy_body_boy.png", {402, 403}},
        {g->waitingChildren[1], "Boy1_happy.png", {402, 403}},
        {g->waitingChildren[2], "Girl_body_girl.png", {465, 403}},
        {g->waitingChildren[3], "Girl1_happy.png", {465, 403}},
        {g->waitingChildren[4], "Boy_body_boy.png", {541, 403}},
        {g->waitingChildren[5], "Boy4_happy.png", {541, 403}},
        {g->waitingChildren[6], "Boy_body_boy.png", {623, 402}},
        {g->waitingChildren[7], "Boy2_happy.png", {623, 402}},
        {g->busChildren, "bus_KIDS.png", {-797, 351}},
        {g->bus, "School_bus.png", {-97, 351}},
        {g->rearWheel, "School_BusTier1.png", {-242, 220}},
        {g->frontWheel, "School_BusTier1.png", {96, 220}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.sprite->imageName(), row.image);
        EXPECT_EQ(row.sprite->position(), row.start) << row.image;
        EXPECT_EQ(row.sprite->localZOrder(), 0) << row.image;
        EXPECT_EQ(row.sprite->parent(), g);
    }
    // (sx, sy) at the design size, the wheels apart
    for (const Row& row : rows) {
        if (row.sprite == g->rearWheel || row.sprite == g->frontWheel) continue;
        EXPECT_EQ(Vec2(row.sprite->scaleX(), row.sprite->scaleY()), Vec2(1, 1)) << row.image;
    }
    // drawn in creation order: the smoke between the children in the bus and the bus
    const auto& drawn = g->children();
    auto at = [&](const engine::Node* n) { return std::find(drawn.begin(), drawn.end(), n); };
    EXPECT_LT(at(g->roadBackground1), at(g->roadBackground2));
    EXPECT_LT(at(g->waitingChildren[7]), at(g->busChildren));
    EXPECT_LT(at(g->busChildren), at(g->smokePuffs[0]));
    EXPECT_LT(at(g->smokePuffs[19]), at(g->bus));
    EXPECT_LT(at(g->bus), at(g->rearWheel));
    EXPECT_LT(at(g->rearWheel), at(g->frontWheel));
    EXPECT_FALSE(g->busChildren->isVisible());
    for (auto* child : g->waitingChildren) EXPECT_TRUE(child->isVisible());
    // at the design size: wheels 1.08, not 0.72; smoke 0.3; the home button 1 at (87, 604)
    EXPECT_FLOAT_EQ(g->rearWheel->scale(), 1.08f);
    EXPECT_FLOAT_EQ(g->frontWheel->scaleY(), 1.08f);
    for (auto* puff : g->smokePuffs) {
        EXPECT_EQ(puff->imageName(), "Smoke_Animation1.png");
        EXPECT_EQ(puff->position(), Vec2(-360, 255));
        EXPECT_FLOAT_EQ(puff->scaleX(), 0.3f);
        EXPECT_FLOAT_EQ(puff->scaleY(), 0.3f);
        EXPECT_EQ(puff->anchorPoint(), Vec2(1, 0.5f));
    }
    ASSERT_NE(g->homeButton, nullptr);
    EXPECT_EQ(g->homeButton->imageName(), "WV_Button_level_screen.png");
    EXPECT_EQ(g->homeButton->tag(), 5000);
    EXPECT_EQ(g->homeButton->scale(), 1.0f);
    EXPECT_EQ(g->homeMenu->localZOrder(), 15);
    EXPECT_EQ(centreOf(g->homeButton), Vec2(87, 604));
    EXPECT_EQ(state("rideStage"), 0);
}

TEST_F(GoToSchoolTest, SmokeLeansByParityAndKeepsPuffing) {
    // several seeds: the rotations and frame delays stay in their ranges
    for (uint32_t seed : {1u, 7u, 123456u}) {
        engine::seedRandom(seed);
        auto* g = start();
        for (int n = 1; n <= 20; ++n) {
            const float r = g->smokePuffs[n - 1]->rotation();
            if (n % 2 == 1) {
                EXPECT_GE(r, 345) << n;
                EXPECT_LE(r, 360) << n;
            } else {
                EXPECT_GE(r, 1) << n;
                EXPECT_LE(r, 20) << n;
            }
            EXPECT_EQ(r, std::floor(r)) << n;
        }
        // a frame lasts more than 0.03 s and at most 0.06 s: the first frame is still shown
        // after one 1/60 s frame and gone after four
        toFrame(1);
        for (auto* puff : g->smokePuffs) EXPECT_EQ(puff->imageName(), "Smoke_Animation1.png");
        toFrame(4);
        for (auto* puff : g->smokePuffs) EXPECT_NE(puff->imageName(), "Smoke_Animation1.png");
    }
    // still puffing while the bus waits at the stop and after its second halt
    auto* g = start();
    for (int frame : {180, 570}) {
        toFrame(frame);
        std::array<std::string, 20> before;
        for (int i = 0; i < 20; ++i) before[i] = g->smokePuffs[i]->imageName();
        toFrame(frame + 4);
        for (int i = 0; i < 20; ++i) EXPECT_NE(g->smokePuffs[i]->imageName(), before[i]) << frame;
    }
}

TEST_F(GoToSchoolTest, DrivesInAndStopsAtTwoSeconds) {
    auto* g = start();
    toFrame(60);
    // half way after 1 s
    expectNear(g->bus->position(), {253, 351}, "bus");
    EXPECT_GT(std::fabs(g->rearWheel->rotation()), 1);
    // one frame before the stop: the children still wait, the ones in the bus are hidden
    toFrame(119);
    for (auto* child : g->waitingChildren) EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(g->busChildren->isVisible());
    // the stop: both in the same frame, everything at its stop position
    toFrame(120);
    for (auto* child : g->waitingChildren) EXPECT_FALSE(child->isVisible());
    EXPECT_TRUE(g->busChildren->isVisible());
    expectNear(g->busChildren->position(), {603, 351}, "children in the bus");
    expectNear(g->bus->position(), {603, 351}, "bus");
    expectNear(g->rearWheel->position(), {458, 220}, "rear wheel");
    expectNear(g->frontWheel->position(), {796, 220}, "front wheel");
    for (auto* puff : g->smokePuffs) expectNear(puff->position(), {340, 255}, "smoke");
    // the wheels stand still at the stop
    const float rear = g->rearWheel->rotation();
    toFrame(200);
    EXPECT_EQ(g->rearWheel->rotation(), rear);
    EXPECT_EQ(g->rearWheel->runningActionCount(), 0u);
    EXPECT_EQ(state("rideStage"), 0);
}

TEST_F(GoToSchoolTest, SetsOffAtFourSecondsWithTheSceneryScrollingPast) {
    auto* g = start();
    toFrame(239);
    mark();
    EXPECT_EQ(state("rideStage"), 0);
    toFrame(240);
    EXPECT_EQ(played(), std::vector<std::string>{"Bus_hourn.mp3"});
    EXPECT_EQ(state("rideStage"), 2);
    toFrame(241);
    EXPECT_NE(g->rearWheel->rotation(), 0);
    // half way through the scroll; the bus stands
    toFrame(390);
    expectNear(g->roadBackground1->position(), {1024 - 1536, 384}, "scenery 1");
    expectNear(g->bus->position(), {603, 351}, "bus");
    // second halt at 9 s: wheels still, scenery at its end; nothing more visible changes
    toFrame(540);
    expectNear(g->roadBackground1->position(), {-2048, 384}, "scenery 1");
    expectNear(g->roadBackground2->position(), {0, 384}, "scenery 2");
    EXPECT_EQ(g->rearWheel->runningActionCount(), 0u);
    EXPECT_EQ(g->frontWheel->runningActionCount(), 0u);
    EXPECT_TRUE(g->busChildren->isVisible());
    EXPECT_EQ(playCount("Bus_hourn.mp3"), 1);
}

TEST_F(GoToSchoolTest, LeavesForTheEntranceElevenSecondsAfterItWasMade) {
    start();
    toFrame(659);
    mark();
    EXPECT_EQ(sceneName(), "GoToSchool");
    toFrame(660);
    expectOneReplacement("ClassRoomEntrance");
    frames(1);
    EXPECT_EQ(sceneName(), "ClassRoomEntrance");
    EXPECT_EQ(hostCount("showInterstitialAd"), 0);
    // it leaves once: nothing of the ride follows
    mark();
    advance(12);
    EXPECT_TRUE(events("replace").empty());
    EXPECT_FALSE(playedFile("Bus_hourn.mp3"));
}

// Two rides from the same seed, one under a hail of touches off the home button: the same
// picture frame by frame, and the same way out.
TEST_F(GoToSchoolTest, TouchesOffTheHomeButtonChangeNothing) {
    auto snapshot = [](GoToSchool* g) {
        std::vector<float> values;
        for (const engine::Node* n : g->children()) {
            values.insert(values.end(), {n->position().x, n->position().y, n->rotation(),
                                         n->scaleX(), float(n->isVisible())});
            values.push_back(float(std::hash<std::string>{}(n->imageName()) % 1000));
        }
        return values;
    };
    std::vector<std::vector<float>> quiet, touched;
    for (int run = 0; run < 2; ++run) {
        engine::seedRandom(42);
        auto* g = show<GoToSchool>();
        auto& pictures = run == 0 ? quiet : touched;
        for (int step = 0; step < 20; ++step) {
            if (run == 1) {
                float x = float(50 + (step * 97) % 950);
                const float y = float(30 + (step * 61) % 700);
                if (std::hypot(x - 87, y - 604) < 120) x += 300;  // off the home button
                down(x, y);
                frames(1);
                move(x + 40, y - 30);
                up(x + 40, y - 30);
                tap(600, 350);  // on the bus
                frames(28);
            } else {
                frames(30);
            }
            pictures.push_back(snapshot(g));
        }
        if (run == 1) {
            EXPECT_EQ(g->touchPoint, Vec2(600, 350));
        }
        advance(1.2);
        EXPECT_EQ(sceneName(), "ClassRoomEntrance");
        engine::Director::instance().reset();
        SetUp();
    }
    ASSERT_EQ(quiet.size(), touched.size());
    for (size_t i = 0; i < quiet.size(); ++i) EXPECT_EQ(quiet[i], touched[i]) << "step " << i;
}

TEST_F(GoToSchoolTest, AnotherWindowSize) {
    auto& d = engine::Director::instance();
    d.setSurfaceSize({1280, 600});
    d.setDesignResolution({1280, 600});
    const float sx = 1.25f, sy = 600.0f / 768;
    auto* g = start();
    EXPECT_FLOAT_EQ(g->rearWheel->scale(), (sx + sy / 2) * 0.72f);
    EXPECT_FLOAT_EQ(g->smokePuffs[0]->scaleX(), 0.3f * (sx + sy) / 2);
    EXPECT_FLOAT_EQ(g->roadBackground1->scaleX(), sx);
    EXPECT_FLOAT_EQ(g->roadBackground1->scaleY(), sy);
    toFrame(120);
    expectNear(g->bus->position(), {603 * sx, 351 * sy}, "bus");
    expectNear(g->busChildren->position(), {603 * sx, 351 * sy}, "children in the bus");
    toFrame(540);
    expectNear(g->roadBackground2->position(), {0, 384 * sy}, "scenery 2");
}

}  // namespace
