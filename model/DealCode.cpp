#include "model/DealCode.h"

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

TCodeFault ParseDealCode(std::string_view code, TDeck& deck)
{
    if (code.size() > MaxDealCodeLength)
        return TCodeFault::Length;
    std::string digits;
    for (char c : code)
        if (c != '-' && c != ' ')
            digits += c;
    if (digits.size() != CodeDigits + 1)
        return TCodeFault::Length;
    TBig number;
    int check = 0;
    for (int i = 0; i < CodeDigits; ++i) {
        const int v = DigitValue(digits[std::size_t(i)]);
        if (v < 0)
            return TCodeFault::Character;
        number.MultiplyAdd(32, std::uint32_t(v));
        check = (check * 32 + v) % 37;
    }
    const int given = CheckValue(digits.back());
    if (given < 0)
        return TCodeFault::Character;
    if (given != check)
        return TCodeFault::Check;
    // Back from the number to the Lehmer code, last card first.
    std::array<std::uint32_t, CardCount> smaller{};
    for (int i = CardCount - 1; i >= 0; --i)
        smaller[std::size_t(i)] = number.DivideBy(std::uint32_t(CardCount - i));
    if (!number.IsZero())
        return TCodeFault::NotADeck;
    std::vector<int> left(CardCount);
    for (int i = 0; i < CardCount; ++i)
        left[std::size_t(i)] = i;
    for (int i = 0; i < CardCount; ++i) {
        const int index = left[smaller[std::size_t(i)]];
        left.erase(left.begin() + smaller[std::size_t(i)]);
        deck[std::size_t(i)] = TIdentity{std::uint8_t(index / RankCount), std::uint8_t(index % RankCount + 1)};
    }
    return TCodeFault::None;
}

const char* CodeFaultText(TCodeFault fault)
{
    switch (fault) {
    case TCodeFault::None:
        return "no fault";
    case TCodeFault::Length:
        return "a code has 47 characters besides hyphens";
    case TCodeFault::Character:
        return "a character that is not in a code";
    case TCodeFault::Check:
        return "the check character does not match";
    case TCodeFault::NotADeck:
        return "no deck has that number";
    }
    return "";
}

}  // namespace Model
