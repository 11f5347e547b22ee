// Text as people and programs hand it over: UTF-8 read one character at a
// time, whatever bytes it holds, and quoted safely in a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Model {

// One character of UTF-8 text. A byte that begins no well-formed character
// (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate) is a character of its own, one byte long and not Valid.
struct TUtf8Char {
    char32_t Code = 0;
    std::size_t Size = 1;
    bool Valid = true;
};

// The character that begins at byte `at` (at < text.size()).
TUtf8Char NextUtf8(std::string_view text, std::size_t at);

// A character that a terminal or a message must not be handed raw: controls
// (C0, DEL, C1), the marks that turn the writing direction, line and
// paragraph separators, and invalid bytes.
bool IsUnsafe(const TUtf8Char& c);

// The text as a message quotes it: at most `most` characters, an unsafe
// character written as an escape (\x1b, \x00; \xff for an invalid byte;
// \u009b, \u202e), a backslash or double quote escaped with a backslash, and "..."
// after a text that was shortened.
std::string Quoted(std::string_view text, std::size_t most = 32);

}  // namespace Model
