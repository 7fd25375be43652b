#include "vcl/glyph.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPaintDevice>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <map>
#include <tuple>

namespace vcl {

namespace {

// Icons already built, by the picture's content (QImage::cacheKey changes
// with every write), image count and pressed look. The same button
// pictures come back in every window of a process; the bound keeps
// pictures that come and go (the test buttons' glyphs) from piling up, and
// a picture larger than any button picture is not kept past its buttons.
using IconKey = std::tuple<qint64, int, bool>;
constexpr std::size_t kMaxCachedIcons = 256;
constexpr qint64 kMaxCachedPictureBytes = 128 * 128 * 4;

// Its pixmaps go with the application, not at the end of the process.
std::map<IconKey, QIcon> &BuiltIcons()
{
    static auto *icons = [] {
        qAddPostRoutine([] { BuiltIcons().clear(); });
        return new std::map<IconKey, QIcon>;
    }();
    return *icons;
}

// `part` of image `index` of the picture, as ARGB32 with the transparent
// colour cleared.
QImage ImagePart(const QImage &whole, int index, QSize size, const QRect &part)
{
    const QRgb transparent = whole.pixel(0, whole.height() - 1) & RGB_MASK;
    QImage image = whole.copy(index * size.width() + part.x(), part.y(), part.width(), part.height())
                       .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & RGB_MASK) == transparent)
                line[x] = 0;
        }
    }
    return image;
}

// One glyph's looks, made from the picture only where a paint reaches: a
// picture larger than its button costs no more than the part it shows.
// Each look is the image Qt's own icon would pick for it (a missing
// disabled image is the up image in the style's disabled rendering), and
// the last part made of each look is kept. Nothing goes to Qt's pixmap
// cache, so icons made and dropped leave nothing behind there.
class GlyphIconEngine final : public QIconEngine {
public:
    GlyphIconEngine(const QImage &whole, int numGlyphs, bool pressed)
        : whole_(whole), size_(whole.width() / numGlyphs, whole.height()), numGlyphs_(numGlyphs), pressed_(pressed)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        if (rect.size() != size_ || !device || device->devicePixelRatio() != 1 || !painter->transform().isInvertible() ||
            painter->transform().isRotating()) {
            painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
            return;
        }
        QRect reach = painter->transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
        if (painter->hasClipping())
            reach &= painter->clipBoundingRect().toAlignedRect();
        const QRect part = reach.translated(-rect.topLeft()) & QRect(QPoint(0, 0), size_);
        if (!part.isEmpty())
            painter->drawPixmap(rect.topLeft() + part.topLeft(), Look(mode, state, part));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        QSize actual = size_;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize actual = actualSize(size, mode, state);
        if (actual == size_)
            return Look(mode, state, QRect(QPoint(0, 0), size_));
        // Scaled before the disabled rendering, as Qt's own icon does it.
        const QImage scaled = ImagePart(whole_, Index(mode, state), size_, QRect(QPoint(0, 0), size_))
                                  .scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return Rendered(mode, state, QPixmap::fromImage(scaled));
    }

    QIconEngine *clone() const override { return new GlyphIconEngine(whole_, numGlyphs_, pressed_); }
    QString key() const override { return QStringLiteral("pictavo.glyph"); }
    bool isNull() override { return size_.isEmpty(); }

private:
    bool Has(int index) const { return index < numGlyphs_; }
    bool OwnImage(QIcon::Mode mode) const { return mode == QIcon::Normal || (mode == QIcon::Disabled && Has(1)); }

    // 0 up, 1 disabled, 2 clicked, 3 down, with Qt's fall-backs.
    int Index(QIcon::Mode mode, QIcon::State state) const
    {
        if (mode == QIcon::Disabled && Has(1))
            return 1;
        if (state == QIcon::On)
            return Has(3) ? 3 : 0;
        return pressed_ && Has(2) ? 2 : 0;
    }

    QPixmap Rendered(QIcon::Mode mode, QIcon::State, QPixmap pixmap) const
    {
        if (OwnImage(mode) || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return pixmap;
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        return generated.isNull() ? pixmap : generated;
    }

    QPixmap Look(QIcon::Mode mode, QIcon::State state, const QRect &part)
    {
        Kept &kept = kept_[{mode, state}];
        if (kept.pixmap.isNull() || kept.part != part) {
            kept.part = part;
            kept.pixmap = Rendered(mode, state, QPixmap::fromImage(ImagePart(whole_, Index(mode, state), size_, part)));
        }
        return kept.pixmap;
    }

    struct Kept {
        QRect part;
        QPixmap pixmap;
    };
    const QImage whole_; // shared with the bitmap, not copied
    const QSize size_;
    const int numGlyphs_;
    const bool pressed_;
    std::map<std::pair<QIcon::Mode, QIcon::State>, Kept> kept_;
};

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
    return ImagePart(bitmap_.Image(), index, size, QRect(QPoint(0, 0), size));
}

QIcon TButtonGlyph::Icon(bool pressed) const
{
    if (bitmap_.Empty())
        return QIcon();
    if (bitmap_.Image().sizeInBytes() > kMaxCachedPictureBytes)
        return BuildIcon(pressed);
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
    if (ImageSize().isEmpty())
        return QIcon();
    return QIcon(new GlyphIconEngine(bitmap_.Image(), numGlyphs_, pressed));
}

} // namespace vcl
