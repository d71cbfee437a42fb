#pragma once
// The placeholder asset pack: every image, sound, particle description and font the game loads
// by name, generated so the game is playable and testable without the art.
//
// Images are flat-coloured rectangles with a darker 2-point border and their file name written on
// them, sized so each screen's layout and hit tests make sense. Sounds are short tones (or a
// spoken word where espeak-ng is available) written as RIFF/WAVE whatever the extension, since
// the game's decoder goes by content. Particle files are XML property lists whose textures are
// part of the pack. The font is a copy of DejaVu Sans Bold.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace assets {

enum class AssetKind { Image, Sound, Particle, Font };

// How an image's inside is filled. Overlays that the real art leaves mostly transparent (a room
// drawn over the characters, the front of a tub) must not hide what lies beneath them.
enum class Fill {
    Solid,  // opaque colour
    Veil,   // translucent colour
    Frame,  // transparent inside: only the border and the label
};

struct AssetEntry {
    std::string file;  // the name the game loads, exactly
    AssetKind kind = AssetKind::Image;
    int width = 0, height = 0;  // images, in points (= pixels)
    uint32_t color = 0;         // images: 0xRRGGBB, distinct per file
    Fill fill = Fill::Solid;
    // Pictures stacked on one spot are those of one size: a solid one and its overlays. Each
    // overlay captions itself in a row of its own, counted from the bottom, out of `labelRows`;
    // a solid picture that shares its spot keeps its caption above them.
    int labelSlot = 0, labelRows = 1;
    bool sharesSpot = false;
    std::string shows;  // images: the letter, number or word the picture stands for, or empty
    bool captionAtFoot = false;  // solid images: captioned at the bottom instead of the top
    std::string say;             // sounds: the word spoken if espeak-ng is there; empty = a tone
};

// Every file the game loads, grouped by screen, families expanded; no name twice.
const std::vector<AssetEntry>& manifest();

// The entry for a file name, or null.
const AssetEntry* findEntry(const std::string& file);

// Writes the whole pack into `dir` (created if needed), overwriting files of the same name and
// leaving any others alone. Reports progress every 100 files or so and a final count.
// False with `error` set when a file cannot be written.
bool writePack(const std::filesystem::path& dir, std::ostream& progress, std::string* error);

// Whether a sound file's bytes decode; false with `why` when they do not. The sound decoder
// lives with the desktop's sound output, so the program hands it in.
using SoundCheck = std::function<bool(std::span<const uint8_t> bytes, std::string* why)>;

struct PackCheck {
    std::vector<std::string> missing;  // manifest files `dir` lacks (the game looks them up flat)
    std::vector<std::string> unused;   // files in `dir` the game never loads, relative paths;
                                       // anything in a subfolder counts, since lookups are flat
    // Manifest files that are there but do not decode, as "FILE: why": images, particle files
    // (and the texture they embed), and sounds when a SoundCheck is given.
    std::vector<std::string> broken;
};
PackCheck checkPack(const std::filesystem::path& dir, const SoundCheck& sound = {});

// `mapleday assets --out DIR` writes the pack; `mapleday assets --check DIR` compares a folder
// with the manifest and decodes what it has. `args` are the words after "assets". Returns the
// exit status: 0 all well, 1 the check found differences or broken files or the pack could not
// be written, 2 bad usage.
int runAssetsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const SoundCheck& sound = {});

}  // namespace assets
