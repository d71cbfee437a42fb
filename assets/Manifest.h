#pragma once
// The manifest as a table: one row per file or per numbered family, grouped by screen.
#include <string>
#include <vector>

#include "assets/AssetPack.h"

namespace assets {

// A row's name pattern may hold:
//   {T}  the eight character name tokens Boy1, Girl1, Boy2, ... Girl4 (in character order)
//   {k}  the number within a gender, 1..4
//   %d   the numbers first..last of the row
// A spoken text, and the text a picture shows, may hold %d (the number) or %L / %l (the capital
// / small letter with that alphabet number).
struct ManifestRow {
    const char* pattern;
    AssetKind kind;
    int width = 0, height = 0;
    Fill fill = Fill::Solid;
    int first = 0, last = 0;
    uint32_t color = 0;  // 0: derived from the file name
    const char* say = nullptr;
    const char* shows = nullptr;  // images: what the picture stands for, drawn large on it
    bool captionAtFoot = false;   // solid images: caption at the bottom (a text covers the top)
};

// The rows, in screen order.
const std::vector<ManifestRow>& manifestRows();

// The file names (and spoken texts) of one row, in order.
std::vector<AssetEntry> expandRow(const ManifestRow& row);

// The colour of a file: a hue and shade hashed from the name.
uint32_t colorFromName(const std::string& file, uint32_t salt = 0);

}  // namespace assets
