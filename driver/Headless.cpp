// `mapleday --headless`: options, script, run, monkey, exit status (see DRIVER.md).
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "driver/CrashGuard.h"
#include "driver/Driver.h"
#include "driver/EventLog.h"
#include "driver/Help.h"
#include "driver/Monkey.h"
#include "driver/Options.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "driver/Session.h"

namespace driver {
namespace {

bool readScript(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        text.assign(std::istreambuf_iterator<char>(in), {});
    } catch (const std::exception&) {
        return false;  // a read error some libraries report by throwing
    }
    return !in.bad();
}

int fail(int status, const std::string& message) {
    std::cerr << "mapleday: " << message << "\n";
    return status;
}

}  // namespace

int runHeadless(const std::vector<std::string>& args) {
    if (asksForHelp(args)) {
        std::cout << headlessHelp();
        return 0;
    }
    std::string error;
    auto options = parseOptions(args, error);
    if (!options) return fail(2, error);
    if (auto problem = pathProblem(*options)) return fail(2, *problem);

    std::vector<Command> script;
    if (!options->script.empty()) {
        std::string text;
        if (!readScript(options->script, text))
            return fail(2, "cannot read the script " + options->script);
        ScriptError bad;
        auto parsed = parseScript(text, bad);
        if (!parsed) return fail(2, options->script + ": " + bad.message);
        script = std::move(*parsed);
        // A recorded session names the seed and character it ran with at its top.
        for (const Command& c : script) {
            if (c.name == "seed" && !options->seedGiven) options->seed = uint32_t(c.integer(0));
            if (c.name == "character" && !options->characterGiven)
                options->character = c.integer(0);
        }
        RunResult checked = checkScript(script);
        if (checked.status) return fail(checked.status, options->script + ": " + checked.message);
    }

    EventLog log;
    if (!log.open(options->log, error)) return fail(2, error);
    crash::install(options->seed);
    log.install();

    SessionSetup setup;
    setup.assets = options->assets.empty() ? defaultAssetDir() : options->assets;
    setup.store = options->store;
    setup.seed = options->seed;
    setup.character = options->character;
    setup.size = options->size;
    setup.render = options->render;
    Session session(setup);
    if (!session.started()) return fail(3, "the game did not start");

    int status = 0;
    if (options->script.empty()) {
        session.wait(5);
    } else {
        RunResult result = runScript(script, session, log);
        if (result.status) {
            reportMissing(log, std::cerr);
            return fail(result.status, options->script + ": " + result.message);
        }
    }
    if (options->monkey > 0) {
        MonkeyReport report = runMonkey(session, log, options->seed, options->monkey, std::cout,
                                        std::cerr, {.progressEvery = options->progress});
        if (report.faults) status = 3;
    }
    reportMissing(log, std::cerr);
    return status;
}

}  // namespace driver
