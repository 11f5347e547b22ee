// A deal's code: the deck's order when it is dealt, as a short text a person
// can read aloud or paste, and back. The code is the order's number among all
// 52! orders, written in 46 digits of Crockford's base 32 (0-9 and the
// letters without I, L, O and U), then one check character (the number
// modulo 37), in groups of five joined by hyphens: 56 characters. The check
// character may also be one of * ~ $ = U.
#pragma once

#include "model/Position.h"

#include <string>
#include <string_view>

namespace Model {

// Longest text the game's entry takes for a code: the 56 characters with
// room for separators typed more generously.
constexpr std::size_t MaxDealCodeLength = 120;

std::string DealCode(const TDeck& deck);

// Why a text is no deal's code.
enum class TCodeFault {
    None,
    Length,     // not 47 characters once the separators are left out
    Character,  // a character that is no digit of the code
    CheckOnly,  // a character that stands only as the check character, among the digits
    Check,      // the check character does not match: a character mistyped
    NotADeck,   // the number is past the last order of 52 cards
};

// What reading a code found: the deck, or the fault in the terms of the text
// as it was given.
struct TCodeReading {
    TCodeFault Fault = TCodeFault::None;
    TDeck Deck{};
    // Length: the characters given, the separators left out.
    std::size_t Count = 0;
    // Character, CheckOnly: the character as given (its bytes), where it
    // stands: Place counts the code's characters from 1, separators
    // included, from the first that is not white space; Offset counts the
    // characters before it in the whole text.
    std::string Character;
    std::size_t Place = 0;
    std::size_t Offset = 0;
};

// Reads a code from UTF-8 text. White space around it is left out; white
// space and hyphens (-, ー, －, ‐ and the other dashes) anywhere in it
// separate groups and count for nothing; full-width letters and digits are
// read as their ASCII forms, in either case. O is read as 0, I and L as 1,
// as the letters that look like those digits.
TCodeReading ReadDealCode(std::string_view text);

// The same, giving only the fault; on a fault the deck is left as it was.
TCodeFault ParseDealCode(std::string_view code, TDeck& deck);

// The fault in a few words of English, with the character quoted, for
// lantern-solve.
std::string CodeFaultText(const TCodeReading& reading);

}  // namespace Model
