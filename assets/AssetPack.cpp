/*
 * Writes the placeholder pack into a folder, and compares a folder with the manifest. writePack
 * walks the manifest in order and hands each entry to writeEntry, which picks the generator by
 * kind; the first failure ends the run and leaves the files already written in place. checkPack
 * first collects the names on disk, then tries to decode the manifest files it found. Both work
 * from manifest(), so they agree on what belongs in a pack.
 */
#include "assets/AssetPack.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "assets/ImageFiles.h"
#include "assets/ParticleFiles.h"
#include "assets/SoundFiles.h"
#include "engine/scene/ParticleFile.h"
#include "engine/texture/ImageDecoder.h"

namespace assets {
namespace fs = std::filesystem;

namespace {

// The game's letter font; any bold sans with the whole alphabet serves (package fonts-dejavu-core).
constexpr const char* kFontSource = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The flush pushes buffered bytes out while the result can still be tested; left to the
// destructor, a full disk would go unnoticed.
bool writeBytes(const fs::path& path, const void* data, size_t size, std::string* error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file.write(static_cast<const char*>(data), std::streamsize(size)) && file.flush())
        return true;
    if (error) *error = path.string() + ": cannot write";
    return false;
}

bool writeEntry(const AssetEntry& e, const fs::path& path, Speaker& speaker, std::string* error) {
    switch (e.kind) {
        case AssetKind::Image:
            return writeImageFile(path, drawPlaceholder(e), error);
        case AssetKind::Sound: {
            // The tone first, so a word that cannot be spoken still leaves a sound.
            const auto wav = toneWav(e.file);
            if (!writeBytes(path, wav.data(), wav.size(), error)) return false;
            // Nothing is read back from speak here: the tone is already a valid result, and
            // writePack gets the number of spoken words from finish().
            if (!e.say.empty()) speaker.speak(e.say, path);
            return true;
        }
        case AssetKind::Particle: {
            const std::string plist = particlePlist(e.file);
            // An empty description means the generator does not know this name, so a new particle
            // row in the manifest needs a description as well.
            if (plist.empty()) {
                if (error) *error = e.file + ": no particle description for it";
                return false;
            }
            return writeBytes(path, plist.data(), plist.size(), error);
        }
        case AssetKind::Font: {
            std::error_code ec;
            // Without overwrite_existing a second run into the same folder would fail here,
            // because copying onto an existing file is an error.
            fs::copy_file(kFontSource, path, fs::copy_options::overwrite_existing, ec);
            if (ec && error)
                *error = path.string() + ": cannot copy " + kFontSource + " (" + ec.message() + ")";
            return !ec;
        }
    }
    return false;
}

// No asset the game loads comes near this; a bigger file is not read whole to be checked.
constexpr std::uintmax_t kMaxCheckedBytes = 64u << 20;

// Takes the size before opening, so an oversized file costs no memory. A file of exactly 67108864
// bytes is still read. `why` is written without a test and must not be null.
std::optional<std::string> readForCheck(const fs::path& path, std::string* why) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size > kMaxCheckedBytes) {
        *why = ec ? "cannot be read" : "larger than 64 MB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // Catches a file that has a size but could not be opened: that sets the fail bit without the
    // end-of-file bit.
    if (!in && !in.eof()) {
        *why = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

// The span points into `text`, so the string has to outlive it; brokenBecause keeps the bytes in a
// local during the decoder's call.
std::span<const uint8_t> asBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A particle file decodes when its description parses and its texture can be had: the named
// image is in the folder (checked as an image of its own), or the embedded one decodes.
bool particleDecodes(const std::string& text, const fs::path& dir, std::string* why) {
    auto config = engine::parseParticleFile(text, why);
    if (!config) return false;
    std::error_code ec;
    const std::string& named = config->textureFile;
    // A name with a slash is not tried, as lookups are flat, and falls through to the embedded
    // texture. A missing file simply gives false, since the error goes to `ec`.
    if (!named.empty() && named.find('/') == std::string::npos &&
        fs::is_regular_file(dir / named, ec))
        return true;
    if (!config->textureData.empty()) {
        std::string embedded;
        if (engine::decodeEmbeddedTexture(config->textureData, &embedded)) return true;
        *why = "embedded texture: " + embedded;
        return false;
    }
    if (named.empty()) return true;  // the plain dot
    *why = "its texture " + named + " is not in the folder and none is embedded";
    return false;
}

// Why the file does not decode as the game would load it, or nothing when it does.
std::optional<std::string> brokenBecause(const AssetEntry& e, const fs::path& dir,
                                         const SoundCheck& sound) {
    // Fonts are not decoded at all, and sounds are skipped when the SoundCheck is empty; calling
    // an empty std::function would throw.
    if (e.kind == AssetKind::Font || (e.kind == AssetKind::Sound && !sound)) return std::nullopt;
    std::string why;
    const auto bytes = readForCheck(dir / e.file, &why);
    if (!bytes) return why;
    bool ok = true;
    switch (e.kind) {
        case AssetKind::Image:
            ok = engine::decodeImage(asBytes(*bytes), &why).has_value();
            break;
        case AssetKind::Particle:
            ok = particleDecodes(*bytes, dir, &why);
            break;
        case AssetKind::Sound:
            ok = sound(asBytes(*bytes), &why);
            break;
        case AssetKind::Font:
            break;
    }
    if (ok) return std::nullopt;
    // A decoder may fail without giving a reason. The text is filled in then, so the report line
    // still says something after the file name.
    return why.empty() ? "does not decode" : why;
}

}  // namespace

bool writePack(const fs::path& dir, std::ostream& progress, std::string* error) {
    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        if (error) *error = dir.string() + ": " + ec.message();
        return false;
    }
    const auto& all = manifest();
    // Indexed by the value of AssetKind, so a fifth kind needs a fifth slot here.
    std::array<int, 4> perKind{};
    Speaker speaker;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!writeEntry(all[i], dir / all[i].file, speaker, error)) return false;
        ++perKind[size_t(all[i].kind)];
        if ((i + 1) % 100 == 0) progress << "  " << i + 1 << " of " << all.size() << " files\n";
    }
    // Called before the elapsed time is taken, so whatever finish() still has to do is part of the
    // reported milliseconds.
    const int spoken = speaker.finish();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    progress << "wrote " << all.size() << " files to " << dir.string() << ": "
             << perKind[size_t(AssetKind::Image)] << " images, "
             << perKind[size_t(AssetKind::Sound)] << " sounds (" << spoken << " spoken), "
             << perKind[size_t(AssetKind::Particle)] << " particle files, "
             << perKind[size_t(AssetKind::Font)] << " font, in " << ms << " ms\n";
    return true;
}

// A folder that cannot be opened gives no files, so the whole manifest comes back as missing; the
// error itself is not reported. Callers that care test the folder first, as the command line does.
PackCheck checkPack(const fs::path& dir, const SoundCheck& sound) {
    PackCheck check;
    std::set<std::string> present;
    std::error_code ec;
    for (fs::recursive_directory_iterator
             it(dir, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The generic form uses forward slashes on every platform, which the test for a subfolder
        // relies on.
        const std::string rel = it->path().lexically_relative(dir).generic_string();
        // The game looks names up in the folder itself: a file in a subfolder is never loaded.
        if (rel.find('/') == std::string::npos && findEntry(rel))
            present.insert(rel);
        else
            check.unused.push_back(rel);
    }
    for (const auto& e : manifest()) {
        if (!present.count(e.file))
            check.missing.push_back(e.file);
        else if (auto why = brokenBecause(e, dir, sound))
            check.broken.push_back(e.file + ": " + *why);
    }
    // Directory order is unspecified and the manifest is grouped by screen; sorting gives the same
    // report for the same folder.
    std::sort(check.missing.begin(), check.missing.end());
    std::sort(check.broken.begin(), check.broken.end());
    std::sort(check.unused.begin(), check.unused.end());
    return check;
}

}  // namespace assets
