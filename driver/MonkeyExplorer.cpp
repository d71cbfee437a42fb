#include "driver/MonkeyExplorer.h"

#include <cmath>
#include <limits>

#include "driver/NodeQuery.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace driver {
namespace {

// A node covering more than this share of the window is a background, no way anywhere.
constexpr float kBackgroundShare = 0.5f;
// A way out is taken when it leads somewhere with fewer events, this often (the rest of the
// time the explorer still tries things here, so new ways are found).
constexpr double kTakeWayOut = 0.65;
// Presses of one thing waited on before it counts as learnt (a touch guard may swallow some).
constexpr long kLearningTries = 3;
// When all here has been pressed, a press that once brought new pictures is taken this often.
constexpr double kPressRevealer = 0.5;
constexpr int kMostRepeats = 9;

bool pressable(const engine::Node* n) {
    if (n->imageName().empty() || dynamic_cast<const engine::Scene*>(n)) return false;
    if (auto* button = dynamic_cast<const engine::ImageButton*>(n)) {
        auto* menu = dynamic_cast<const engine::Menu*>(button->parent());
        return button->isEnabled() && (!menu || menu->isEnabled());
    }
    // a button's own pictures are pressed through the button
    if (dynamic_cast<const engine::ImageButton*>(n->parent())) return false;
    return std::string_view(n->typeName()) == "Sprite";
}

}  // namespace

std::vector<ScreenExplorer::Candidate> ScreenExplorer::candidates() const {
    std::vector<Candidate> found;
    std::map<std::string, int> seen;
    const engine::Rect window = windowRect();
    const float backgroundArea = window.size.width * window.size.height * kBackgroundShare;
    forEachInDrawingOrder(runningRoot(), [&](engine::Node* n) {
        if (!pressable(n)) return;
        const std::string image = n->imageName();
        const int k = ++seen[image];
        if (!reachable(n)) return;
        const engine::Rect box = windowBox(n);
        if (box.size.width * box.size.height > backgroundArea) return;
        found.push_back({k == 1 ? image : image + "#" + std::to_string(k), box.center()});
    });
    return found;
}

std::optional<Press> ScreenExplorer::pick(const std::string& screen,
                                          const std::vector<Candidate>& found,
                                          const std::map<std::string, long>& eventsByLead) {
    if (found.empty()) return std::nullopt;
    auto& ways = ways_[screen];
    const long here = eventsByLead.at(screen);

    // a known way to the screen with the fewest events, if that is fewer than here
    const Candidate* best = nullptr;
    long bestEvents = here;
    for (const Candidate& c : found) {
        auto it = ways.find(c.key);
        if (it == ways.end() || it->second.leadsTo.empty() || it->second.leadsTo == screen)
            continue;
        const long there = eventsByLead.at(it->second.leadsTo);
        if (there < bestEvents) {
            bestEvents = there;
            best = &c;
        }
    }
    if (best && std::bernoulli_distribution(kTakeWayOut)(rng_))
        return Press{screen, best->key, best->point, true};
    // a way to a screen with fewer events still that is not in reach may be some pages on
    std::string sought;
    long soughtEvents = bestEvents;
    for (const auto& [key, way] : ways)
        if (!way.leadsTo.empty() && way.leadsTo != screen &&
            eventsByLead.at(way.leadsTo) < soughtEvents) {
            sought = key;
            soughtEvents = eventsByLead.at(way.leadsTo);
        }
    const bool pageOn = !sought.empty();

    for (const Candidate& c : found) ways.try_emplace(c.key);

    // when everything in reach has been pressed, sometimes what once showed something new, a
    // few times over (pages deep into a book), then the least-tried thing then in reach
    std::vector<const Candidate*> revealers;
    bool untried = false;
    for (const Candidate& c : found) {
        untried = untried || ways[c.key].tries == 0;
        if (ways[c.key].turnsPages()) revealers.push_back(&c);
    }
    if (!revealers.empty() && std::bernoulli_distribution(pageOn    ? kTakeWayOut
                                                          : untried ? 0
                                                                    : kPressRevealer)(rng_)) {
        const Candidate& c = *revealers[index(revealers.size())];
        Press press{screen, c.key, c.point, !ways[c.key].leadsTo.empty()};
        press.repeats = std::uniform_int_distribution<int>(1, kMostRepeats)(rng_);
        press.thenChooseAgain = true;
        press.seek = sought;
        return press;
    }
    return leastTried(screen, found);
}

std::optional<Press> ScreenExplorer::leastTried(const std::string& screen,
                                                const std::vector<Candidate>& found) {
    if (found.empty()) return std::nullopt;
    auto& ways = ways_[screen];
    long fewest = std::numeric_limits<long>::max();
    std::vector<const Candidate*> least;
    for (const Candidate& c : found) {
        const long tries = ways[c.key].tries;
        if (tries < fewest) {
            fewest = tries;
            least.clear();
        }
        if (tries == fewest) least.push_back(&c);
    }
    const Candidate& c = *least[index(least.size())];
    const Way& way = ways[c.key];
    return Press{screen, c.key, c.point, way.tries < kLearningTries || !way.leadsTo.empty()};
}

size_t ScreenExplorer::index(size_t count) {
    return std::uniform_int_distribution<size_t>(0, count - 1)(rng_);
}

std::set<std::string> ScreenExplorer::inReach() const {
    std::set<std::string> keys;
    for (const Candidate& c : candidates()) keys.insert(c.key);
    return keys;
}

void ScreenExplorer::pressed(const Press& press, const std::set<std::string>& before,
                             const std::string& after) {
    auto& ways = ways_[press.screen];
    Way& way = ways[press.key];
    ++way.tries;
    if (!after.empty() && after != press.screen) {
        way.leadsTo = after;
        return;
    }
    // still here: what was taken for a way is none (or not now: a touch guard), until seen again
    way.leadsTo.clear();
    // a press that changes what is in reach turns a page (or a board, or a card)
    const std::set<std::string> now = inReach();
    if (now != before) ++way.changes;
    for (const std::string& key : now) ways.try_emplace(key);
}

std::optional<std::string> ScreenExplorer::keyAt(engine::Vec2 point) const {
    for (const Candidate& c : candidates())
        if (std::abs(c.point.x - point.x) < 0.5f && std::abs(c.point.y - point.y) < 0.5f)
            return c.key;
    return std::nullopt;
}

void ScreenExplorer::ledTo(const std::string& screen, const std::string& key,
                           const std::string& after) {
    // only news: a tap may have been followed by a change another event asked for, so what a
    // press has shown (a way, or a page turned) stands
    Way& way = ways_[screen][key];
    if (!after.empty() && after != screen && way.leadsTo.empty() && way.changes == 0)
        way.leadsTo = after;
}

std::map<std::string, std::map<std::string, std::string>> ScreenExplorer::waysOut() const {
    std::map<std::string, std::map<std::string, std::string>> out;
    for (const auto& [screen, ways] : ways_)
        for (const auto& [key, way] : ways)
            if (!way.leadsTo.empty()) out[screen][key] = way.leadsTo;
    return out;
}

}  // namespace driver
