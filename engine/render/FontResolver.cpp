/*
 * Turns a font name into a FreeType face through two caches in one shared state: name to file, and
 * file to open face. A lookup tries the assets, then fontconfig, then the fallback family, and the
 * file found is opened on first use. Names that lead to the same source, file and index share one
 * face. Failures are cached like successes, so a font that could not be found or opened is not
 * tried again until the caches are reset. Nothing here locks.
 */
#include "engine/render/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/assets/AssetSource.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

bool sameFamily(std::string a, std::string b) {
    const auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return std::tolower(c); });
    };
    lower(a);
    lower(b);
    return a == b;
}

// An open face; one from the assets keeps the file's bytes, which FreeType reads from.
struct OpenFace {
    FT_Face face = nullptr;
    // Moving an OpenFace into the cache keeps this buffer's address, which the face depends on; a
    // copy would leave the face reading the old buffer.
    std::vector<uint8_t> bytes;
};

struct FontState {
    FT_Library library = nullptr;
    std::map<std::string, ResolvedFont> resolved;
    // by (from the assets, file, index): an asset name and an installed file never mix
    std::map<std::tuple<bool, std::string, int>, OpenFace> faces;
    std::set<std::string> reportedFallbacks;

    FontState() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FontState() {
        // Faces go before the library, because FT_Done_FreeType frees those still open and closing
        // them afterwards would touch freed memory.
        closeFaces();
        if (library) FT_Done_FreeType(library);
    }
    void closeFaces() {
        for (auto& [key, open] : faces)
            if (open.face) FT_Done_Face(open.face);
        // Only now may the asset bytes go, as every face reading them is closed.
        faces.clear();
    }
};

FontState& state() {
    static FontState fonts;
    return fonts;
}

// The asset name of a TTF among the assets, or empty.
std::string assetFont(const std::string& name) {
    for (const char* suffix : {"", ".ttf", ".TTF"})
        if (assetExists(name + suffix)) return name + suffix;
    return {};
}

OpenFace openFace(FT_Library library, const ResolvedFont& font) {
    OpenFace open;
    // Starts as a failure, so an asset that cannot be read takes the same path as one FreeType
    // rejects.
    FT_Error status = 1;
    if (font.fromAssets) {
        if (auto bytes = readAsset(font.file.string())) {
            open.bytes = std::move(*bytes);
            status = FT_New_Memory_Face(library, open.bytes.data(), FT_Long(open.bytes.size()),
                                        font.index, &open.face);
        }
    } else {
        status = FT_New_Face(library, font.file.c_str(), font.index, &open.face);
    }
    if (status != 0) {
        ENGINE_LOG_WARN("fonts", "cannot open font file %s", font.file.c_str());
        open = {};
    }
    return open;
}

// The installed font for `family`; `exact` tells whether fontconfig found that family itself
// rather than a substitute.
ResolvedFont matchFamily(const std::string& family, bool& exact) {
    ResolvedFont font;
    exact = false;
    if (!FcInit()) return font;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return font;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to `match`, so it is copied before the pattern is destroyed.
            font.file = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                font.index = index;
        }
        FcChar8* name = nullptr;
        // fontconfig answers with a substitute when the family is missing, so only the names tell;
        // a font may list several, and one equal apart from case is enough.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (sameFamily(reinterpret_cast<const char*>(name), family)) exact = true;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return font;
}

ResolvedFont resolveUncached(const std::string& name) {
    if (std::string file = assetFont(name); !file.empty()) return {file, 0, true, false};
    bool exact = false;
    ResolvedFont font = matchFamily(name, exact);
    if (exact && !font.file.empty()) return font;
    bool fallbackExact = false;
    // This may itself be a substitute: `fallbackExact` is not consulted, and whatever file comes
    // back is used.
    ResolvedFont fallback = matchFamily(kFallbackFamily, fallbackExact);
    if (fallback.file.empty()) fallback = font;  // whatever fontconfig offers
    fallback.fallback = true;
    if (state().reportedFallbacks.insert(name).second)
        ENGINE_LOG_WARN("fonts", "font \"%s\" is not installed; using %s (%s)", name.c_str(),
                        kFallbackFamily,
                        fallback.file.empty() ? "none found" : fallback.file.c_str());
    return fallback;
}

}  // namespace

FT_Library fontLibrary() { return state().library; }

ResolvedFont resolveFont(const std::string& name) {
    auto& resolved = state().resolved;
    auto found = resolved.find(name);
    if (found == resolved.end()) found = resolved.emplace(name, resolveUncached(name)).first;
    return found->second;
}

// The face stays owned by the cache: callers must not close it, and it dangles after resetFonts.
// Null also covers a library that failed to start and a file that would not open.
FT_Face fontFace(const std::string& name) {
    FontState& fonts = state();
    if (!fonts.library) return nullptr;
    const ResolvedFont font = resolveFont(name);
    if (font.file.empty()) return nullptr;
    const auto key = std::make_tuple(font.fromAssets, font.file.string(), font.index);
    auto found = fonts.faces.find(key);
    if (found == fonts.faces.end())
        found = fonts.faces.emplace(key, openFace(fonts.library, font)).first;
    return found->second.face;
}

// The library stays open, so fonts can be looked up again at once.
void resetFonts() {
    FontState& fonts = state();
    fonts.closeFaces();
    fonts.resolved.clear();
    fonts.reportedFallbacks.clear();
}

}  // namespace engine
