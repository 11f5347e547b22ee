// A deal's code: the deck's order when it is dealt, as a short text a person
// can read aloud or paste, and back. The code is the order's number among all
// 52! orders, written in 46 digits of Crockford's base 32 (0-9 and the
// letters without I, L, O and U), then one check character (the number
// modulo 37), in groups of five joined by hyphens: 56 characters.
#pragma once

#include "model/Position.h"

#include <string>
#include <string_view>

namespace Model {

// Longest text taken as a code.
constexpr std::size_t MaxDealCodeLength = 60;

std::string DealCode(const TDeck& deck);

// Why a text is no deal's code.
enum class TCodeFault {
    None,
    Length,     // not 47 characters once hyphens and spaces are left out
    Character,  // a character that is no digit of the code
    Check,      // the check character does not match: a character mistyped
    NotADeck,   // the number is past the last order of 52 cards
};

// Reads a code, in either case, with or without hyphens and spaces; O is
// read as 0, I and L as 1. On a fault the deck is left as it was.
TCodeFault ParseDealCode(std::string_view code, TDeck& deck);

// The fault in a few words of English, for lantern-solve.
const char* CodeFaultText(TCodeFault fault);

}  // namespace Model
