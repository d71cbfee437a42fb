#pragma once
// Text from the user (a script line, an option's value, a path) as it may appear in a message:
// control bytes shown escaped, so nothing reaches the terminal that it would act on, and cut
// to a length that fits a line.
#include <cstddef>
#include <string>
#include <string_view>

namespace driver {

// Lines and values quote at most this many characters of what was written.
constexpr size_t kQuotedMax = 80;

// `text` with control bytes (and DEL) written as \t, \r, \n or \xHH; longer than `limit`
// characters, its first `limit` followed by "...".
std::string quoted(std::string_view text, size_t limit = kQuotedMax);
// A path: escaped the same way, but whole, since a cut path names another file.
std::string quotedPath(std::string_view path);

}  // namespace driver
