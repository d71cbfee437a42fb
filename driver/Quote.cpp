/*
 * Builds the escaped copy one byte at a time; the limit counts bytes of the input, so an escape
 * such as \x1b uses up one, not four.
 */
#include "driver/Quote.h"

#include <cstdio>

namespace driver {

std::string quoted(std::string_view text, size_t limit) {
    std::string out;
    size_t shown = 0;
    for (const char c : text) {
        // Tested only when another byte follows: with limit 3, "abc" stays whole and "abcd"
        // becomes "abc...".
        if (shown == limit) return out + "...";
        // Unsigned, so bytes from 0x80 up are not taken for control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Four characters and the terminating zero.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += c;
        }
        ++shown;
    }
    return out;
}

std::string quotedPath(std::string_view path) { return quoted(path, std::string_view::npos); }

}  // namespace driver
