#include "assets/AssetPack.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <set>

#include "assets/ImageFiles.h"
#include "assets/ParticleFiles.h"
#include "assets/SoundFiles.h"

namespace assets {
namespace fs = std::filesystem;

namespace {

// The game's letter font; any bold sans with the whole alphabet serves (package fonts-dejavu-core).
constexpr const char* kFontSource = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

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
            if (!e.say.empty()) speaker.speak(e.say, path);
            return true;
        }
        case AssetKind::Particle: {
            const std::string plist = particlePlist(e.file);
            if (plist.empty()) {
                if (error) *error = e.file + ": no particle description for it";
                return false;
            }
            return writeBytes(path, plist.data(), plist.size(), error);
        }
        case AssetKind::Font: {
            std::error_code ec;
            fs::copy_file(kFontSource, path, fs::copy_options::overwrite_existing, ec);
            if (ec && error)
                *error = path.string() + ": cannot copy " + kFontSource + " (" + ec.message() + ")";
            return !ec;
        }
    }
    return false;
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
    std::array<int, 4> perKind{};
    Speaker speaker;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!writeEntry(all[i], dir / all[i].file, speaker, error)) return false;
        ++perKind[size_t(all[i].kind)];
        if ((i + 1) % 100 == 0) progress << "  " << i + 1 << " of " << all.size() << " files\n";
    }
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

PackCheck checkPack(const fs::path& dir) {
    PackCheck check;
    std::set<std::string> present;
    std::error_code ec;
    for (fs::recursive_directory_iterator
             it(dir, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string rel = it->path().lexically_relative(dir).generic_string();
        // The game looks names up in the folder itself: a file in a subfolder is never loaded.
        if (rel.find('/') == std::string::npos && findEntry(rel))
            present.insert(rel);
        else
            check.unused.push_back(rel);
    }
    for (const auto& e : manifest())
        if (!present.count(e.file)) check.missing.push_back(e.file);
    std::sort(check.missing.begin(), check.missing.end());
    std::sort(check.unused.begin(), check.unused.end());
    return check;
}

}  // namespace assets
