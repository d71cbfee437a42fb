#pragma once
// Font names to FreeType faces. A name is first looked up as a TTF among the assets ("CHUBBY"
// tries "CHUBBY", "CHUBBY.ttf", "CHUBBY.TTF"; read through the asset source, so a host's package
// serves them too), then as a system family through fontconfig.
// A family that is not installed falls back to DejaVu Sans, logged once per family.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>

namespace engine {

struct ResolvedFont {
    std::filesystem::path file;  // an asset name when `fromAssets`, else an installed file
    int index = 0;
    bool fromAssets = false;
    bool fallback = false;  // the family asked for is not installed
};

constexpr const char* kFallbackFamily = "DejaVu Sans";

// Where a font name leads; empty `file` when not even the fallback exists.
ResolvedFont resolveFont(const std::string& name);

// The face for a font name, opened once and shared (main thread only); null when none exists.
FT_Face fontFace(const std::string& name);
FT_Library fontLibrary();

// Forgets resolved names, open faces and reported fallbacks (asset root changes, tests).
void resetFonts();

}  // namespace engine
