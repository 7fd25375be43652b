#include "vcl/glyph.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>
#include <tuple>

namespace vcl {

namespace {

// Icons already built, by the picture's content (QImage::cacheKey changes
// with every write), image count and pressed look. The same button
// pictures come back in every window of a process; the bound keeps
// pictures that come and go (the test buttons' glyphs) from piling up.
using IconKey = std::tuple<qint64, int, bool>;
constexpr std::size_t kMaxCachedIcons = 256;

// Its pixmaps go with the application, not at the end of the process.
std::map<IconKey, QIcon> &BuiltIcons()
{
    static auto *icons = [] {
        qAddPostRoutine([] { BuiltIcons().clear(); });
        return new std::map<IconKey, QIcon>;
    }();
    return *icons;
}

} // namespace

void TButtonGlyph::SetNumGlyphs(int count)
{
    numGlyphs_ = std::clamp(count, 1, 4);
}

QSize TButtonGlyph::ImageSize() const
{
    if (bitmap_.Empty())
        return QSize(0, 0);
    return QSize(bitmap_.Width() / numGlyphs_, bitmap_.Height());
}

QImage TButtonGlyph::Image(int index) const
{
    const QSize size = ImageSize();
    if (index < 0 || index >= numGlyphs_ || size.isEmpty())
        return QImage();
    const QImage &whole = bitmap_.Image();
    const QRgb transparent = whole.pixel(0, whole.height() - 1);
    QImage image = whole.copy(index * size.width(), 0, size.width(), size.height())
                       .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & RGB_MASK) == (transparent & RGB_MASK))
                line[x] = 0;
        }
    }
    return image;
}

QIcon TButtonGlyph::Icon(bool pressed) const
{
    if (bitmap_.Empty())
        return QIcon();
    std::map<IconKey, QIcon> &icons = BuiltIcons();
    const IconKey key{bitmap_.Image().cacheKey(), numGlyphs_, pressed};
    if (const auto found = icons.find(key); found != icons.end())
        return found->second;
    if (icons.size() >= kMaxCachedIcons)
        icons.clear();
    return icons[key] = BuildIcon(pressed);
}

QIcon TButtonGlyph::BuildIcon(bool pressed) const
{
    const QImage up = Image(0);
    if (up.isNull())
        return QIcon();
    const QImage clicked = Image(2);
    const QImage down = Image(3);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(pressed && !clicked.isNull() ? clicked : up), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(down.isNull() ? up : down), QIcon::Normal, QIcon::On);
    const QImage disabled = Image(1);
    if (!disabled.isNull()) {
        icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled, QIcon::Off);
        icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled, QIcon::On);
    }
    return icon;
}

} // namespace vcl
