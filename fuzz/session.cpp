// Scripts through a whole headless session: any script that parses runs on the game, drawn at a
// small size, to its end or to the frame cap, with no crash and no undefined behaviour; a failed
// expect is a fine outcome. Files a script writes (shot, dump) go to the scratch folder.
#include "driver/Session.h"

#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "assets/AssetPack.h"
#include "driver/EventLog.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"

namespace {

constexpr long kFrameCap = 900;  // 15 s of game time an input

struct FrameCapReached {};

std::filesystem::path assetPack() {
    static const std::filesystem::path pack = [] {
        auto dir = std::filesystem::temp_directory_path() / "mapleday-fuzz-assets";
        std::string error;
        std::ostringstream progress;
        fuzz::check(assets::writePack(dir, progress, &error), "the asset pack is written");
        return dir;
    }();
    return pack;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    assetPack();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    driver::ScriptError error;
    auto script = driver::parseScript(text, error);
    if (!script || driver::checkScript(*script).status) return 0;
    fuzz::clearScratch();
    for (driver::Command& c : *script)
        if (c.name == "shot" || c.name == "dump")
            c.args[0] = (fuzz::scratch() / (c.name == "shot" ? "shot.png" : "dump.json")).string();

    driver::EventLog log;
    std::string logError;
    log.open("", logError);
    log.install();
    driver::SessionSetup setup;
    setup.assets = assetPack().string();
    setup.size = {160, 120};
    driver::Session session(setup);
    fuzz::check(session.started(), "the game starts");
    long frames = 0;
    session.setFrameObservers({}, [&] {
        if (++frames >= kFrameCap) throw FrameCapReached{};
    });
    try {
        driver::RunResult result = driver::runScript(*script, session, log);
        fuzz::check(result.status <= 2, "a script ends with status 0, 1 or 2");
    } catch (const FrameCapReached&) {
    }
    session.setFrameObservers({}, {});
    return 0;
}
