// The classroom's drawing board: stamping rotated 16 x 16 brush stamps into the full-window
// canvas (beside a plain pixman composite of the same stamps, unrotated, in the same run), and
// drawn frames while a child draws on the number board.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <vector>

#include "BenchSupport.h"
#include "driver/NodeDump.h"
#include "driver/Options.h"
#include "driver/Session.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/Texture.h"
#include "levels/school/ClassView.h"
#include "levels/school/DrawingBoard.h"
#include "screens/Screens.h"

namespace {

// Times engine stamping and a raw pixman composite in alternation, so that their ratio holds on
// whatever machine runs it. One benchmark draws sprites into a render texture and another drives a
// live board's stroke code; both take their brush from the same generated pixels, run the same
// yardstick and hand their summed seconds to one reporting helper. The third has no yardstick: it
// feeds touch moves to a running session and reports frames per second. The session benchmarks
// check that their screen is up and no asset was missed before they time anything.
constexpr int kW = 1024, kH = 768, kStamp = 16, kStampsPerRound = 1000;

// A round, soft-edged brush tip.
std::vector<uint32_t> brushPixels() {
    // Zero-filled and row-major, one 32-bit pixel per element.
    std::vector<uint32_t> px(kStamp * kStamp);
    for (int y = 0; y < kStamp; ++y)
        for (int x = 0; x < kStamp; ++x) {
            // The centre lies between pixels 7 and 8, which keeps the tip symmetric; r is the
            // squared distance, so no root is needed.
            const float dx = x - 7.5f, dy = y - 7.5f, r = dx * dx + dy * dy;
            // The limits are radii 7 and 8 squared. Pixel (1, 7) gives 42.5 and is opaque, (0, 7)
            // gives 56.5 and is half covered, and corner (0, 0) gives 112.5 and stays clear.
            const uint32_t a = r < 49 ? 255 : r < 64 ? 128 : 0;
            px[size_t(y) * kStamp + size_t(x)] = a << 24 | a << 16;  // premultiplied red
        }
    return px;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The same stamps through pixman alone, the yardstick: no transform, no sprite.
class PlainStamps {
  public:
    // The images borrow the vectors' memory instead of copying it, so the vectors must be
    // declared, and thus built, first and never resized. The last argument is the row stride in
    // bytes.
    PlainStamps()
        : canvas_(size_t(kW) * kH, 0xFF000000),
          tip_(brushPixels()),
          target_(pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, canvas_.data(), kW * 4)),
          source_(
              pixman_image_create_bits(PIXMAN_a8r8g8b8, kStamp, kStamp, tip_.data(), kStamp * 4)) {}
    // Runs before the members are destroyed, so the images are released while their pixels still
    // exist.
    ~PlainStamps() {
        pixman_image_unref(source_);
        pixman_image_unref(target_);
    }
    void stamp(int x, int y) {
        pixman_image_composite32(PIXMAN_OP_OVER, source_, nullptr, target_, 0, 0, 0, 0, x, y,
                                 kStamp, kStamp);
    }

  private:
    std::vector<uint32_t> canvas_, tip_;
    pixman_image_t* target_;
    pixman_image_t* source_;
};

// The counters every stamping row reports.
void reportStamps(benchmark::State& state, long stamps, double ourSeconds, double pixmanSeconds) {
    state.counters["stamps/s"] = double(stamps) / ourSeconds;
    state.counters["pixman/s"] = double(stamps) / pixmanSeconds;
    // A ratio of times for equal stamp counts: 2 means the engine took twice as long as pixman.
    state.counters["vs_pixman"] = ourSeconds / pixmanSeconds;
    state.SetItemsProcessed(stamps);
}

void StampsIntoCanvas(benchmark::State& state) {
    auto& director = engine::Director::instance();
    director.reset();
    engine::RefPtr<engine::RenderTexture> canvas(engine::RenderTexture::create(kW, kH));
    engine::RefPtr<engine::Texture> tip(engine::Texture::create(kStamp, kStamp, brushPixels()));
    if (!canvas || tip->empty()) {
        state.SkipWithError("no canvas or brush");
        return;
    }
    canvas->clear({0, 0, 0, 1});
    PlainStamps plain;
    // A fixed seed gives every run the same sequence of angles.
    engine::seedRandom(5);
    double engineSeconds = 0, pixmanSeconds = 0;
    long stamps = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        canvas->begin();
        for (int i = 0; i < kStampsPerRound; ++i) {
            // Creating the sprite is inside the timed span, so the engine's figure covers setup as
            // well as drawing.
            engine::RefPtr<engine::Sprite> stamp(engine::Sprite::createWithTexture(tip.get()));
            // The steps wrap to x 100 to 899 and y 100 to 659, which keeps stamps clear of the
            // canvas edges; at i = 115, x is 105.3. The 0.3 keeps x off whole pixels.
            stamp->setPosition(float(100 + (i * 7) % 800) + 0.3f, float(100 + (i * 13) % 560));
            stamp->setRotation(float(engine::random32() % 360));
            canvas->drawInto(stamp.get());
        }
        // Ended before the clock is read, so work left until then is counted too.
        canvas->end();
        engineSeconds += seconds(begin);
        begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kStampsPerRound; ++i)
            plain.stamp(100 + (i * 7) % 800, 100 + (i * 13) % 560);
        pixmanSeconds += seconds(begin);
        stamps += kStampsPerRound;
    }
    reportStamps(state, stamps, engineSeconds, pixmanSeconds);
}
BENCHMARK(StampsIntoCanvas)->Unit(benchmark::kMillisecond);

// The same stamps as the board prints them: `drawStroke` along 1000-point strokes, the brush
// made the 16 x 16 tip at scale 1, beside the plain pixman composite in the same run.
void BoardStrokesIntoCanvas(benchmark::State& state) {
    bench::MissingAssets missing;
    driver::SessionSetup setup;
    setup.assets = bench::assetDir();
    setup.render = false;
    driver::Session session(setup);
    session.wait(1);
    engine::Director::instance().replaceScene(ClassView::createScene());
    session.frames(2);
    // A different screen layer makes the cast null, which the check below reports as a missing
    // board.
    auto* hub =
        dynamic_cast<ClassView*>(engine::Director::instance().runningScene()->screenLayer());
    DrawingBoard* board = hub ? hub->board<DrawingBoard>() : nullptr;
    engine::RefPtr<engine::Texture> tip(engine::Texture::create(kStamp, kStamp, brushPixels()));
    if (!board || tip->empty()) return bench::fail(state, "no drawing board");
    if (!missing.files().empty()) return bench::fail(state, "missing " + *missing.files().begin());
    board->brush->setTexture(tip.get());
    board->brush->setScale(1);
    PlainStamps plain;
    double boardSeconds = 0, pixmanSeconds = 0;
    long stamps = 0;
    int row = 0;
    for (auto _ : state) {
        // Moves each stroke to another row: 100, 137, 174 and so on, wrapping at row 16 to 132.
        const float y = float(100 + (row++ * 37) % 560);
        auto begin = std::chrono::steady_clock::now();
        // The stroke's length, the loop bound and the count added below must agree on 1000, or the
        // ratio compares unequal work.
        board->drawStroke({12, y}, {1012.5f, y});  // 1000 stamps
        boardSeconds += seconds(begin);
        begin = std::chrono::steady_clock::now();
        // The last three stamps, at x 1009 to 1011, reach past the 1024-pixel width; pixman clips
        // them to the canvas.
        for (int i = 0; i < 1000; ++i) plain.stamp(12 + i, int(y));
        pixmanSeconds += seconds(begin);
        stamps += 1000;
    }
    reportStamps(state, stamps, boardSeconds, pixmanSeconds);
}
BENCHMARK(BoardStrokesIntoCanvas)->Unit(benchmark::kMillisecond);

// The number board with the finger moving back and forth, 12 points a frame, drawn each frame.
void DrawnFramesWhileDrawing(benchmark::State& state) {
    bench::MissingAssets missing;
    driver::SessionSetup setup;
    setup.assets = bench::assetDir();
    driver::Session session(setup);
    session.wait(1);
    engine::Director::instance().replaceScene(ClassView::createScene());
    session.wait(1.5);
    if (driver::runningScreenClass() != "ClassView")
        return bench::fail(state, "no classroom board");
    if (!missing.files().empty()) return bench::fail(state, "missing " + *missing.files().begin());
    // The moves and the final release use the same touch id, 0, so they continue this one gesture.
    session.touch(engine::TouchPhase::Began, 0, {200, 300});
    float x = 200, step = 12;
    for (auto _ : state) {
        x += step;
        // Turns round after overshooting: x reaches 812, then goes back to 800, and at the other
        // end 188, then 200. One step always brings it back in range, so it cannot stick at an
        // edge.
        if (x > 800 || x < 200) step = -step;
        session.touch(engine::TouchPhase::Moved, 0, {x, 300});
        session.frame();
    }
    session.touch(engine::TouchPhase::Ended, 0, {x, 300});
    // One iteration is one frame; kIsRate divides the count by the elapsed time.
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DrawnFramesWhileDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

// The log level and the screens are set up once, ahead of the benchmarks, so neither cost enters a
// timed loop.
int main(int argc, char** argv) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    screens::install();
    return bench::runAll(argc, argv);
}
