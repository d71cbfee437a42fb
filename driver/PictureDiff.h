#pragma once
// Two runs' pictures compared pixel by pixel: the tour drawn on another processor must give the
// pictures drawn here, apart from differences that were counted and explained beforehand.
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "engine/texture/ImageDecoder.h"

namespace driver {

// Pixels whose premultiplied ARGB differs; -1 when the sizes differ.
long differingPixels(const engine::DecodedImage& a, const engine::DecodedImage& b);

// Picture name -> the exact number of pixels allowed to differ. Read from lines "NAME COUNT";
// '#' starts a comment. False with `error` set for a line that is neither.
using Allowances = std::map<std::string, long>;
bool parseAllowances(const std::string& text, Allowances& out, std::string* error);

// Every PNG in `reference` against the one of the same name in `other`: each must differ in
// exactly the allowed number of pixels (0 where none is listed), so a new difference and a
// stale allowance both fail. Pictures on one side only fail too, and so does an empty
// `reference`. Writes a line per picture and per problem; returns the number of problems.
int compareFolders(const std::filesystem::path& reference, const std::filesystem::path& other,
                   const Allowances& allowed, std::ostream& report);

}  // namespace driver
