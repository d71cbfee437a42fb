#include "driver/Monkey.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "app/Navigation.h"
#include "driver/CrashGuard.h"
#include "driver/EventLog.h"
#include "driver/NodeDump.h"
#include "driver/NodeQuery.h"
#include "driver/Session.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace driver {
namespace {

constexpr double kSlowFrame = 1.0;  // seconds of wall time; a slower frame is a fault

// The ways out of a screen: the home button of levels and books, the carousel's home sprite,
// the classroom board's back button.
struct ExitButton {
    int tag;            // -1: any
    const char* image;  // null: any
};
const ExitButton kExits[] = {
    {5000, nullptr},
    {-1, "CS_Btn_Home.png"},
    {-1, "WV_Button_PrevView.png"},
};

class Monkey {
  public:
    Monkey(Session& session, uint32_t seed) : session_(session), rng_(seed) {}

    engine::Vec2 randomPoint() {
        auto win = windowRect();
        return {float(uniform(0, win.size.width)), float(uniform(0, win.size.height))};
    }
    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng_); }
    bool coin() { return between(0, 1) == 1; }

    // The centre of a random node a finger can reach, or a random point when there is none.
    engine::Vec2 nodeOrPoint(bool onNode) {
        if (onNode) {
            std::vector<engine::Node*> nodes;
            forEachInDrawingOrder(runningRoot(), [&](engine::Node* n) {
                if (!dynamic_cast<engine::Scene*>(n) && reachable(n)) nodes.push_back(n);
            });
            if (!nodes.empty()) return windowBox(nodes[between(0, int(nodes.size()) - 1)]).center();
        }
        return randomPoint();
    }

    std::optional<engine::Vec2> exitButton() {
        std::optional<engine::Vec2> found;
        forEachInDrawingOrder(runningRoot(), [&](engine::Node* n) {
            if (found || !reachable(n)) return;
            for (const ExitButton& e : kExits) {
                bool tagFits = e.tag < 0 || (n->tag() == e.tag &&
                                             dynamic_cast<engine::ImageButton*>(n) != nullptr);
                bool imageFits = !e.image || n->imageName() == e.image;
                if (tagFits && imageFits) found = windowBox(n).center();
            }
        });
        return found;
    }

    // The next random event, planned first so its description is noted before it runs.
    std::function<void()> plan(std::string& what) {
        char text[128];
        auto describe = [&](const char* format, auto... values) {
            std::snprintf(text, sizeof text, format, values...);
            what = text;
        };
        Session& s = session_;
        int roll = between(1, 100);
        if (roll <= 35) {
            engine::Vec2 p = nodeOrPoint(coin());
            describe("tap %.0f %.0f", p.x, p.y);
            return [&s, p] { s.tap(p); };
        }
        if (roll <= 50) {
            engine::Vec2 a = nodeOrPoint(coin()), b = randomPoint();
            int steps = between(1, 20);
            describe("drag %.0f %.0f %.0f %.0f %d", a.x, a.y, b.x, b.y, steps);
            return [&s, a, b, steps] { s.drag(a, b, steps); };
        }
        if (roll <= 55) {
            engine::Vec2 a = randomPoint(), b = randomPoint(), c = randomPoint(), d = randomPoint();
            int steps = between(2, 15);
            describe("pinch %.0f %.0f %.0f %.0f -> %.0f %.0f %.0f %.0f %d", a.x, a.y, b.x, b.y, c.x,
                     c.y, d.x, d.y, steps);
            return [&s, a, b, c, d, steps] { s.pinch(a, b, c, d, steps); };
        }
        if (roll <= 80) {
            // mostly short waits; now and then one long enough for a timed move (the bus ride)
            double seconds = between(1, 12) == 1 ? uniform(3, 12) : uniform(0.05, 1.5);
            describe("wait %.2f", seconds);
            return [&s, seconds] { s.wait(seconds); };
        }
        if (roll <= 85) {
            describe("key back");
            return [&s] {
                s.keyBack();
                s.frame();
            };
        }
        if (roll <= 87) {
            int frames = between(1, 30);
            describe("background, %d frames, foreground", frames);
            return [&s, frames] {
                s.background();
                s.frames(frames);
                s.foreground();
                s.frame();
            };
        }
        if (roll <= 93) {
            if (auto exit = exitButton()) {
                describe("home/back button at %.0f %.0f", exit->x, exit->y);
                return [&s, p = *exit] { s.tap(p); };
            }
            describe("no way out here; 1 frame");
            return [&s] { s.frame(); };
        }
        int n = between(1, 10);
        describe("frames %d", n);
        return [&s, n] { s.frames(n); };
    }

  private:
    Session& session_;
    std::mt19937 rng_;
};

// Watches the frame in progress from a thread of its own; one running over the limit is a
// hang: the report goes out with async-signal-safe writes and the run ends with status 3.
class Watchdog {
  public:
    explicit Watchdog(uint32_t seed)
        : seed_(seed), thread_([this](std::stop_token stop) { watch(stop); }) {}

    void frameBegins() { started_.store(now(), std::memory_order_relaxed); }
    void frameEnds() { started_.store(0, std::memory_order_relaxed); }

  private:
    static int64_t now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void watch(std::stop_token stop) {
        // hung frames are told apart from slow ones by a wide margin
        constexpr int64_t kHangMs = int64_t(kSlowFrame * 1000) * 10;
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            int64_t started = started_.load(std::memory_order_relaxed);
            if (started && now() - started > kHangMs) crash::reportHang(seed_);
        }
    }
    uint32_t seed_;
    std::atomic<int64_t> started_{0};
    std::jthread thread_;
};

}  // namespace

MonkeyReport runMonkey(Session& session, EventLog& log, uint32_t seed, long count,
                       std::ostream& out, std::ostream& err) {
    MonkeyReport report;
    Monkey monkey(session, seed);
    std::string fault;
    // A frame that never ends cannot be judged after it: a watchdog ends the run instead.
    Watchdog watchdog(seed);
    // Checked after every frame: a slow frame, or a scene that is no known screen.
    session.setFrameObservers([&] { watchdog.frameBegins(); },
                              [&] {
                                  watchdog.frameEnds();
                                  if (!fault.empty()) return;
                                  std::string screen = runningScreenClass();
                                  if (!screen.empty()) report.screens.insert(screen);
                                  if (session.lastFrameSeconds() > kSlowFrame)
                                      fault = "a frame took " +
                                              std::to_string(session.lastFrameSeconds()) + " s";
                                  else if (screen.empty() || !app::findScreen(screen))
                                      fault = "the running scene is no known screen (" +
                                              (screen.empty() ? std::string("none") : screen) + ")";
                              });
    for (long i = 1; i <= count && fault.empty(); ++i) {
        std::string what;
        report.events = i;
        try {
            auto event = monkey.plan(what);
            crash::note(i, (what + " on " + runningScreenClass()).c_str());
            event();
        } catch (const std::exception& e) {
            fault = std::string("exception: ") + e.what();
        } catch (...) {
            fault = "exception of unknown type";
        }
    }
    session.setFrameObservers({}, {});
    if (!fault.empty()) {
        report.faults = 1;
        report.fault = fault;
        err << "monkey fault at event " << report.events << " (seed " << seed << "): " << fault
            << "\n";
        crash::printRecent();
    }
    log.record(
        "monkey",
        {{"events", report.events}, {"screens", report.screens.size()}, {"faults", report.faults}});
    out << "monkey: " << report.events << " events, " << report.screens.size() << " screens, "
        << report.faults << " faults\n";
    return report;
}

}  // namespace driver
