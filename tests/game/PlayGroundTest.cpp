// Playground: the node table for a boy and a girl, the controller's set-up and the shared
// pointers, the drag step, the see-saw for a girl, the kick from the right, the ball in the air,
// the boat's round.
#include <string>
#include <vector>

#include "app/Globals.h"
#include "game/ScreenFixture.h"
#include "levels/playground/EXZoomController.h"
#include "levels/playground/PlayGround.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;

// Plays a live PlayGround through simulated touches and 1/60 s frames, then reads back its nodes,
// running actions and state. Gesture tests start from settled() and send Began, Moved and Ended
// through step(), so each event gets a frame of its own. Touches take window points while node
// positions belong to the panned world, so tests that scroll convert between the two. Timed checks
// count the frames spent inside step() as well as those from advance().
class PlayGroundTest : public ScreenFixture {
  protected:
    // The 1.1 s wait is 66 whole frames, so steps due within the first second have run before a
    // test touches anything.
    PlayGround* settled() {
        auto* p = show<PlayGround>();
        advance(1.1);
        return p;
    }
    // One touch event for finger `id`, then a frame.
    void step(TouchPhase phase, Vec2 at, int id = 0) {
        // The frame keeps a Began and the Moved after it out of the same frame. Where the frame
        // count must be exact, a test calls touch() instead and counts for itself.
        touch(phase, at.x, at.y, id);
        frames(1);
    }
    // Body, face and eyes are separate nodes that must move and change z together, so tests loop
    // over all three.
    static std::vector<engine::Node*> character(PlayGround* p) {
        return {p->characterBody, p->characterFace, p->characterEyes};
    }
};

// Every play-area node in `Main_Layer`, in table order, with its z; the character's gender
// decides the body, the face and the eyes.
TEST_F(PlayGroundTest, PlayAreaForABoyAndForAGirl) {
    struct Node {
        std::string image;
        Vec2 position;
        int z;
    };
    // Only the character's images vary. At z 8 the character draws over the z 5 nodes but behind
    // UP_DOWN_2.png at z 10.
    auto playArea = [](const char* body, const char* face, const char* eyes) {
        return std::vector<Node>{
            {"PLAY_AREA_BG.jpg", {0, 0}, 0},
            {"POND_PLAY.png", {438, 127}, 5},
            {"SHIP.png", {506, 163}, 5},
            {"UP_DOWN_1.png", {1480, 318}, 5},
            {"UP_DOWN_3.png", {1480, 318}, 5},
            {"UP_DOWN_4.png", {1480, 318}, 5},
            {"Star_Particle_Image.png", {1338, 343}, 5},
            {"Slide.png", {1850, 250}, 5},
            {"Star_Particle_Image.png", {1842, 384}, 5},
            {"FOOT_BALL.png", {291, 329}, 5},
            {body, {500, 318}, 8},
            {face, {500, 318}, 8},
            {eyes, {500, 318}, 8},
            {"UP_DOWN_2.png", {1480, 318}, 10},
        };
    };
    // Characters 1 and 5 share body and eyes and differ in the face; character 4 differs in all
    // three images.
    const struct {
        int character;
        std::vector<Node> nodes;  // in drawing order
    } cases[] = {
        {1, playArea("body_boy_FULL.png", "PlayGround_Boy1_normal.png", "Ground_boy_eye_1.png")},
        {5, playArea("body_boy_FULL.png", "PlayGround_Boy3_normal.png", "Ground_boy_eye_1.png")},
        {4,
         playArea("body_girl_FULL.png", "PlayGround_Girl2_normal.png", "Ground_girl_2_eye_1.png")},
    };
    for (const auto& c : cases) {
        // Set before show(), so that the new scene is built for this character.
        Which_Character = c.character;
        auto* p = show<PlayGround>();
        // From the second case on, this also checks that the outgoing playground did not clear the
        // globals after the new one had set them.
        ASSERT_EQ(Main_Layer, p->world);
        ASSERT_EQ(controller, p->zoom);
        // world, then the controller above it, then the home button's menu
        ASSERT_EQ(p->children().size(), 3u);
        EXPECT_EQ(p->children()[0], p->world);
        EXPECT_EQ(p->children()[1], p->zoom);
        EXPECT_EQ(p->children()[2], p->homeMenu);
        EXPECT_EQ(p->homeMenu->localZOrder(), 15);
        EXPECT_EQ(p->homeButton->position(), Vec2(-425, 220));

        std::vector<engine::Node*> drawn(p->world->children().begin(), p->world->children().end());
        // The sort must be stable: nodes of equal z keep their child order, and the nine nodes at
        // z 5 would otherwise come out in an arbitrary order.
        std::stable_sort(drawn.begin(), drawn.end(),
                         [](auto* a, auto* b) { return a->localZOrder() < b->localZOrder(); });
        // Fatal on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(drawn.size(), c.nodes.size()) << "character " << c.character;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i]->imageName(), c.nodes[i].image) << i;
            // the boat is under way from the first frame
            if (drawn[i] != p->boat) {
                EXPECT_EQ(drawn[i]->position(), c.nodes[i].position) << c.nodes[i].image;
            }
            EXPECT_EQ(drawn[i]->localZOrder(), c.nodes[i].z) << c.nodes[i].image;
            EXPECT_GT(drawn[i]->contentSize().width, 0) << c.nodes[i].image;
        }
        for (engine::Sprite* spot : {p->seesawSpot, p->slideSpot}) {
            EXPECT_FALSE(spot->isVisible());
            EXPECT_FLOAT_EQ(spot->scaleX(), 0.5f);
        }
        EXPECT_EQ(p->background->anchorPoint(), Vec2(0, 0));
        EXPECT_EQ(p->playState, PlayGround::kIdle);
    }
}

TEST_F(PlayGroundTest, ControllerCoversTwoWindowsBetweenScaleOneAndTwo) {
    auto* p = show<PlayGround>();
    EXZoomController* zoom = p->zoom;
    EXPECT_EQ(zoom->node, p->world);
    EXPECT_EQ(zoom->getWindowRect().size, engine::Size(1024, 768));
    // The world is twice as wide as the window, so at scale 1 its x runs from 0 to 1024 - 2048 =
    // -1024. Equal heights leave no vertical travel.
    EXPECT_EQ(zoom->getBoundingRect().size, engine::Size(2048, 768));
    EXPECT_EQ(zoom->getBoundingRect().origin, Vec2(0, 0));
    EXPECT_FLOAT_EQ(zoom->zoomOutLimit, 1.0f);
    EXPECT_FLOAT_EQ(zoom->zoomInLimit, 2.0f);
    EXPECT_TRUE(zoom->ownTouchDispatch());
}

// The controller hears every event twice: one move closes 1 - 0.6 x 0.6 of the gap.
TEST_F(PlayGroundTest, OneMoveClosesSixtyFourPercentOfTheGap) {
    auto* p = settled();
    // Starts well above the character at (500, 318), so the drag pans the world instead of picking
    // the character up.
    step(TouchPhase::Began, {600, 650});
    step(TouchPhase::Moved, {500, 650});
    // The finger moved 100 to the left. The first hearing closes 0.4 of that, giving -40 with 60
    // left; the second closes 0.4 of 60, another -24, which makes -64.
    EXPECT_NEAR(p->world->position().x, -64, 1e-3);
    EXPECT_EQ(p->world->position().y, 0);
}

// A drag cut off on the last visit (a second finger on the home button) leaves nothing behind.
TEST_F(PlayGroundTest, ANewPlaygroundPansWhateverTheLastVisitLeft) {
    auto* first = settled();
    step(TouchPhase::Began, {500, 318});
    // Check_Touch is a global and outlives the scene, so the next playground has to set it back to
    // 1 itself.
    ASSERT_EQ(Check_Touch, 2);
    tapNode(first->homeButton);
    advance(0.3);
    ASSERT_EQ(sceneName(), "Level_Selection");
    EXPECT_EQ(Main_Layer, nullptr);
    EXPECT_EQ(controller, nullptr);

    auto* p = settled();
    EXPECT_EQ(Check_Touch, 1);
    step(TouchPhase::Began, {600, 650}, 1);
    step(TouchPhase::Moved, {500, 650}, 1);
    EXPECT_LT(p->world->position().x, 0);
}

TEST_F(PlayGroundTest, AGirlRidesTheSeesawHigherUpTheStack) {
    Which_Character = 2;
    auto* p = settled();
    // Scrolled fully right, world x 1338 shows at window x 314. The character at 500 is then at
    // -524, outside the window, yet the touch still reaches it.
    p->zoom->updatePosition({-1024, 0});
    step(TouchPhase::Began, {500 - 1024, 318});
    step(TouchPhase::Moved, {1338 - 1024, 343});
    ASSERT_EQ(p->activity, PlayGround::kSeesaw);
    EXPECT_EQ(p->characterBody->imageName(), "body_girl_HALF.png");
    for (engine::Node* n : character(p)) {
        EXPECT_EQ(n->localZOrder(), 5);
        EXPECT_NEAR(n->position().y, 360, 0.5f) << "seated, one frame later";
    }
    // No frame here: the Moved step already ran one, and 119 more make the 120 frames of 2 s.
    touch(TouchPhase::Ended, 1338 - 1024, 343);
    advance(2 - 1.0 / 60);  // 2 s after the frame that seated it
    EXPECT_NEAR(p->characterFace->position().x, 1360, 0.5f);
    EXPECT_NEAR(p->characterFace->position().y, 400, 0.5f);
    EXPECT_NEAR(p->seesawParts[1]->rotation(), 20, 0.5f);
    EXPECT_NEAR(p->seesawParts[2]->rotation(), 20, 0.5f);
    EXPECT_EQ(p->seesawParts[0]->rotation(), 0);

    advance(6);
    EXPECT_EQ(p->playState, PlayGround::kIdle);
    EXPECT_EQ(p->characterBody->imageName(), "body_girl_FULL.png");
    // The ride has to end its actions as well as reset the angle, or the parts would go on tilting
    // with nobody seated.
    for (engine::Sprite* part : {p->seesawParts[1], p->seesawParts[2]}) {
        EXPECT_EQ(part->rotation(), 0);
        EXPECT_EQ(part->runningActionCount(), 0u);
    }
    for (engine::Node* n : character(p)) {
        EXPECT_EQ(n->localZOrder(), 8);
        // The character is set down at a spot of its own, not back at its starting point (500,
        // 318).
        EXPECT_EQ(n->position(), Vec2(1191, 421));
        EXPECT_EQ(n->runningActionCount(), 0u);
    }
}

// From the right the body turns to face the ball, keeps the last kick frame and turns back
// when it is free again.
TEST_F(PlayGroundTest, KickFromTheRightTurnsTheBody) {
    auto* p = settled();
    // Puts the ball at the far end of its flight, so this kick sends it back to its home at x 291.
    p->football->setPosition(1025, 329);
    // With this pan the drop point 1100 shows at window x 500, and the character at 500 - 600 =
    // -100.
    p->zoom->updatePosition({-600, 0});
    const Vec2 body = p->world->toWorldSpace(p->characterBody->position());
    step(TouchPhase::Began, body);
    step(TouchPhase::Moved, p->world->toWorldSpace({1100, 329}));
    ASSERT_EQ(p->activity, PlayGround::kFootball);
    EXPECT_TRUE(p->characterBody->isFlippedX());
    EXPECT_EQ(p->characterBody->position(), Vec2(1076, 396));
    step(TouchPhase::Ended, p->world->toWorldSpace({1100, 329}));
    // Since the Moved event 116 frames have run here, and 122 after the next advance, on either
    // side of the 120 that make 2 s.
    advance(1.9);
    EXPECT_EQ(p->characterBody->imageName(), "BOY_KICK3.png");
    EXPECT_EQ(p->playState, PlayGround::kPlaying);
    advance(0.1);
    EXPECT_EQ(p->playState, PlayGround::kIdle);
    EXPECT_FALSE(p->characterBody->isFlippedX());
    EXPECT_EQ(p->characterBody->imageName(), "body_boy_FULL.png");
    advance(1);
    EXPECT_EQ(p->football->position(), Vec2(291, 329));
}

// Between the character's release (2 s) and the landing (3 s) the ball is kicked from neither
// side.
TEST_F(PlayGroundTest, TheBallInTheAirCannotBeKicked) {
    auto* p = settled();
    step(TouchPhase::Began, {500, 318});
    step(TouchPhase::Moved, {250, 330});
    step(TouchPhase::Ended, {250, 330});
    ASSERT_EQ(p->activity, PlayGround::kFootball);
    // With the two steps after the Moved this is about 2.3 s into the kick. Each pass below takes
    // three more frames, so both end well before the landing at 3 s.
    advance(2.3);
    ASSERT_EQ(p->playState, PlayGround::kIdle);
    for (float side : {-40.0f, 40.0f}) {
        // Read again on each pass, because the ball is still moving.
        const Vec2 ball = p->football->position();
        ASSERT_GT(ball.x, 291);
        ASSERT_LT(ball.x, 1025);
        const Vec2 from = p->characterBody->position();
        step(TouchPhase::Began, from);
        step(TouchPhase::Moved, {ball.x + side, ball.y});
        // Without this overlap an idle state would prove nothing: the character might simply have
        // missed the ball.
        EXPECT_TRUE(p->characterBody->boundingBox().intersectsRect(p->football->boundingBox()));
        step(TouchPhase::Ended, {ball.x + side, ball.y});
        EXPECT_EQ(p->playState, PlayGround::kIdle) << "from the " << (side < 0 ? "left" : "right");
    }
}

TEST_F(PlayGroundTest, TheBoatSailsItsRoundForEver) {
    auto* p = show<PlayGround>();
    // The last stop repeats the first 11 s later, which is the length of one round.
    const struct {
        double at;
        Vec2 position;
        bool flipped;
    } stops[] = {
        {3.5, {393, 117}, true},   {5.5, {556, 111}, false}, {8.0, {378, 182}, true},
        {11.0, {518, 153}, false}, {14.5, {393, 117}, true},
    };
    double now = 0;
    for (const auto& s : stops) {
        // Stops one frame short so that the next frame lands on s.at: for 3.5 s, 209 frames and
        // then the 210th. The boat turns a frame after it arrives, hence the extra frame before
        // the flip check, which is added to now.
        advance(s.at - now - 1.0 / 60);
        now = s.at;
        frames(1);
        EXPECT_NEAR(p->boat->position().x, s.position.x, 0.5f) << s.at;
        EXPECT_NEAR(p->boat->position().y, s.position.y, 0.5f) << s.at;
        frames(1);
        EXPECT_EQ(p->boat->isFlippedX(), s.flipped) << s.at;
        now += 1.0 / 60;
    }
}

}  // namespace
