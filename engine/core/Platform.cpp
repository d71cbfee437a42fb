/*
 * Holds one process-wide opener; openUrl traces the address first and then calls the opener if one
 * is set.
 */
#include "engine/core/Platform.h"

#include "engine/base/Trace.h"

namespace engine {
namespace {
UrlOpener& opener() {
    static UrlOpener current;
    return current;
}
}  // namespace

void setUrlOpener(UrlOpener o) { opener() = std::move(o); }

void openUrl(const std::string& address) {
    trace("url", {{"address", address}});
    if (opener()) opener()(address);
}

}  // namespace engine
