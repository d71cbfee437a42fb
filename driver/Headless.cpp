// `mapleday --headless`: options, script, run, monkey, exit status (see DRIVER.md).
#include <unistd.h>

#include <iostream>

#include "driver/CrashGuard.h"
#include "driver/Driver.h"
#include "driver/EventLog.h"
#include "driver/Help.h"
#include "driver/Monkey.h"
#include "driver/Options.h"
#include "driver/PathChecks.h"
#include "driver/Quote.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "driver/Session.h"
#include "engine/base/FileRead.h"

namespace driver {
namespace {

// Hands the status back so that a caller can report and leave in one return statement.
int fail(int status, const std::string& message) {
    std::cerr << "mapleday: " << message << "\n";
    return status;
}

// The paths the options name, in the order their problems are reported.
std::vector<NamedPath> optionPaths(const Options& options) {
    std::vector<NamedPath> paths;
    if (!options.script.empty()) paths.push_back({"--script", options.script, PathRole::Input});
    if (!options.store.empty()) paths.push_back({"--store", options.store, PathRole::Store});
    if (!options.log.empty()) paths.push_back({"--log", options.log, PathRole::Output});
    if (!options.assets.empty()) paths.push_back({"--assets", options.assets, PathRole::Folder});
    return paths;
}

// The files the script's lines write, so none of them is the store, the log or the script.
void addScriptOutputs(const std::vector<Command>& script, std::vector<NamedPath>& paths) {
    // args[0] is read without a check, so this runs only on a script that checkScript has
    // accepted.
    for (const Command& c : script)
        if (c.name == "shot" || c.name == "dump")
            paths.push_back({"line " + std::to_string(c.line) + " (" + c.name + ")", c.args[0],
                             PathRole::Picture});
}

}  // namespace

int runHeadless(const std::vector<std::string>& args) {
    // Help comes before parsing, so it is shown even when other arguments are wrong.
    if (asksForHelp(args)) {
        std::cout << headlessHelp();
        return 0;
    }
    std::string error;
    auto options = parseOptions(args, error);
    if (!options) return fail(2, error);
    std::vector<NamedPath> paths = optionPaths(*options);
    // Paths are judged before any of them is read or opened, so a refusal here leaves the files as
    // they were.
    if (auto problem = pathsProblem(paths)) return fail(2, *problem);

    std::vector<Command> script;
    std::optional<uint32_t> scriptSeed;
    std::optional<int> scriptCharacter;
    if (!options->script.empty()) {
        const engine::FileText text =
            options->script == "-" ? engine::readBounded(STDIN_FILENO, kMaxScriptBytes)
                                   : engine::readBounded(options->script, kMaxScriptBytes, false);
        const std::string name = quotedPath(options->script);
        if (text.tooLarge)
            return fail(2, "--script " + name + " is larger than " +
                               engine::sizeText(kMaxScriptBytes) + ", the most a script may be");
        if (!text.ok) return fail(2, "cannot read the script " + name + ": " + text.error);
        ScriptError bad;
        auto parsed = parseScript(text.text, bad);
        if (!parsed) return fail(2, name + ": " + bad.message);
        script = std::move(*parsed);
        // A recorded session names the seed and character it ran with at its top.
        for (const Command& c : script) {
            // The loop overwrites, so when a script has several such lines the last one counts.
            if (c.name == "seed") scriptSeed = uint32_t(c.integer(0));
            if (c.name == "character") scriptCharacter = c.integer(0);
        }
        // The whole script is checked before the log is opened or the game starts, so a bad line
        // near the end is reported at once and not after minutes of play.
        RunResult checked = checkScript(script);
        if (checked.status) return fail(checked.status, name + ": " + checked.message);
        addScriptOutputs(script, paths);
        // A second pass over the longer list, now with the script's shot and dump targets, still
        // ahead of opening the log.
        if (auto problem = pathsProblem(paths)) return fail(2, *problem);
    }
    // The command line wins over the script, and the script over the default: `--seed 7` with a
    // script that says seed 5 runs with 7, without the option 5, and with neither 1. The character
    // is chosen the same way.
    const uint32_t seed = options->seed.value_or(scriptSeed.value_or(1));

    EventLog log;
    if (!log.open(options->log, error)) return fail(2, error);
    crash::install(seed);
    // The sink is in place before the session is built, so events from the start of the game are
    // recorded too. The log is also declared before the session and therefore outlives it.
    log.install();

    SessionSetup setup;
    setup.assets = options->assets.empty() ? defaultAssetDir() : options->assets;
    setup.store = options->store;
    setup.seed = seed;
    setup.character = options->character.value_or(scriptCharacter.value_or(1));
    setup.size = options->size;
    setup.render = options->render;
    Session session(setup);
    // A log that can no longer be written ends the run: what it would have said is lost.
    session.stopWhen([&log] { return log.failed(); });
    // The log is asked first, so that its failure is named with status 2 and not taken for a game
    // that did not start.
    if (log.failed()) return fail(2, log.failure());
    if (!session.started()) return fail(3, "the game did not start");

    int status = 0;
    if (options->script.empty()) {
        session.wait(5);
    } else {
        RunResult result = runScript(script, session, log);
        // A failed log also stops the script, so its reason goes ahead of whatever result the
        // cut-short run returned.
        if (log.failed()) return fail(2, log.failure());
        if (result.status) {
            reportMissing(log, std::cerr);
            return fail(result.status, quotedPath(options->script) + ": " + result.message);
        }
    }
    if (options->monkey > 0) {
        // The monkey carries on in the session as the script left it and draws from the same seed
        // as the game, so one number repeats both.
        MonkeyReport report = runMonkey(session, log, seed, options->monkey, std::cout, std::cerr,
                                        {.progressEvery = options->progress});
        // A fault does not return at once: missing assets are still listed below, and a failed log
        // still turns the status into 2.
        if (report.faults) status = 3;
    }
    if (log.failed()) return fail(2, log.failure());
    reportMissing(log, std::cerr);
    return status;
}

}  // namespace driver
