// cardart: draws Lantern's card sheets and icons.
//
//   cardart sheet OUT.bmp         the 936 x 480 sheet of 65 cells, 4-bit BMP
//   cardart sheet SCALE OUT.bmp   the same sheet drawn at SCALE (2) device
//                                 pixels a table pixel, for dense screens
//   cardart icon OUT.png          the 32 x 32 window icon, indexed PNG
//   cardart icon SIZE OUT.png     the icon at SIZE x SIZE, smooth edges
//   cardart icon svg OUT.svg      the icon as a scalable picture
//
// Everything is drawn by this program from shapes and pixel patterns (no
// fonts, no window system), and the same output is written on every run.
#include "CardSheet.h"
#include "Icon.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage(const char *program)
{
    std::fprintf(stderr,
                 "usage: %s sheet [SCALE] OUT.bmp | icon [SIZE] OUT.png | icon svg OUT.svg\n",
                 program);
    return 2;
}

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

int main(int argc, char **argv)
{
    const char *program = argc > 0 ? argv[0] : "cardart";
    if (argc < 3 || argc > 4)
        return usage(program);
    const bool sheet = std::strcmp(argv[1], "sheet") == 0;
    if (!sheet && std::strcmp(argv[1], "icon") != 0)
        return usage(program);
    const QString out = QString::fromLocal8Bit(argv[argc - 1]);
    bool written = false;
    if (argc == 4 && !sheet && std::strcmp(argv[2], "svg") == 0) {
        written = writeText(out, cardart::iconSvg());
    } else {
        int size = 0;
        if (argc == 4) {
            size = std::atoi(argv[2]);
            const bool valid = sheet ? size == 1 || size == FineSheetScale : size >= 16 && size <= 1024;
            if (!valid)
                return usage(program);
        }
        const QImage image = sheet ? cardart::renderSheet(size ? size : 1)
                                   : size ? cardart::renderSmoothIcon(size) : cardart::renderIcon();
        written = image.save(out, sheet ? "BMP" : "PNG");
    }
    if (!written) {
        std::fprintf(stderr, "cardart: cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    return 0;
}
