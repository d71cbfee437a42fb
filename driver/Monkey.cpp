#include "driver/Monkey.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iomanip>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "app/Navigation.h"
#include "driver/CrashGuard.h"
#include "driver/EventLog.h"
#include "driver/MemoryUse.h"
#include "driver/MonkeyExplorer.h"
#include "driver/NodeDump.h"
#include "driver/NodeQuery.h"
#include "driver/Session.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace driver {
namespace {

// After a press still being learnt (or a known way out), frames run until another screen is
// up or this many have passed: the menus leave after their button's animation, within 2 s.
constexpr int kFramesAwaitingChange = 150;
// Otherwise a few frames, enough for a page to turn before the next press.
constexpr int kFramesAfterPress = 15;

std::function<void(Session&)>& startHook() {
    static std::function<void(Session&)> hook;
    return hook;
}

double residentMemoryMb() { return double(residentBytes()) / (1024.0 * 1024.0); }

class Monkey {
  public:
    Monkey(Session& session, uint32_t seed, const MonkeyReport& report)
        : session_(session), rng_(seed), explorer_(rng_), report_(report) {}

    // The next random event, planned first so its description is noted before it runs.
    std::function<void()> plan(std::string& what) {
        Session& s = session_;
        learnFromLastTap();
        lastTap_ = {};
        int roll = between(1, 100);
        if (roll <= 30) {
            engine::Vec2 p = nodeOrPoint(coin());
            what = describe("tap %.0f %.0f", p.x, p.y);
            // a tap that hits something the explorer knows teaches it where that leads
            if (auto key = explorer_.keyAt(p)) lastTap_ = {runningScreenClass(), *key};
            return [this, &s, p] {
                s.tap(p);
                learnFromLastTap();
            };
        }
        if (roll <= 42) {
            engine::Vec2 a = nodeOrPoint(coin()), b = randomPoint();
            int steps = between(1, 20);
            what = describe("drag %.0f %.0f %.0f %.0f %d", a.x, a.y, b.x, b.y, steps);
            return [&s, a, b, steps] { s.drag(a, b, steps); };
        }
        if (roll <= 50) return pinch(what, roll <= 45);
        if (roll <= 72) {
            // mostly short waits; now and then one long enough for a timed move (the bus ride)
            double seconds = between(1, 12) == 1 ? uniform(3, 12) : uniform(0.05, 1.5);
            what = describe("wait %.2f", seconds);
            return [&s, seconds] { s.wait(seconds); };
        }
        if (roll <= 76) {
            what = "key back";
            return [&s] {
                s.keyBack();
                s.frame();
            };
        }
        if (roll <= 78) {
            int frames = between(1, 30);
            what = describe("background, %d frames, foreground", frames);
            return [&s, frames] {
                s.background();
                s.frames(frames);
                s.foreground();
                s.frame();
            };
        }
        if (roll <= 92) return press(what);
        int n = between(1, 10);
        what = describe("frames %d", n);
        return [&s, n] { s.frames(n); };
    }

  private:
    template <class... Values>
    static std::string describe(const char* format, Values... values) {
        char text[160];
        std::snprintf(text, sizeof text, format, values...);
        return text;
    }
    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng_); }
    bool coin() { return between(0, 1) == 1; }

    engine::Vec2 randomPoint() {
        auto win = windowRect();
        return {float(uniform(0, win.size.width)), float(uniform(0, win.size.height))};
    }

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

    // Four random points, or two fingers moving apart or together about one centre (zooming).
    std::function<void()> pinch(std::string& what, bool anywhere) {
        engine::Vec2 a0, b0, a1, b1;
        if (anywhere) {
            a0 = randomPoint(), b0 = randomPoint(), a1 = randomPoint(), b1 = randomPoint();
        } else {
            engine::Vec2 c = nodeOrPoint(coin());
            double angle = uniform(0, M_PI), from = uniform(15, 200), to = uniform(15, 350);
            float dx = float(std::cos(angle)), dy = float(std::sin(angle));
            auto at = [&](double r, float sign) {
                return engine::Vec2{c.x + sign * float(r) * dx, c.y + sign * float(r) * dy};
            };
            a0 = at(from, 1), b0 = at(from, -1), a1 = at(to, 1), b1 = at(to, -1);
        }
        int steps = between(2, 15);
        what = describe("pinch %.0f %.0f %.0f %.0f -> %.0f %.0f %.0f %.0f %d", a0.x, a0.y, b0.x,
                        b0.y, a1.x, a1.y, b1.x, b1.y, steps);
        Session& s = session_;
        return [&s, a0, b0, a1, b1, steps] { s.pinch(a0, b0, a1, b1, steps); };
    }

    // Something in reach that may lead to another screen (see MonkeyExplorer.h).
    std::function<void()> press(std::string& what) {
        const std::string screen = runningScreenClass();
        auto chosen = explorer_.choose(screen, eventsOn());
        Session& s = session_;
        if (!chosen) {
            what = "nothing to press here; 1 frame";
            return [&s] { s.frame(); };
        }
        what = describe("press %s at %.0f %.0f%s", chosen->key.c_str(), chosen->point.x,
                        chosen->point.y, chosen->repeats > 1 ? " (several times)" : "");
        return [this, &s, p = *chosen] {
            // a change asked for by the event before takes effect in this frame; a press is
            // judged only on a screen that stays put without it
            s.frame();
            if (runningScreenClass() != p.screen || engine::Director::instance().inTransition())
                return;
            for (int i = 0; i < p.repeats; ++i) {
                if (!pressOnce(p)) return;
                if (!p.seek.empty() && explorer_.inReach().count(p.seek)) break;
            }
            if (p.thenChooseAgain)
                if (auto next = explorer_.choose(p.screen, eventsOn()))
                    for (int i = 0; i < next->repeats; ++i)
                        if (!pressOnce(*next)) return;
        };
    }

    // How many events a screen has had so far.
    std::function<long(const std::string&)> eventsOn() {
        return [this](const std::string& name) {
            auto it = report_.perScreen.find(name);
            return it == report_.perScreen.end() ? 0L : it->second.events;
        };
    }

    // Another screen after a random tap on a known thing (at once, or by the next event).
    void learnFromLastTap() {
        if (lastTap_.screen.empty()) return;
        const std::string now = runningScreenClass();
        if (now != lastTap_.screen) {
            explorer_.ledTo(lastTap_.screen, lastTap_.key, now);
            lastTap_ = {};
        }
    }

    // One press and its effect, learnt; false when another screen is up after it.
    bool pressOnce(const Press& p) {
        const std::set<std::string> before = explorer_.inReach();
        session_.tap(p.point);
        if (p.awaitChange)
            for (int i = 0; i < kFramesAwaitingChange && runningScreenClass() == p.screen; ++i)
                session_.frame();
        else
            session_.frames(kFramesAfterPress);
        const std::string after = runningScreenClass();
        explorer_.pressed(p, before, after);
        return after == p.screen;
    }

  public:
    const ScreenExplorer& explorer() const { return explorer_; }

  private:
    Session& session_;
    std::mt19937 rng_;
    ScreenExplorer explorer_;
    const MonkeyReport& report_;
    struct {
        std::string screen, key;
    } lastTap_;
};

// Watches the frame in progress from a thread of its own; one running over the limit is a
// hang: the report goes out with async-signal-safe writes and the run ends with status 3.
class Watchdog {
  public:
    Watchdog(uint32_t seed, double hangSeconds)
        : seed_(seed),
          hangMs_(int64_t(hangSeconds * 1000)),
          thread_([this](std::stop_token stop) { watch(stop); }) {}

    void frameBegins() { started_.store(now(), std::memory_order_relaxed); }
    void frameEnds() { started_.store(0, std::memory_order_relaxed); }

  private:
    static int64_t now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void watch(std::stop_token stop) {
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            int64_t started = started_.load(std::memory_order_relaxed);
            if (started && now() - started > hangMs_)
                crash::reportHang(seed_, long(std::lround(hangMs_ / 1000.0)));
        }
    }
    uint32_t seed_;
    int64_t hangMs_;
    std::atomic<int64_t> started_{0};
    std::jthread thread_;
};

void printSummary(const MonkeyReport& report, std::ostream& out) {
    out << "monkey: " << report.events << " events, " << report.screens.size() << " screens, "
        << report.faults << " faults\n";
    for (const auto& [screen, tally] : report.perScreen)
        out << "monkey screen " << screen << ": " << tally.events << " events, " << tally.faults
            << " faults, first at event " << tally.firstEvent << "\n";
    for (const auto& [screen, ways] : report.ways) {
        out << "monkey ways from " << screen << ":";
        for (const auto& [pressed, to] : ways) out << " " << pressed << " -> " << to << ";";
        out << "\n";
    }
    for (const app::ScreenEntry& entry : app::screens()) {
        if (report.perScreen.count(entry.name)) continue;
        out << "monkey screen " << entry.name << ": "
            << (report.screens.count(entry.name) ? "reached, no events began on it"
                                                 : "never reached")
            << "\n";
    }
    char memory[120];
    std::snprintf(memory, sizeof memory,
                  "monkey memory: at most %.1f MB in the first half, %.1f MB in the second\n",
                  report.firstHalfMemoryMb, report.secondHalfMemoryMb);
    out << memory;
}

}  // namespace

void setMonkeyStartHook(std::function<void(Session&)> hook) { startHook() = std::move(hook); }

MonkeyReport runMonkey(Session& session, EventLog& log, uint32_t seed, long count,
                       std::ostream& out, std::ostream& err, const MonkeyLimits& limits) {
    MonkeyReport report;
    // The screens run before the monkey began count as reached: the splash always shows first.
    report.screens = log.screensRun();
    Monkey monkey(session, seed, report);
    std::string fault;
    auto noteFault = [&](std::string what) {
        if (!fault.empty()) return;
        fault = std::move(what);
        report.faultScreen = runningScreenClass();
    };
    // A frame that never ends cannot be judged after it: a watchdog ends the run instead.
    Watchdog watchdog(seed, limits.hangSeconds);
    // Checked after every frame: a slow frame, or a scene that is no known screen.
    session.setFrameObservers(
        [&] { watchdog.frameBegins(); },
        [&] {
            watchdog.frameEnds();
            ++report.frames;
            if (!fault.empty()) return;
            std::string screen = runningScreenClass();
            if (!screen.empty()) report.screens.insert(screen);
            if (session.lastFrameSeconds() > limits.slowFrameSeconds)
                noteFault("a frame took " + std::to_string(session.lastFrameSeconds()) + " s");
            else if (screen.empty() || !app::findScreen(screen))
                noteFault("the running scene is no known screen (" +
                          (screen.empty() ? std::string("none") : screen) + ")");
        });
    if (startHook()) startHook()(session);
    const long sampleEvery = std::max(1L, count / 20);
    // A log that cannot be written stops the monkey too; the driver names it.
    for (long i = 1; i <= count && fault.empty() && !log.failed(); ++i) {
        std::string what;
        report.events = i;
        const std::string screen = runningScreenClass();
        ScreenTally& tally = report.perScreen[screen.empty() ? "(none)" : screen];
        if (!tally.events++) tally.firstEvent = i;
        try {
            auto event = monkey.plan(what);
            crash::note(i, (what + " on " + screen).c_str());
            event();
        } catch (const std::exception& e) {
            noteFault(std::string("exception: ") + e.what());
        } catch (...) {
            noteFault("exception of unknown type");
        }
        if (i % sampleEvery == 0 || i == count) {
            double& peak = i <= count / 2 ? report.firstHalfMemoryMb : report.secondHalfMemoryMb;
            peak = std::max(peak, residentMemoryMb());
        }
        if (limits.progressEvery > 0 && i % limits.progressEvery == 0)
            err << "monkey: " << i << " of " << count << " events, " << report.screens.size()
                << " screens, " << (fault.empty() ? 0 : 1) << " faults, "
                << long(std::lround(residentMemoryMb())) << " MB, " << std::fixed
                << std::setprecision(1) << double(liveBytes()) / (1024.0 * 1024.0) << " MB live"
                << std::defaultfloat << std::endl;
    }
    session.setFrameObservers({}, {});
    report.ways = monkey.explorer().waysOut();
    if (!fault.empty()) {
        report.faults = 1;
        report.fault = fault;
        ++report.perScreen[report.faultScreen.empty() ? "(none)" : report.faultScreen].faults;
        err << "monkey fault at event " << report.events << " (seed " << seed << ") on "
            << (report.faultScreen.empty() ? "no screen" : report.faultScreen) << ": " << fault
            << "\n";
        crash::printRecent();
    }
    nlohmann::json perScreen = nlohmann::json::object();
    for (const auto& [screen, tally] : report.perScreen)
        perScreen[screen] = {{"events", tally.events}, {"faults", tally.faults}};
    log.record("monkey", {{"events", report.events},
                          {"screens", report.screens.size()},
                          {"faults", report.faults},
                          {"per_screen", perScreen}});
    printSummary(report, out);
    return report;
}

}  // namespace driver
