// Checked small integers and the two run-time errors the game can raise.
//
// Card numbers, pile numbers and slots each fit in one byte, and table
// coordinates in sixteen bits. Every value computed for one of them is checked
// against its range; a value outside raises ERangeError. Arithmetic on plain
// 32-bit integers that overflows raises EIntOverflow. Both are reported where
// an event enters the game (`Guarded`), as every error the game raises is.
#pragma once

#include <cstdint>
#include <exception>
#include <limits>

class ERangeError : public std::exception {
public:
    const char* what() const noexcept override { return "Range check error"; }
};

class EIntOverflow : public std::exception {
public:
    const char* what() const noexcept override { return "Integer overflow"; }
};

// An integer limited to Lo..Hi. Converts implicitly from and to int, so that
// arithmetic reads naturally; every conversion into the type is checked.
template <int Lo, int Hi, typename Store>
class TRanged {
public:
    constexpr TRanged() = default;
    constexpr TRanged(long long v) : value(check(v)) {}  // NOLINT: implicit on purpose
    constexpr operator int() const { return value; }

    TRanged& operator++() { value = check(static_cast<long long>(value) + 1); return *this; }
    TRanged& operator--() { value = check(static_cast<long long>(value) - 1); return *this; }

    static constexpr int Low = Lo;
    static constexpr int High = Hi;

private:
    static constexpr Store check(long long v)
    {
        if (v < Lo || v > Hi)
            throw ERangeError();
        return static_cast<Store>(v);
    }
    Store value = static_cast<Store>(Lo);
};

using TCardNumber = TRanged<0, 51, std::uint8_t>;   // index into the deck
using TPileNumber = TRanged<0, 12, std::uint8_t>;   // index into the piles
using TSlot = TRanged<0, 24, std::uint8_t>;         // a pile's count, or a 1-based place in it
using TCoord = TRanged<0, 65535, std::uint16_t>;    // a table coordinate

// 32-bit arithmetic that raises EIntOverflow instead of wrapping.
inline int CheckedAdd(int a, int b)
{
    int r;
    if (__builtin_add_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

inline int CheckedSub(int a, int b)
{
    int r;
    if (__builtin_sub_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

inline int CheckedMul(int a, int b)
{
    int r;
    if (__builtin_mul_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}
