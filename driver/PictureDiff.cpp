/*
 * Compares two folders of PNG files by name and by pixel count. Each folder is first reduced to a
 * sorted set of names, so pictures present on one side only are found before any file is read. The
 * names both share are then read, decoded if their bytes differ, counted, and held against the
 * allowance parsed earlier from text. Problems are gathered rather than stopping the comparison,
 * so one report covers the whole folder.
 */
#include "driver/PictureDiff.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

namespace driver {
namespace {

std::set<std::string> pngsIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    // With the error code given, a folder that cannot be opened yields an empty set instead of
    // throwing; for the reference that becomes "no pictures in ...".
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".png")
            names.insert(e.path().filename().string());
    return names;
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

long differingPixels(const engine::DecodedImage& a, const engine::DecodedImage& b) {
    // This must come before the loop, which uses the size of `a` to index both pixel arrays.
    if (a.width != b.width || a.height != b.height) return -1;
    long count = 0;
    for (size_t i = 0; i < size_t(a.width) * size_t(a.height); ++i)
        count += a.pixels[i] != b.pixels[i];
    return count;
}

bool parseAllowances(const std::string& text, Allowances& out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and the whole line is kept.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string name, rest;
        long count = -1;
        if (!(words >> name)) continue;
        // "a.png 12" passes; "a.png", "a.png -1" and "a.png 12 x" are refused, the last because
        // `rest` finds a word.
        if (!(words >> count) || count < 0 || (words >> rest)) {
            if (error) *error = "line " + std::to_string(number) + ": expected NAME COUNT";
            return false;
        }
        // A name listed twice keeps its last count. Entries read before a bad line stay in `out`.
        out[name] = count;
    }
    return true;
}

int compareFolders(const std::filesystem::path& reference, const std::filesystem::path& other,
                   const Allowances& allowed, std::ostream& report) {
    const auto mine = pngsIn(reference), theirs = pngsIn(other);
    int problems = 0;
    const auto problem = [&](const std::string& what) {
        report << "problem: " << what << "\n";
        ++problems;
    };
    if (mine.empty()) problem("no pictures in " + reference.string());
    for (const auto& name : theirs)
        if (!mine.count(name)) problem(name + " only in " + other.string());
    for (const auto& [name, count] : allowed)
        if (!mine.count(name)) problem(name + " has an allowance but no picture");
    for (const auto& name : mine) {
        if (!theirs.count(name)) {
            problem(name + " missing from " + other.string());
            continue;
        }
        const auto a = readFile(reference / name), b = readFile(other / name);
        long differing = 0;
        // Identical bytes need no decoding and count as 0, but still go through the allowance
        // check: with 12 allowed, 0 is a problem too.
        if (a != b) {
            std::string why;
            const auto da = engine::decodeImage(a, &why), db = engine::decodeImage(b, &why);
            if (!da || !db) {
                problem(name + " does not decode: " + why);
                continue;
            }
            differing = differingPixels(*da, *db);
        }
        const auto it = allowed.find(name);
        const long expected = it == allowed.end() ? 0 : it->second;
        report << name << ": " << differing << " pixels differ";
        if (expected) report << " (" << expected << " allowed)";
        report << "\n";
        // A size mismatch arrives as -1 and is told apart first, so it is not reported as a pixel
        // count.
        if (differing < 0)
            problem(name + " differs in size");
        else if (differing != expected)
            problem(name + ": " + std::to_string(differing) + " differing pixels, " +
                    std::to_string(expected) + " allowed");
    }
    return problems;
}

}  // namespace driver
