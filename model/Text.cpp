/*
 * Decodes UTF-8 strictly, one character per call, and uses that to quote arbitrary bytes in
 * messages. The decoder reports bad input in its result rather than failing, and always advances
 * by at least one byte, so a caller's loop ends on any input.
 */
#include "model/Text.h"

#include <cstdio>

namespace Model {

TUtf8Char NextUtf8(std::string_view text, std::size_t at)
{
    // A plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
    // fail the range tests.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t size = 0;
    char32_t code = 0;
    char32_t least = 0;  // the smallest code point a sequence of this size may carry
    // C0 and C1 could only begin overlong forms, and F5 upwards only codes beyond 0x10FFFF, so
    // neither is accepted as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {lead, 1, false};
    }
    // Must come before the loop, which reads the following bytes without checking the end.
    if (at + size > text.size())
        return {lead, 1, false};
    for (std::size_t i = 1; i < size; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return {lead, 1, false};
        // Each continuation byte adds six bits: E3 81 AE gives 0x3, 0xC1, then 0x306E.
        code = (code << 6) | (next & 0x3F);
    }
    // E0 80 80 is caught here as overlong (0 is below 0x800), and ED A0 80 as the surrogate
    // 0xD800.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {lead, 1, false};
    return {code, size, true};
}

bool IsUnsafe(const TUtf8Char& c)
{
    // Code is then just the raw byte, and 0xFF would pass the ranges below as an ordinary letter.
    if (!c.Valid)
        return true;
    const char32_t u = c.Code;
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F ||
           (u >= 0x2028 && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

std::string Quoted(std::string_view text, std::size_t most)
{
    std::string quoted;
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        // Checked only while text remains, so exactly 32 characters stay whole and a 33rd brings
        // the dots.
        if (count == most)
            return quoted + "...";
        const TUtf8Char c = NextUtf8(text, at);
        char escape[16];
        if (!IsUnsafe(c)) {
            if (c.Code == '\\' || c.Code == '"')
                quoted += '\\';
            quoted.append(text.substr(at, c.Size));
        } else if (!c.Valid || c.Code < 0x80) {
            std::snprintf(escape, sizeof escape, "\\x%02x", unsigned(c.Code));
            quoted += escape;
        } else {
            // The highest code that gets here is 0x2069, so four digits are enough.
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c.Code));
            quoted += escape;
        }
        at += c.Size;
    }
    return quoted;
}

}  // namespace Model
