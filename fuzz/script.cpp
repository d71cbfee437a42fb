// The driver's script parser: any text parses to commands or is refused with its line number;
// every argument of a parsed command reads as the kind its form asks for.
#include "driver/Script.h"

#include <string>

#include "FuzzSupport.h"
#include "driver/ScriptRunner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    driver::ScriptError error;
    auto script = driver::parseScript(text, error);
    if (!script) {
        fuzz::check(
            error.line >= 1 && error.message.rfind("line " + std::to_string(error.line), 0) == 0,
            "a refused script names the line");
        return 0;
    }
    int previous = 0;
    for (const driver::Command& c : *script) {
        fuzz::check(c.line > previous && !c.name.empty(), "commands come in line order, named");
        previous = c.line;
        // no single line may ask for more than an hour of game time
        if (c.name == "wait")
            fuzz::check(c.number(0) >= 0 && c.number(0) <= 3600, "a wait is bounded");
        if (c.name == "frames") fuzz::check(c.integer(0) <= 3600 * 60, "frames are bounded");
    }
    driver::RunResult checked = driver::checkScript(*script);
    fuzz::check(checked.status == 0 || (checked.status == 2 && !checked.message.empty()),
                "the host-command check passes or names what is wrong");
    return 0;
}
