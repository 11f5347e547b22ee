// The drawing surface of a picture control: brush, pen, filled and outlined
// rectangles, and a stretching copy from another surface.
#pragma once

#include <cstdint>

class QImage;
class TImage;

using TColor = std::uint32_t;  // 0xRRGGBB

constexpr TColor clBlack = 0x000000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x808000;
constexpr TColor clTeal = 0x008080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;

enum TBrushStyle { bsSolid, bsDiagCross };

// A rectangle with exclusive right and bottom edges.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TPen {
    TColor Color = clBlack;
};

class TCanvas {
public:
    explicit TCanvas(TImage& owner) : owner(owner) {}

    TBrush Brush;
    TPen Pen;

    // The whole picture: (0, 0) to its width and height.
    TRect ClipRect();
    // Fills with the brush; a hatched brush draws only its lines.
    void FillRect(const TRect& r);
    // Outlined with the pen, filled with the brush; right and bottom exclusive.
    void Rectangle(int x1, int y1, int x2, int y2);
    // Plain copy of the source pixels, stretched to the destination rectangle.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

    QImage& Picture();

private:
    TImage& owner;
};
