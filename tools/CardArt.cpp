// cardart: draws Lantern's card sheet and window icon.
//
//   cardart sheet OUT.bmp   the 936 x 480 sheet of 65 cells, 4-bit BMP
//   cardart icon OUT.png    the 32 x 32 window icon, indexed PNG
//
// Everything is drawn by this program from shapes and pixel patterns (no
// fonts, no window system), and the same output is written on every run.
#include "CardSheet.h"
#include "Icon.h"

#include <QString>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "sheet") != 0 && std::strcmp(argv[1], "icon") != 0)) {
        std::fprintf(stderr, "usage: %s sheet OUT.bmp | icon OUT.png\n", argc > 0 ? argv[0] : "cardart");
        return 2;
    }
    const bool sheet = std::strcmp(argv[1], "sheet") == 0;
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QImage image = sheet ? cardart::renderSheet() : cardart::renderIcon();
    if (!image.save(out, sheet ? "BMP" : "PNG")) {
        std::fprintf(stderr, "cardart: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
