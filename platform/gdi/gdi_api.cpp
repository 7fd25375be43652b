// The host-facing C API over the handle table. Colours cross it as
// 0x00RRGGBB; nothing may throw through it.
// The library hides its symbols by default; its C face is exported whole.
#pragma GCC visibility push(default)
#include "pictavo/gdi.h"
#pragma GCC visibility pop

#include "platform/gdi/bmpfile.h"
#include "platform/gdi/handles.h"

namespace {

constexpr uint32_t kNoPixel = 0xFFFFFFFF;

gdi::PicturePtr Find(uint16_t bitmap)
{
    gdi::PicturePtr picture = gdi::Handles::Lookup(bitmap);
    return picture && !picture->pixels.isNull() ? picture : nullptr;
}

uint16_t Register(QImage pixels)
{
    if (pixels.isNull())
        return 0;
    return gdi::Handles::Create(std::make_shared<gdi::Picture>(gdi::Picture{std::move(pixels)}));
}

} // namespace

extern "C" {

uint16_t gdi_load_bitmap_file(const char *path)
{
    if (!path)
        return 0;
    try {
        gdi::FileVersion version;
        return Register(gdi::ReadBmp(path, path, version));
    } catch (...) {
        return 0; // the C face reports an unreadable or malformed file as 0
    }
}

int gdi_save_bitmap_file(uint16_t bitmap, const char *path)
{
    const gdi::PicturePtr picture = Find(bitmap);
    if (!picture || !path)
        return 0;
    try {
        gdi::WriteBmpFile(path, picture->pixels);
        return 1;
    } catch (...) {
        return 0; // the C face reports a failed write as 0
    }
}

uint16_t gdi_create_bitmap(int width, int height, const uint32_t *pixels)
{
    if (width <= 0 || height <= 0 || !gdi::WithinBitmapLimits(width, height))
        return 0;
    try {
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return 0;
        if (!pixels)
            image.fill(Qt::white);
        for (int y = 0; pixels && y < height; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                row[x] = 0xFF000000u | (pixels[size_t(y) * size_t(width) + size_t(x)] & 0x00FFFFFFu);
        }
        return Register(std::move(image));
    } catch (...) {
        return 0; // out of memory: the C face reports it as 0
    }
}

int gdi_get_bitmap_size(uint16_t bitmap, int *width, int *height)
{
    const gdi::PicturePtr picture = Find(bitmap);
    if (!picture)
        return 0;
    if (width)
        *width = picture->pixels.width();
    if (height)
        *height = picture->pixels.height();
    return 1;
}

int gdi_bitmap_exists(uint16_t bitmap) { return Find(bitmap) ? 1 : 0; }

uint32_t gdi_get_pixel(uint16_t bitmap, int x, int y)
{
    const gdi::PicturePtr picture = Find(bitmap);
    if (!picture || x < 0 || y < 0 || x >= picture->pixels.width() || y >= picture->pixels.height())
        return kNoPixel;
    return picture->pixels.pixel(x, y) & 0x00FFFFFFu;
}

int gdi_get_bitmap_bits(uint16_t bitmap, uint32_t *pixels, size_t count)
{
    const gdi::PicturePtr picture = Find(bitmap);
    if (!picture || !pixels)
        return 0;
    const QImage image = picture->pixels.convertToFormat(QImage::Format_RGB32);
    const size_t width = size_t(image.width());
    if (count / width < size_t(image.height()))
        return 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uint32_t *out = pixels + size_t(y) * width;
        for (size_t x = 0; x < width; ++x)
            out[x] = row[x] & 0x00FFFFFFu;
    }
    return 1;
}

int gdi_set_bitmap_bits(uint16_t bitmap, const uint32_t *pixels, size_t count)
{
    const gdi::PicturePtr picture = Find(bitmap);
    if (!picture || !pixels)
        return 0;
    QImage &image = picture->pixels;
    const size_t width = size_t(image.width());
    if (count % width != 0 || count / width != size_t(image.height()))
        return 0;
    try {
        if (image.format() != QImage::Format_RGB32)
            image.convertTo(QImage::Format_RGB32);
        // Detaches from every other image that shares these pixels, so only
        // this handle's picture changes.
        for (int y = 0; y < image.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            if (!row)
                return 0;
            const uint32_t *in = pixels + size_t(y) * width;
            for (size_t x = 0; x < width; ++x)
                row[x] = 0xFF000000u | (in[x] & 0x00FFFFFFu);
        }
    } catch (...) {
        return 0; // out of memory while detaching: no exception may cross the C API
    }
    return 1;
}

int gdi_delete_object(uint16_t bitmap) { return gdi::Handles::Delete(bitmap) ? 1 : 0; }

int gdi_live_objects(void) { return gdi::Handles::LiveCount(); }

} // extern "C"
