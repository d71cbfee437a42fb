/*
 * Finds a game variable by name in one table of reader functions and gives its value as text. The
 * table holds functions and not values, so a lookup reads the variable at the moment of the call.
 * Lookup and name listing share the table, so the names listed are exactly those that can be read.
 */
#include "driver/SharedValues.h"

#include <functional>
#include <map>
#include <sstream>

#include "app/Globals.h"
#include "bridge/HostState.h"

namespace driver {
namespace {

// Numbers in the table are cast to double because an integer would be ambiguous between this
// overload and the next.
std::string text(bool b) { return b ? "true" : "false"; }

// Default stream format, six significant digits: 30.0 reads "30", 0.5 reads "0.5" and 1234567
// reads "1.23457e+06".
std::string text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Items are written as they stand, without quotes or spaces; an empty vector gives "[]".
template <class T>
std::string list(const std::vector<T>& items) {
    std::ostringstream s;
    s << '[';
    for (size_t i = 0; i < items.size(); ++i) s << (i ? "," : "") << items[i];
    s << ']';
    return s.str();
}

using Reader = std::function<std::string()>;

// Built on the first call and kept for the life of the process.
const std::map<std::string, Reader>& readers() {
    // clang-format off
    static const std::map<std::string, Reader> table = {
        {"isMoreAppShowFromService",             [] { return text(isMoreAppShowFromService.load()); }},
        {"isshowFullAdAtLevelScreenFromService", [] { return text(isshowFullAdAtLevelScreenFromService.load()); }},
        {"FullAdClosed",                         [] { return text(FullAdClosed.load()); }},
        {"MoreAppPath",                          [] { return MoreAppPath.get(); }},
        {"MoreAppImgPath",                       [] { return list(MoreAppImgPath.get()); }},
        {"MoreAppImgUrl",                        [] { return list(MoreAppImgUrl.get()); }},
        {"MoreAppBTNImgPath",                    [] { return list(MoreAppBTNImgPath.get()); }},
        {"MoreAppBTNImgUrl",                     [] { return list(MoreAppBTNImgUrl.get()); }},
        {"MoreAppExtras",                        [] { return list(MoreAppExtras.get()); }},
        {"MoreInterstitialDisplayRate",          [] { return text(double(MoreInterstitialDisplayRate.load())); }},
        {"MoreInterstitialRefreshRate",          [] { return text(double(MoreInterstitialRefreshRate.load())); }},
        {"MoreBTNRefreshRate",                   [] { return text(double(MoreBTNRefreshRate.load())); }},
        {"ScalePixels",                          [] { return text(double(ScalePixels.load())); }},
        {"IsScaleWithAnimation",                 [] { return text(IsScaleWithAnimation.load()); }},
        {"music",                                [] { return text(double(music)); }},
        {"effects",                              [] { return text(double(effects)); }},
    };
    // clang-format on
    return table;
}

}  // namespace

// An unknown name gives nullopt, which keeps it apart from a variable whose text is empty.
std::optional<std::string> sharedValue(const std::string& name) {
    auto it = readers().find(name);
    if (it == readers().end()) return std::nullopt;
    return it->second();
}

// The map's order is by byte value, so capitals come first: "ScalePixels" stands before "effects".
std::vector<std::string> sharedNames() {
    std::vector<std::string> names;
    for (const auto& [name, reader] : readers()) names.push_back(name);
    return names;
}

}  // namespace driver
