// The window icon: a yellow lantern-moon face on a transparent ground.
#pragma once

#include <QImage>

namespace cardart {

inline constexpr int kIconSize = 32;

// 32 x 32 indexed image; colour 0 is fully transparent.
QImage renderIcon();

} // namespace cardart
