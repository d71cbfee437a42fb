/*
 * Builds the help texts from tables of option rows and a few fixed paragraphs. One formatter
 * aligns each table by its own widest entry, and the text for each mode joins the tables and
 * paragraphs that concern it. The text for the whole program reuses the headless table, so a row
 * changed there shows in both. Nothing here is read by the option parser, so a new option or
 * default has to be entered in these tables as well.
 */
#include "driver/Help.h"

#include <algorithm>
#include <span>

namespace driver {
namespace {

// Both members are bare pointers, so rows should be built from string literals, which last as long
// as the program.
struct HelpLine {
    const char* words;    // a mode's command line, or an option and its value
    const char* meaning;  // one line
};

// clang-format off
const HelpLine kModes[] = {
    {"mapleday [OPTIONS]", "play in a window (the window options below)"},
    {"mapleday --headless [OPTIONS]", "run without a window on a simulated clock, driven by a script"},
    {"mapleday tour --out DIR", "a screenshot of every screen and a contact sheet, into DIR"},
    {"mapleday assets --out DIR", "write the placeholder asset pack into DIR (--check DIR: compare)"},
    {"mapleday MODE --help", "the options of one mode: --headless, tour, assets"},
};

// Printed by programHelp alone. Some options share a name with a headless one but differ in
// default, such as --store and --seed, so the two tables can't be merged.
const HelpLine kWindowOptions[] = {
    {"--assets DIR", "images, sounds, particle files and fonts (default: the pack beside the program)"},
    {"--store FILE", "saved settings (default: mapleday/store.json in $XDG_DATA_HOME or ~/.local/share)"},
    {"--record FILE", "write what you play as a driver script, replayable with --headless --script FILE"},
    {"--log FILE", "the event log of the run, as the headless driver writes it (\"-\": stdout)"},
    {"--seed N", "seed of the game's random source, 0..2147483647 (default: a new one each run)"},
    {"--character N", "the character, 1..8 (default 1)"},
    {"--shots DIR", "where F12 puts its screenshots (default: the pictures folder, below)"},
    {"--help", "this text"},
};

// The defaults quoted here are set elsewhere and must be kept in step: runHeadless falls back to
// seed 1 and character 1, and waits 5 s when there is no script.
const HelpLine kHeadlessOptions[] = {
    {"--assets DIR", "images, sounds, particle files and fonts (default: the pack beside the program)"},
    {"--store FILE", "the store file, made if missing; its folder must exist (default: in memory)"},
    {"--script FILE", "the script to run; \"-\" reads standard input (default: run 5 s and stop)"},
    {"--log FILE", "the event log, JSON Lines; \"-\" is standard output (default: none)"},
    {"--seed N", "seed of the game's random source, 0..2147483647 (default 1)"},
    {"--character N", "the character before the start, 1..8 (default 1)"},
    {"--size WxH", "drawing surface in pixels (default 1024x768)"},
    {"--no-render", "skip drawing: logic only, for speed (a `shot` then fails)"},
    {"--monkey N", "after the script, N random events over every screen (default 0)"},
    {"--progress N", "during the monkey, a progress line on standard error every N events"},
    {"--help", "this text"},
};

// Appears only in tourHelp; programHelp mentions the tour just by its row among the modes.
const HelpLine kTourOptions[] = {
    {"--out DIR", "the folder for the screenshots and contact_sheet.png (made if missing)"},
    {"--assets DIR", "images, sounds, particle files and fonts (default: the pack beside the program)"},
    {"--help", "this text"},
};
// clang-format on

constexpr const char* kControls = R"(
Controls in the window:
  left mouse button     one finger
  hold Ctrl or Shift    a second finger mirroring the mouse around the window centre: drag away
                        from the centre to spread the fingers (zoom in), towards it to pinch
  Escape, Backspace     the back key
  F12                   a screenshot, mapleday-shot-NNN.png in --shots DIR, else in
                        $XDG_PICTURES_DIR/mapleday, else ~/Pictures/mapleday (the path is printed)
  Leaving the window (focus lost or minimised) sends the game to the background; showing it
  again (restored, uncovered or focused, whichever comes first) brings it back.
)";

constexpr const char* kDriverDoc =
    "Scripts, the event log, the node dump and the monkey: docs/driver.md.\n";

// Must agree with what runHeadless returns, for instance 2 for a refused option and 3 for a monkey
// fault.
constexpr const char* kExitStatus =
    "Exit status: 0 all went well; 1 an `expect` failed; 2 a bad option or script line;\n"
    "3 the game crashed or hung.\n";

// Two passes: the first finds the widest entry, the second pads each to that width plus two
// spaces. With an indent of 2 and `--character N` (13 characters) as the widest, `--help` gets 13
// + 2 - 6 = 9 spaces, and every meaning starts after 17 characters. Width is counted in bytes, so
// entries outside ASCII would break the alignment.
std::string lines(std::span<const HelpLine> rows, size_t indent) {
    size_t width = 0;
    for (const HelpLine& row : rows) width = std::max(width, std::string(row.words).size());
    std::string text;
    for (const HelpLine& row : rows) {
        const std::string words = row.words;
        text += std::string(indent, ' ') + words + std::string(width + 2 - words.size(), ' ') +
                row.meaning + "\n";
    }
    return text;
}

}  // namespace

std::string programHelp() {
    // kControls opens with a line break of its own, which makes the blank line after the headless
    // table.
    return "usage:\n" + lines(kModes, 2) + "\nWindow options:\n" + lines(kWindowOptions, 2) +
           "\nHeadless options (mapleday --headless ...):\n" + lines(kHeadlessOptions, 2) +
           kControls + "\n" + kDriverDoc;
}

std::string headlessHelp() {
    // The adjacent literals are joined at compile time; the + works because lines() returns a
    // std::string.
    return "usage: mapleday --headless [OPTIONS]\n"
           "Runs the game without a window on a simulated clock of 1/60 s frames, driven by a\n"
           "script, and writes what happened as an event log.\n\n" +
           lines(kHeadlessOptions, 2) + "\n" + kExitStatus + kDriverDoc;
}

std::string tourHelp() {
    return "usage: mapleday tour --out DIR [--assets DIR]\n"
           "Visits every screen headless and writes a screenshot of each (NN_SCREEN[_STATE].png)\n"
           "and contact_sheet.png, every picture captioned with its screen and state.\n\n" +
           lines(kTourOptions, 2);
}

bool asksForHelp(const std::vector<std::string>& args) {
    // Matches whole arguments at any position, so even `--script --help` asks for help and does
    // not name a script.
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& a) { return a == "--help" || a == "-h"; });
}

}  // namespace driver
