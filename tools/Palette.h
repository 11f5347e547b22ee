// The sixteen colours every card is painted with. The sheet is stored as a
// 4-bit BMP, so each pixel is one of these entries.
#pragma once

#include <QRgb>
#include <array>
#include <cstdint>

namespace cardart {

enum Colour : std::uint8_t {
    Black, Maroon, Green, Olive, Navy, Purple, Teal, Silver,
    Gray, Red, Lime, Yellow, Blue, Fuchsia, Aqua, White
};

inline constexpr std::array<QRgb, 16> kPalette = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000,
    0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
    0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

inline QRgb rgbOf(Colour c) { return kPalette[c]; }

// Suits in the order of the sheet's rows.
enum class Suit { Clubs, Diamonds, Hearts, Spades };

inline bool isRed(Suit s) { return s == Suit::Diamonds || s == Suit::Hearts; }

} // namespace cardart
