#pragma once
// The monkey's map of the ways between screens, learnt by pressing. On the running screen the
// things worth pressing are what a finger can reach that shows a picture: the enabled buttons
// of enabled menus and the sprites (not the large backgrounds). Each is known by its picture
// (and its number among nodes showing the same one); a press that was followed by another
// screen is remembered as a way there. The explorer takes a known way to a screen that has had
// fewer events than this one, and otherwise something here: what it has never pressed first,
// then now and then a press that changes what is in reach (the next page of a book, another
// board, the carousel's next card) a few times over, more often when a known way to a screen
// with fewer events is not in reach now, else the least-tried thing.
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace driver {

struct Press {
    std::string screen;  // where it was pressed
    std::string key;     // the picture, "#k" for the k-th showing it
    engine::Vec2 point;  // window point of its centre
    // Whether to wait for a screen change after it: for presses still being learnt and for
    // known ways out.
    bool awaitChange = false;
    int repeats = 1;               // presses in a row (paging)
    bool thenChooseAgain = false;  // then a second choice among what is in reach then
    std::string seek = {};         // paging stops once this is in reach
};

class ScreenExplorer {
  public:
    explicit ScreenExplorer(std::mt19937& rng) : rng_(rng) {}

    // `eventsOn` tells how many events a screen has had so far. Nothing when no candidate is
    // in reach on the running screen.
    template <class EventsOn>
    std::optional<Press> choose(const std::string& screen, EventsOn eventsOn);
    // The pictures in reach now (as keys), to be compared after a press.
    std::set<std::string> inReach() const;
    // Learns from a press: what was in reach before it, and what was running after it.
    void pressed(const Press& press, const std::set<std::string>& before, const std::string& after);
    // Whether a press has brought pictures never pressed before.
    // What a random tap at `point` pressed on the running screen, if it was a candidate.
    std::optional<std::string> keyAt(engine::Vec2 point) const;
    // Another screen followed a random tap on `key`: a way there, learnt by chance.
    void ledTo(const std::string& screen, const std::string& key, const std::string& after);
    // The ways out learnt so far: screen -> what was pressed -> the screen it led to.
    std::map<std::string, std::map<std::string, std::string>> waysOut() const;

  private:
    struct Way {
        long tries = 0;
        std::string leadsTo;  // empty: no other screen followed yet
        long changes = 0;     // presses after which something else was in reach
        int misses = 0;       // presses in a row that stayed here although it leads away
        // changes what is in reach at least every other time (not just an animation nearby)
        bool turnsPages() const { return leadsTo.empty() && tries > 0 && changes * 2 >= tries; }
    };
    struct Candidate {
        std::string key;
        engine::Vec2 point;
    };
    std::vector<Candidate> candidates() const;
    std::optional<Press> pick(const std::string& screen, const std::vector<Candidate>& found,
                              const std::map<std::string, long>& eventsByLead);
    std::optional<Press> leastTried(const std::string& screen, const std::vector<Candidate>& found);
    size_t index(size_t count);  // a random index below `count`

    std::mt19937& rng_;
    std::map<std::string, std::map<std::string, Way>> ways_;  // screen -> key -> way
};

template <class EventsOn>
std::optional<Press> ScreenExplorer::choose(const std::string& screen, EventsOn eventsOn) {
    std::vector<Candidate> found = candidates();
    std::map<std::string, long> eventsByLead;
    eventsByLead[screen] = eventsOn(screen);
    for (const auto& [key, way] : ways_[screen])
        if (!way.leadsTo.empty()) eventsByLead[way.leadsTo] = eventsOn(way.leadsTo);
    return pick(screen, found, eventsByLead);
}

}  // namespace driver
