// Helps the end-to-end scripts see the screen:
//   picture_tool find SCREEN PICTURE   prints "x y" for every place where the
//       picture appears in the screenshot at natural size (its bottom-left
//       colour is transparent and matches anything)
//   picture_tool diff A B              prints "x y" for every pixel that
//       differs; exit status 1 when the sizes differ
#include <QImage>
#include <cstdio>
#include <cstring>

namespace {

QImage Load(const char *path)
{
    const QImage image = QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        std::fprintf(stderr, "picture_tool: cannot read %s\n", path);
    return image;
}

bool MatchesAt(const QImage &screen, const QImage &picture, int left, int top)
{
    const QRgb transparent = picture.pixel(0, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            if (c != transparent && c != screen.pixel(left + x, top + y))
                return false;
        }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "find") != 0 && std::strcmp(argv[1], "diff") != 0)) {
        std::fprintf(stderr, "usage: picture_tool find SCREEN PICTURE | diff A B\n");
        return 2;
    }
    const QImage a = Load(argv[2]), b = Load(argv[3]);
    if (a.isNull() || b.isNull())
        return 2;
    if (std::strcmp(argv[1], "find") == 0) {
        for (int top = 0; top + b.height() <= a.height(); ++top)
            for (int left = 0; left + b.width() <= a.width(); ++left)
                if (MatchesAt(a, b, left, top))
                    std::printf("%d %d\n", left, top);
        return 0;
    }
    if (a.size() != b.size())
        return 1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                std::printf("%d %d\n", x, y);
    return 0;
}
