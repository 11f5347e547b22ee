// The icon: a yellow lantern-moon face on a transparent ground, drawn from one
// set of outlines at every size.
#pragma once

#include <QByteArray>
#include <QImage>

namespace cardart {

inline constexpr int kIconSize = 32;

// The window icon: 32 x 32 indexed image in the sheet's colours, hard edges;
// colour 0 is fully transparent.
QImage renderIcon();

// The icon at size x size with smooth (antialiased) edges, for menus and docks.
QImage renderSmoothIcon(int size);

// The icon as an SVG document of the same outlines on a 32 x 32 grid.
QByteArray iconSvg();

} // namespace cardart
