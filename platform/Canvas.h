// The drawing surface of a picture control: brush, pen, filled and outlined
// rectangles, and a stretching copy from another surface.
#pragma once

#include <QRect>

#include <cstdint>
#include <functional>

class QImage;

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

// The device pixels that a rectangle of logical pixels covers at a device
// pixel ratio: each edge rounded to the nearest device pixel, so rectangles
// that meet in logical pixels meet in device pixels too.
QRect DeviceRect(const QRect& logical, qreal ratio);

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TPen {
    TColor Color = clBlack;
};

// What a canvas draws on: a picture in the layout's pixels and, where the
// screen wants one, its copy in device pixels. The picture control is one
// (Image.h); the canvas knows it only so.
class TPictureSurface {
public:
    // The picture, made at the surface's size the first time it is needed.
    virtual QImage& Picture() = 0;
    // The picture in device pixels; null where a layout pixel is one.
    virtual QImage& FinePicture() = 0;
    // Draws on the fine picture, and keeps the drawing to draw again at
    // another density; a drawing that covers the whole picture starts afresh.
    virtual void DrawFine(const std::function<void(QImage&)>& drawing, bool wholePicture) = 0;
    // The fine picture now holds pixels that cannot be drawn again.
    virtual void LoseDrawings() = 0;
    // Called after drawing; the screen follows.
    virtual void PictureChanged(const QRect& area) = 0;

protected:
    ~TPictureSurface() = default;
};

class TCanvas {
public:
    explicit TCanvas(TPictureSurface& owner) : owner(owner) {}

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
    TPictureSurface& owner;
};
