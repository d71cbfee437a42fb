/*
 * Runs the "assets" command: it checks the words given, then either writes the pack or prints how
 * a folder differs from the manifest. Reports go to `out` and complaints to `err`, so the two can
 * be redirected apart.
 */
#include "assets/AssetPack.h"

namespace assets {
namespace {

constexpr const char* kUsage =
    "usage: mapleday assets --out DIR     write the placeholder asset pack into DIR\n"
    "       mapleday assets --check DIR   list the files DIR lacks, those that do not decode, and "
    "the files the game never loads\n";

int check(const std::filesystem::path& dir, std::ostream& out, std::ostream& err,
          const SoundCheck& sound) {
    // Tested first because checkPack would report a mistyped folder as one with every file
    // missing.
    if (!std::filesystem::is_directory(dir)) {
        err << "mapleday assets: " << dir.string() << " is not a folder\n";
        return 1;
    }
    const PackCheck c = checkPack(dir, sound);
    for (const auto& f : c.missing) out << "missing: " << f << "\n";
    for (const auto& f : c.broken) out << "broken: " << f << "\n";
    for (const auto& f : c.unused) out << "unused: " << f << "\n";
    out << manifest().size() << " files in the manifest; " << c.missing.size() << " missing, "
        << c.broken.size() << " broken, " << c.unused.size() << " unused in " << dir.string()
        << "\n";
    // Unused files count too: a complete folder with one stray notes.txt still gives 1.
    return c.missing.empty() && c.broken.empty() && c.unused.empty() ? 0 : 1;
}

}  // namespace

int runAssetsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const SoundCheck& sound) {
    // Help that was asked for is a success and goes to `out`; the same text after bad usage goes
    // to `err`.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    if (args.size() != 2 || (args[0] != "--out" && args[0] != "--check") || args[1].empty()) {
        err << "mapleday assets: expected --out DIR or --check DIR\n" << kUsage;
        return 2;
    }
    if (args[0] == "--check") return check(args[1], out, err, sound);
    std::string error;
    if (!writePack(args[1], out, &error)) {
        err << "mapleday assets: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace assets
