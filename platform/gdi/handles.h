#pragma once
// The process-wide table of 16-bit bitmap handles. 0 is "no bitmap".
#include "platform/api.h"

#include <QImage>
#include <cstdint>
#include <memory>

namespace gdi {

using HBITMAP = uint16_t;

struct SharedImage; // a bitmap object's record: picture + handle

// The largest picture: 16-bit sides, and no more pixels than a file may hold.
constexpr int kMaxBitmapSide = 32767;
constexpr int64_t kMaxBitmapPixels = int64_t(64) << 20;
constexpr bool WithinBitmapLimits(int64_t width, int64_t height)
{
    return width <= kMaxBitmapSide && height <= kMaxBitmapSide && width * height <= kMaxBitmapPixels;
}

// The picture a handle names. Bitmap objects share it; copy on write replaces
// the whole record, so picture and handle always move together.
struct Picture {
    explicit Picture(QImage image = QImage()) : pixels(std::move(image)) {}
    QImage pixels; // Format_RGB32
    // The bitmap objects' record that owns the handle, while one does.
    std::weak_ptr<SharedImage> owner;
};
using PicturePtr = std::shared_ptr<Picture>;

namespace Handles {

// Registers a picture and returns its new handle, or 0 when the table is full.
PICTAVO_PLATFORM_API HBITMAP Create(PicturePtr picture);
// The picture a handle names, or null for 0 and unknown or deleted handles.
PICTAVO_PLATFORM_API PicturePtr Lookup(HBITMAP handle);
// Frees a handle; false for 0 and unknown or already deleted handles.
PICTAVO_PLATFORM_API bool Delete(HBITMAP handle);
// The number of handles alive now.
PICTAVO_PLATFORM_API int LiveCount();

} // namespace Handles

} // namespace gdi
