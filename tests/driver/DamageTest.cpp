// Drawing only what changed gives the pixels of a full redraw: every frame of the tour and of a
// seeded drawn monkey run is drawn whole a second time and compared.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "driver/EventLog.h"
#include "driver/Monkey.h"
#include "driver/NodeDump.h"
#include "driver/Session.h"
#include "driver/Tour.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/SecondDrawer.h"
#include "engine/scene/RenderTexture.h"
#include "levels/school/ClassView.h"
#include "levels/school/DrawingBoard.h"

namespace {

class DamageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setMinimumLogLevel(engine::LogLevel::Error);
        engine::Compositor::checkAgainstFullRedraw(true);
    }
    void TearDown() override { engine::Compositor::checkAgainstFullRedraw(false); }
};

TEST_F(DamageTest, TourFramesAreFullRedraws) {
    const auto out = std::filesystem::temp_directory_path() /
                     ("mapleday_damage_tour_" + std::to_string(::getpid()));
    std::ostringstream progress;
    const driver::TourResult result =
        driver::runTourWith({out.string(), MAPLEDAY_ASSETS_DIR, 2}, progress);
    std::filesystem::remove_all(out);
    ASSERT_EQ(result.error, "");
    ASSERT_GT(result.shots.size(), 3u);
    const auto check = engine::Compositor::damageCheck();
    EXPECT_GT(check.frames, 300);
    EXPECT_EQ(check.mismatches, 0) << check.first;
}

// A drawn monkey run of `events` at a surface of `size`; its faults' report in `err`.
driver::MonkeyReport drawnMonkey(uint32_t seed, long events, engine::Size size, std::string& err) {
    driver::SessionSetup setup;
    setup.assets = MAPLEDAY_ASSETS_DIR;
    setup.render = true;
    setup.size = size;
    driver::EventLog log;
    driver::Session session(setup);
    if (!session.started()) {
        err = "the game did not start";
        driver::MonkeyReport none;
        none.faults = 1;
        return none;
    }
    std::ostringstream out, errors;
    // Pixels are the question here, not time: every frame is drawn twice, and under the
    // sanitizers a frame may take seconds.
    driver::MonkeyLimits limits;
    limits.slowFrameSeconds = 120;
    limits.hangSeconds = 300;
    const driver::MonkeyReport report =
        driver::runMonkey(session, log, seed, events, out, errors, limits);
    err = errors.str();
    return report;
}

TEST_F(DamageTest, DrawnMonkeyFramesAreFullRedraws) {
    std::string err;
    // not the design size: every draw is scaled, unevenly
    const driver::MonkeyReport report = drawnMonkey(11, 300, {900, 500}, err);
    EXPECT_EQ(report.faults, 0) << err;
    EXPECT_GT(report.screens.size(), 2u);
    const auto check = engine::Compositor::damageCheck();
    EXPECT_GT(check.frames, 300);
    EXPECT_EQ(check.mismatches, 0) << check.first;
}

// Strokes on the classroom's drawing board redraw only what the stamps touched: every frame
// while the finger draws, erases and the board is cleared is still a full redraw's pixels.
TEST_F(DamageTest, FramesWhileDrawingAreFullRedraws) {
    driver::SessionSetup setup;
    setup.assets = MAPLEDAY_ASSETS_DIR;
    setup.render = true;
    setup.size = {900, 500};  // not the design size: the canvas is shown scaled, unevenly
    driver::Session session(setup);
    ASSERT_TRUE(session.started());
    session.wait(1);
    engine::Director::instance().replaceScene(ClassView::createScene());
    session.wait(1.5);
    ASSERT_EQ(driver::runningScreenClass(), "ClassView");
    auto* hub =
        dynamic_cast<ClassView*>(engine::Director::instance().runningScene()->screenLayer());
    DrawingBoard* board = hub ? hub->board<DrawingBoard>() : nullptr;
    ASSERT_TRUE(board);
    const uint64_t canvasBefore = board->drawingCanvas->texture()->version();
    const long before = engine::Compositor::damageCheck().frames;
    const auto stroke = [&](float y) {
        session.touch(engine::TouchPhase::Began, 0, {200, y});
        for (int i = 0; i < 30; ++i) {
            session.touch(engine::TouchPhase::Moved, 0, {200.f + 18 * i, y + 3 * (i % 7)});
            session.frame();
        }
        session.touch(engine::TouchPhase::Ended, 0, {740, y});
        session.frame();
    };
    stroke(300);
    const engine::Vec2 eraser = board->eraserButton->position();  // a tap picks the eraser
    session.touch(engine::TouchPhase::Began, 0, eraser);
    session.touch(engine::TouchPhase::Ended, 0, eraser);
    session.frame();
    ASSERT_EQ(board->brush->blendFunc(), engine::BlendFunc::eraser());
    stroke(305);
    board->clearTexture();
    session.frames(2);
    const auto check = engine::Compositor::damageCheck();
    EXPECT_GT(board->drawingCanvas->texture()->version(), canvasBefore + 60);  // it drew
    EXPECT_GE(check.frames - before, 60);
    EXPECT_EQ(check.mismatches, 0) << check.first;
}

// Frames that draw much are drawn by two threads where a second core is there: drawn so for
// every frame, a drawn monkey run gives the pixels of one thread drawing each frame whole.
TEST(TwoThreads, DrawTheSamePixelsAsOne) {
    if (!engine::SecondDrawer::get()) GTEST_SKIP() << "one core: frames are drawn by one thread";
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    engine::Compositor::setTwoThreadsFrom(0);
    engine::Compositor::checkAgainstFullRedraw(true);
    std::string err;
    // small (ThreadSanitizer watches every pixel), and not the design size: draws are scaled
    const driver::MonkeyReport report = drawnMonkey(5, 80, {256, 160}, err);
    const auto check = engine::Compositor::damageCheck();
    engine::Compositor::checkAgainstFullRedraw(false);
    engine::Compositor::setTwoThreadsFrom(engine::Compositor::kTwoThreadsFrom);
    EXPECT_EQ(report.faults, 0) << err;
    EXPECT_GT(check.frames, 50);
    EXPECT_EQ(check.mismatches, 0) << check.first;
}

}  // namespace
