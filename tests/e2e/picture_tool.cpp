// Helps the end-to-end scripts see the screen:
//   picture_tool find SCREEN PICTURE   prints "x y" for every place where the
//       picture appears in the screenshot at natural size (its bottom-left
//       colour is transparent and matches anything)
//   picture_tool find-wider SCREEN PICTURE   the same for the picture
//       stretched one pixel wider, as a bitmap grid draws it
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

bool MatchesAt(const QImage &screen, const QImage &picture, QRgb transparent, int left, int top)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto *want = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        const auto *seen = reinterpret_cast<const QRgb *>(screen.constScanLine(top + y)) + left;
        for (int x = 0; x < picture.width(); ++x)
            if (want[x] != transparent && want[x] != seen[x])
                return false;
    }
    return true;
}

// The picture stretched one pixel wider as StretchBlt does it: destination
// column j takes source column ceil((2j + 1) * S / 2D) - 1.
QImage OneWider(const QImage &picture)
{
    const int s = picture.width(), d = s + 1;
    QImage wider(d, picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int j = 0; j < d; ++j)
            wider.setPixel(j, y, picture.pixel(((2 * j + 1) * s + 2 * d - 1) / (2 * d) - 1, y));
    return wider;
}

void PrintPlaces(const QImage &screen, const QImage &picture)
{
    const QRgb transparent = picture.pixel(0, picture.height() - 1);
    for (int top = 0; top + picture.height() <= screen.height(); ++top)
        for (int left = 0; left + picture.width() <= screen.width(); ++left)
            if (MatchesAt(screen, picture, transparent, left, top))
                std::printf("%d %d\n", left, top);
}

} // namespace

int main(int argc, char **argv)
{
    const char *command = argc == 4 ? argv[1] : "";
    const bool find = std::strcmp(command, "find") == 0, findWider = std::strcmp(command, "find-wider") == 0;
    if (!find && !findWider && std::strcmp(command, "diff") != 0) {
        std::fprintf(stderr, "usage: picture_tool find|find-wider SCREEN PICTURE | diff A B\n");
        return 2;
    }
    const QImage a = Load(argv[2]), b = Load(argv[3]);
    if (a.isNull() || b.isNull())
        return 2;
    if (find || findWider) {
        PrintPlaces(a, find ? b : OneWider(b));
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
