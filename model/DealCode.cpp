#include "model/DealCode.h"
#include "model/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace Model {

namespace {

constexpr char Digits[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr char CheckSymbols[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ*~$=U";
constexpr int CodeDigits = 46;  // 32^46 = 2^230 > 52!
constexpr int GroupLength = 5;

// A whole number of up to 256 bits, enough for 52! - 1, worked on with small
// multipliers and divisors only.
struct TBig {
    std::array<std::uint32_t, 8> Limbs{};  // least significant first

    void MultiplyAdd(std::uint32_t m, std::uint32_t a)
    {
        std::uint64_t carry = a;
        for (std::uint32_t& limb : Limbs) {
            const std::uint64_t v = std::uint64_t(limb) * m + carry;
            limb = std::uint32_t(v);
            carry = v >> 32;
        }
    }
    std::uint32_t DivideBy(std::uint32_t d)
    {
        std::uint64_t rest = 0;
        for (auto limb = Limbs.rbegin(); limb != Limbs.rend(); ++limb) {
            const std::uint64_t v = (rest << 32) | *limb;
            *limb = std::uint32_t(v / d);
            rest = v % d;
        }
        return std::uint32_t(rest);
    }
    bool IsZero() const
    {
        return std::all_of(Limbs.begin(), Limbs.end(), [](std::uint32_t l) { return l == 0; });
    }
};

int IdentityIndex(TIdentity id) { return id.Suit * RankCount + id.Rank - 1; }

// The value of a code character, or -1. Letters that look like digits are
// read as those digits.
int DigitValue(char c)
{
    if (c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
    if (c == 'O')
        return 0;
    if (c == 'I' || c == 'L')
        return 1;
    for (int v = 0; v < 32; ++v)
        if (Digits[v] == c)
            return v;
    return -1;
}

int CheckValue(char c)
{
    const int v = DigitValue(c);
    if (v >= 0)
        return v;
    for (int i = 32; i < 37; ++i)
        if (CheckSymbols[i] == c || (c == 'u' && CheckSymbols[i] == 'U'))
            return i;
    return -1;
}

}  // namespace

std::string DealCode(const TDeck& deck)
{
    // The order's rank among all orders (its Lehmer code read as a number):
    // each card counts the cards after it that come before it in a new deck.
    TBig number;
    for (int i = 0; i < CardCount; ++i) {
        std::uint32_t smaller = 0;
        for (int j = i + 1; j < CardCount; ++j)
            smaller += IdentityIndex(deck[j]) < IdentityIndex(deck[i]);
        number.MultiplyAdd(std::uint32_t(CardCount - i), smaller);
    }
    std::string digits(CodeDigits, '0');
    for (int i = CodeDigits - 1; i >= 0; --i)
        digits[std::size_t(i)] = Digits[number.DivideBy(32)];
    int check = 0;
    for (char c : digits)
        check = (check * 32 + DigitValue(c)) % 37;
    digits += CheckSymbols[check];
    std::string code;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && i % GroupLength == 0)
            code += '-';
        code += digits[i];
    }
    return code;
}

namespace {

// White space, as typed, pasted from a mail or left by a line break; the
// invisible marks that editors leave in text count as nothing too.
bool IsSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

// Hyphens and the dashes and long-vowel marks that a keyboard or an input
// method gives for one: ー and ｰ are what the Japanese input method types
// for "-", － its full-width hyphen.
bool IsHyphen(char32_t c)
{
    return c == '-' || c == 0xAD || (c >= 0x2010 && c <= 0x2015) || c == 0x2043 || c == 0x2212 || c == 0x30FC ||
           c == 0xFE58 || c == 0xFE63 || c == 0xFF0D || c == 0xFF70;
}

// Full-width letters, digits and signs are the ASCII ones (as compatibility
// normalisation reads them).
char32_t Narrow(char32_t c)
{
    return c >= 0xFF01 && c <= 0xFF5E ? c - 0xFEE0 : c;
}

struct TGiven {
    char Symbol;  // the ASCII character it is read as, or 0
    std::string_view Bytes;
    std::size_t Place, Offset;
};

}  // namespace

TCodeReading ReadDealCode(std::string_view text)
{
    TCodeReading reading;
    std::vector<TGiven> given;
    std::size_t place = 0, offset = 0;
    for (std::size_t at = 0; at < text.size(); ++offset) {
        const TUtf8Char c = NextUtf8(text, at);
        const std::string_view bytes = text.substr(at, c.Size);
        at += c.Size;
        const bool space = c.Valid && IsSpace(c.Code);
        if (place > 0 || !space)
            ++place;
        if (space || (c.Valid && IsHyphen(c.Code)))
            continue;
        const char32_t narrow = c.Valid ? Narrow(c.Code) : 0;
        const char symbol = narrow > 0 && narrow < 0x7F ? char(narrow) : 0;
        given.push_back({symbol, bytes, place, offset});
    }
    auto fault = [&](TCodeFault kind, const TGiven& at) {
        reading.Fault = kind;
        reading.Character = std::string(at.Bytes);
        reading.Place = at.Place;
        reading.Offset = at.Offset;
        return reading;
    };
    for (const TGiven& g : given)
        if (CheckValue(g.Symbol) < 0)
            return fault(TCodeFault::Character, g);
    reading.Count = given.size();
    if (given.size() != CodeDigits + 1) {
        reading.Fault = TCodeFault::Length;
        return reading;
    }
    TBig number;
    int check = 0;
    for (int i = 0; i < CodeDigits; ++i) {
        const int v = DigitValue(given[std::size_t(i)].Symbol);
        if (v < 0)
            return fault(TCodeFault::CheckOnly, given[std::size_t(i)]);
        number.MultiplyAdd(32, std::uint32_t(v));
        check = (check * 32 + v) % 37;
    }
    if (CheckValue(given.back().Symbol) != check) {
        reading.Fault = TCodeFault::Check;
        return reading;
    }
    // Back from the number to the Lehmer code, last card first.
    std::array<std::uint32_t, CardCount> smaller{};
    for (int i = CardCount - 1; i >= 0; --i)
        smaller[std::size_t(i)] = number.DivideBy(std::uint32_t(CardCount - i));
    if (!number.IsZero()) {
        reading.Fault = TCodeFault::NotADeck;
        return reading;
    }
    std::vector<int> left(CardCount);
    for (int i = 0; i < CardCount; ++i)
        left[std::size_t(i)] = i;
    for (int i = 0; i < CardCount; ++i) {
        const int index = left[smaller[std::size_t(i)]];
        left.erase(left.begin() + smaller[std::size_t(i)]);
        reading.Deck[std::size_t(i)] = TIdentity{std::uint8_t(index / RankCount), std::uint8_t(index % RankCount + 1)};
    }
    return reading;
}

TCodeFault ParseDealCode(std::string_view code, TDeck& deck)
{
    const TCodeReading reading = ReadDealCode(code);
    if (reading.Fault == TCodeFault::None)
        deck = reading.Deck;
    return reading.Fault;
}

std::string CodeFaultText(const TCodeReading& reading)
{
    const std::string character = "\"" + Quoted(reading.Character) + "\" at character " + std::to_string(reading.Place);
    switch (reading.Fault) {
    case TCodeFault::None:
        return "no fault";
    case TCodeFault::Length:
        return std::to_string(reading.Count) + " characters besides separators, a code has 47";
    case TCodeFault::Character:
        return character + " is not in a code";
    case TCodeFault::CheckOnly:
        return character + " stands only as the last, the check character";
    case TCodeFault::Check:
        return "the check character does not match";
    case TCodeFault::NotADeck:
        return "no deck has that number";
    }
    return "";
}

}  // namespace Model
