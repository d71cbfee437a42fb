// Memory of every registered screen at 1024 x 768, in one run on the pack the build writes.
// Each screen is shown in turn as the game moves between screens (the scene replaced); once it
// has settled, its resident set is held against what it needs: the pictures it holds (its
// nodes' textures and the texture cache's) plus the surfaces it is drawn into. Then a
// logic-only and a drawn monkey, each in a process of its own that starts as small as this one
// did, go over every screen and their peak resident set is taken.
// Goals: on every screen, resident set <= 1.5 x (pictures + surfaces) + the resident set at the
// first frame; each monkey's peak <= 1.25 x the heaviest screen's resident set. A screen that
// misses a picture, or a monkey that does not reach every screen, fails the run.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/Navigation.h"
#include "driver/EventLog.h"
#include "driver/MemoryUse.h"
#include "driver/Monkey.h"
#include "driver/NodeDump.h"
#include "driver/Session.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/texture/Texture.h"
#include "screens/Screens.h"

namespace {

constexpr double kMB = 1024.0 * 1024.0;
constexpr double kScreenGoal = 1.5, kMonkeyGoal = 1.25;
constexpr long kMonkeyEvents = 20000;

struct ScreenFigure {
    std::string name;
    double rss = 0, pictures = 0, surfaces = 0;  // bytes
    double ratio() const;
};
struct MonkeyFigure {
    std::string name;
    double peak = 0;  // bytes
};

double firstFrameRss = 0;
std::vector<ScreenFigure> screens;
std::vector<MonkeyFigure> monkeys;
std::unique_ptr<driver::Session> session;

double ScreenFigure::ratio() const { return (rss - firstFrameRss) / (pictures + surfaces); }

void collectPictures(const engine::Node* node, std::set<const engine::Texture*>& found) {
    if (const engine::Texture* t = node->picture()) found.insert(t);
    for (const engine::Node* child : node->children()) collectPictures(child, found);
}

// Bytes of the pictures the running screen holds: its nodes' and the texture cache's, each once.
double pictureBytes() {
    std::set<const engine::Texture*> found;
    engine::Director& director = engine::Director::instance();
    if (engine::Scene* scene = director.runningScene()) collectPictures(scene, found);
    director.textures().forEach([&](const engine::Texture& t) { found.insert(&t); });
    double bytes = 0;
    for (const engine::Texture* t : found) bytes += double(t->width()) * t->height() * 4;
    return bytes;
}

bool start(benchmark::State& state) {
    if (session) return true;
    session = std::make_unique<driver::Session>(bench::setupOnPack(true));
    if (!session->started()) {
        bench::fail(state, "the game did not start");
        return false;
    }
    session->frame();
    firstFrameRss = double(driver::residentBytes());
    return true;
}

// Shows the screen as a move to it does and lets it settle for 2 s; the splash, which leaves by
// itself sooner, is held after 0.1 s.
void Screen(benchmark::State& state, const std::string& name) {
    bench::MissingAssets missing;
    if (!start(state)) return;
    auto& director = engine::Director::instance();
    const app::SceneFactory create = app::findScreen(name);
    director.resume();
    director.replaceScene(create());
    session->frame();
    for (int i = 0; i < 120; ++i) {
        if (driver::runningScreenClass() != name) {
            director.replaceScene(create());
            session->frame();
            session->wait(0.1);
            director.pause();
            break;
        }
        session->frame();
    }
    if (driver::runningScreenClass() != name)
        return bench::fail(state, name + ": the screen did not stay up");
    if (!missing.files().empty())
        return bench::fail(state, name + ": missing " + *missing.files().begin());
    ScreenFigure figure{name};
    for (auto _ : state) {
        // the most resident over a further second of frames
        for (int i = 0; i < 60; ++i) {
            session->frame();
            figure.rss = std::max(figure.rss, double(driver::residentBytes()));
        }
    }
    figure.pictures = pictureBytes();
    figure.surfaces = double(session->surfaceBytes());
    if (figure.pictures <= 0) return bench::fail(state, name + ": holds no picture");
    state.counters["rss_MB"] = figure.rss / kMB;
    state.counters["pictures_MB"] = figure.pictures / kMB;
    state.counters["surfaces_MB"] = figure.surfaces / kMB;
    state.counters["first_frame_MB"] = firstFrameRss / kMB;
    state.counters["(rss-first)/bytes"] = figure.ratio();
    screens.push_back(figure);
}

// A monkey of kMonkeyEvents events in a child process forked before any screen was shown; the
// child's peak resident set comes back with its exit. It fails unless every screen was reached.
void Monkey(benchmark::State& state, bool render) {
    const std::string name = render ? "drawn monkey" : "logic-only monkey";
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return bench::fail(state, "no pipe");
    const pid_t child = fork();
    if (child < 0) return bench::fail(state, "no fork");
    if (child == 0) {
        close(pipeEnds[0]);
        driver::Session run(bench::setupOnPack(render));
        driver::EventLog log;
        log.install();
        std::ostringstream out, err;
        const driver::MonkeyReport report =
            driver::runMonkey(run, log, 21, kMonkeyEvents, out, err);
        std::string missed = bench::screensNotReached(report);
        if (report.faults) missed = " a fault: " + report.fault;
        if (write(pipeEnds[1], missed.data(), missed.size()) < 0) _exit(2);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string missed;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        missed.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return bench::fail(state, name + ": the run did not end well");
    if (!missed.empty()) return bench::fail(state, name + ": not reached:" + missed);
    for (auto _ : state) {
    }
    const MonkeyFigure figure{name, double(usage.ru_maxrss) * 1024};
    state.counters["peak_MB"] = figure.peak / kMB;
    monkeys.push_back(figure);
}

void printSummary() {
    if (screens.empty()) return;
    double heaviest = 0;
    std::string heaviestName;
    std::printf("\nfirst frame: %.1f MB resident\n", firstFrameRss / kMB);
    std::printf("%-22s %9s %9s %9s %9s %8s\n", "screen", "resident", "pictures", "surfaces",
                "over 1st", "ratio");
    for (const ScreenFigure& s : screens) {
        std::printf("%-22s %7.1fMB %7.1fMB %7.1fMB %7.1fMB %7.2f%s\n", s.name.c_str(), s.rss / kMB,
                    s.pictures / kMB, s.surfaces / kMB, (s.rss - firstFrameRss) / kMB, s.ratio(),
                    s.ratio() <= kScreenGoal ? "" : "  over the goal");
        if (s.rss > heaviest) heaviest = s.rss, heaviestName = s.name;
    }
    std::printf("goal: ratio at most %.2f on every screen\n", kScreenGoal);
    for (const MonkeyFigure& m : monkeys)
        std::printf("%-22s peak %.1f MB, %.2f of the heaviest screen (%s, %.1f MB)%s\n",
                    m.name.c_str(), m.peak / kMB, m.peak / heaviest, heaviestName.c_str(),
                    heaviest / kMB, m.peak / heaviest <= kMonkeyGoal ? "" : "  over the goal");
    if (!monkeys.empty()) std::printf("goal: each monkey's peak at most %.2f\n", kMonkeyGoal);
}

}  // namespace

int main(int argc, char** argv) {
    engine::setMinimumLogLevel(engine::LogLevel::Error);
    // The monkeys first, forked while this process is as small as at its start.
    benchmark::RegisterBenchmark("Memory/Monkey/logic", Monkey, false)->Iterations(1);
    benchmark::RegisterBenchmark("Memory/Monkey/drawn", Monkey, true)->Iterations(1);
    screens::install();
    for (const app::ScreenEntry& entry : app::screens())
        benchmark::RegisterBenchmark((std::string("Memory/") + entry.name).c_str(), Screen,
                                     std::string(entry.name))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    const int status = bench::runAll(argc, argv);
    session.reset();
    printSummary();
    return status;
}
