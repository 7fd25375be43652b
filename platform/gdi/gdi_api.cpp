// The host-facing C API over the handle table. Colours cross it as
// 0x00RRGGBB; nothing may throw through it. Every call leaves why it failed
// (or GDI_ERROR_NONE) in the calling thread's error code.
// The library hides its symbols by default; its C face is exported whole.
#pragma GCC visibility push(default)
#include "pictavo/gdi.h"
#pragma GCC visibility pop

#include "platform/gdi/bmpfile.h"
#include "platform/gdi/handles.h"

#include <new>

namespace {

// Cannot be mistaken for a real pixel: gdi_get_pixel masks what it reads to 24 bits, so a
// successful result is at most 0x00FFFFFF.
constexpr uint32_t kNoPixel = 0xFFFFFFFF;

// One code per thread, so a failure in one thread does not disturb what another reads. It is
// overwritten by the next call that returns through Outcome, success included; gdi_last_error,
// gdi_error_text and gdi_version leave it alone.
thread_local int lastError = GDI_ERROR_NONE;

// Sets this thread's error code and passes the call's result through, so a
// call says what it returns and why in one statement.
template <class Result>
Result Outcome(Result result, int error)
{
    lastError = error;
    return result;
}

// The code for an error raised by the file or pixel code below; `otherwise`
// for the rest (a file that cannot be read, or written, or decoded).
int ErrorOf(const std::exception_ptr &error, int otherwise)
{
    // Rethrowing is how the type of a stored exception is recovered. The pointer must not be null,
    // so this is called from inside a catch block with std::current_exception().
    try {
        std::rethrow_exception(error);
    } catch (const gdi::EBmpFileNotFound &) {
        return GDI_ERROR_FILE_NOT_FOUND;
    } catch (const gdi::EBmpTooLarge &) {
        return GDI_ERROR_TOO_LARGE;
    } catch (const gdi::EBmpNoMemory &) {
        return GDI_ERROR_NO_MEMORY;
    } catch (const std::bad_alloc &) {
        return GDI_ERROR_NO_MEMORY;
    } catch (...) {
        return otherwise;
    }
}

// A handle whose picture holds a null image counts as no bitmap at all. Callers rely on this: a
// picture returned here has a width and height of at least 1, so they can divide by the width.
gdi::PicturePtr Find(uint16_t bitmap)
{
    gdi::PicturePtr picture = gdi::Handles::Lookup(bitmap);
    return picture && !picture->pixels.isNull() ? picture : nullptr;
}

// Takes over the image and gives it a handle. A null image is how Qt reports a failed allocation,
// hence the memory error; handle 0 means none could be given. Making the picture may throw, so
// callers keep this inside their try block.
uint16_t Register(QImage pixels)
{
    if (pixels.isNull())
        return Outcome<uint16_t>(0, GDI_ERROR_NO_MEMORY);
    const uint16_t handle = gdi::Handles::Create(std::make_shared<gdi::Picture>(gdi::Picture{std::move(pixels)}));
    return Outcome(handle, handle ? GDI_ERROR_NONE : GDI_ERROR_TABLE_FULL);
}

} // namespace

extern "C" {

uint16_t gdi_load_bitmap_file(const char *path)
{
    if (!path)
        return Outcome<uint16_t>(0, GDI_ERROR_BAD_ARGUMENT);
    std::vector<uint8_t> bytes;
    // Reading and decoding have separate try blocks because the fallback code differs: an
    // unrecognised error here means the file cannot be read, while one from the decoder below
    // means it is not a usable BMP.
    try {
        bytes = gdi::ReadBmpFile(path);
    } catch (...) {
        return Outcome<uint16_t>(0, ErrorOf(std::current_exception(), GDI_ERROR_CANNOT_READ));
    }
    try {
        return Register(gdi::DecodeBmp(bytes, path));
    } catch (...) {
        return Outcome<uint16_t>(0, ErrorOf(std::current_exception(), GDI_ERROR_NOT_BMP));
    }
}

int gdi_save_bitmap_file(uint16_t bitmap, const char *path)
{
    // The handle is checked before the path, so a call with both wrong reports the missing bitmap.
    const gdi::PicturePtr picture = Find(bitmap);
    if (!picture)
        return Outcome(0, GDI_ERROR_NO_SUCH_BITMAP);
    if (!path)
        return Outcome(0, GDI_ERROR_BAD_ARGUMENT);
    try {
        gdi::WriteBmpFile(path, picture->pixels);
        return Outcome(1, GDI_ERROR_NONE);
    } catch (...) {
        return Outcome(0, ErrorOf(std::current_exception(), GDI_ERROR_CANNOT_WRITE));
    }
}

uint16_t gdi_create_bitmap(int width, int height, const uint32_t *pixels)
{
    if (width <= 0 || height <= 0)
        return Outcome<uint16_t>(0, GDI_ERROR_BAD_ARGUMENT);
    if (!gdi::WithinBitmapLimits(width, height))
        return Outcome<uint16_t>(0, GDI_ERROR_TOO_LARGE);
    try {
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return Outcome<uint16_t>(0, GDI_ERROR_NO_MEMORY);
        if (!pixels)
            image.fill(Qt::white);
        // The input is packed, top row first, with no padding: in a bitmap 4 wide, pixel (1, 2) is
        // element 2 * 4 + 1 = 9. The top byte is replaced with 0xFF, which Format_RGB32 expects,
        // so 0x00123456 is stored as 0xFF123456.
        for (int y = 0; pixels && y < height; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                row[x] = 0xFF000000u | (pixels[size_t(y) * size_t(width) + size_t(x)] & 0x00FFFFFFu);
        }
        return Register(std::move(image));
    } catch (...) {
        return Outcome<uint16_t>(0, GDI_ERROR_NO_MEMORY); // the only thing that can go wrong here
    }
}

int gdi_get_bitmap_size(uint16_t bitmap, int *width, int *height)
{
    const gdi::PicturePtr picture = Find(bitmap);
    if (!picture)
        return Outcome(0, GDI_ERROR_NO_SUCH_BITMAP);
    // Either output may be null when the caller wants only the other one.
    if (width)
        *width = picture->pixels.width();
    if (height)
        *height = picture->pixels.height();
    return Outcome(1, GDI_ERROR_NONE);
}

int gdi_bitmap_exists(uint16_t bitmap)
{
    return Find(bitmap) ? Outcome(1, GDI_ERROR_NONE) : Outcome(0, GDI_ERROR_NO_SUCH_BITMAP);
}

uint32_t gdi_get_pixel(uint16_t bitmap, int x, int y)
{
    const gdi::PicturePtr picture = Find(bitmap);
    if (!picture)
        return Outcome(kNoPixel, GDI_ERROR_NO_SUCH_BITMAP);
    if (x < 0 || y < 0 || x >= picture->pixels.width() || y >= picture->pixels.height())
        return Outcome(kNoPixel, GDI_ERROR_BAD_ARGUMENT);
    return Outcome(picture->pixels.pixel(x, y) & 0x00FFFFFFu, GDI_ERROR_NONE);
}

int gdi_get_bitmap_bits(uint16_t bitmap, uint32_t *pixels, size_t count)
{
    const gdi::PicturePtr picture = Find(bitmap);
    if (!picture)
        return Outcome(0, GDI_ERROR_NO_SUCH_BITMAP);
    if (!pixels)
        return Outcome(0, GDI_ERROR_BAD_ARGUMENT);
    // The conversion yields a separate image, so reading leaves the handle's picture in its own
    // format.
    const QImage image = picture->pixels.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return Outcome(0, GDI_ERROR_NO_MEMORY); // the conversion's copy could not be made
    const size_t width = size_t(image.width());
    // Dividing avoids overflow in width * height. A buffer larger than needed is accepted and its
    // tail left untouched: for 3 x 2 pixels, a count of 5 gives 1 row and fails, while 6 and 7
    // both give 2 and pass.
    if (count / width < size_t(image.height()))
        return Outcome(0, GDI_ERROR_BAD_ARGUMENT);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uint32_t *out = pixels + size_t(y) * width;
        for (size_t x = 0; x < width; ++x)
            out[x] = row[x] & 0x00FFFFFFu;
    }
    return Outcome(1, GDI_ERROR_NONE);
}

int gdi_set_bitmap_bits(uint16_t bitmap, const uint32_t *pixels, size_t count)
{
    const gdi::PicturePtr picture = Find(bitmap);
    if (!picture)
        return Outcome(0, GDI_ERROR_NO_SUCH_BITMAP);
    if (!pixels)
        return Outcome(0, GDI_ERROR_BAD_ARGUMENT);
    // A reference, not a copy: the writes below must land in the picture the handle names.
    QImage &image = picture->pixels;
    const size_t width = size_t(image.width());
    // Stricter than gdi_get_bitmap_bits, the count must match exactly: for 3 x 2 pixels, 7 fails
    // on the remainder, 9 on the row count, and only 6 passes.
    if (count % width != 0 || count / width != size_t(image.height()))
        return Outcome(0, GDI_ERROR_BAD_ARGUMENT);
    try {
        // The loop below writes four bytes per pixel, which would run past the rows of a format
        // with smaller pixels.
        if (image.format() != QImage::Format_RGB32)
            image.convertTo(QImage::Format_RGB32);
        // Detaches from every other image that shares these pixels, so only
        // this handle's picture changes.
        for (int y = 0; y < image.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            if (!row)
                return Outcome(0, GDI_ERROR_NO_MEMORY);
            const uint32_t *in = pixels + size_t(y) * width;
            for (size_t x = 0; x < width; ++x)
                row[x] = 0xFF000000u | (in[x] & 0x00FFFFFFu);
        }
    } catch (...) {
        return Outcome(0, GDI_ERROR_NO_MEMORY); // while detaching: no exception may cross the C API
    }
    return Outcome(1, GDI_ERROR_NONE);
}

int gdi_delete_object(uint16_t bitmap)
{
    return gdi::Handles::Delete(bitmap) ? Outcome(1, GDI_ERROR_NONE) : Outcome(0, GDI_ERROR_NO_SUCH_BITMAP);
}

// Succeeds always and so resets the error code; read gdi_last_error first if an earlier failure
// still matters.
int gdi_live_objects(void) { return Outcome(gdi::Handles::LiveCount(), GDI_ERROR_NONE); }

// Does not go through Outcome, so asking for the code does not clear it and it can be read
// repeatedly.
int gdi_last_error(void) { return lastError; }

// Returns string literals, which stay valid for the whole run and must not be freed. Codes without
// a case fall out of the switch to the last return, so the result is never null.
const char *gdi_error_text(int code)
{
    switch (code) {
    case GDI_ERROR_NONE: return "no error";
    case GDI_ERROR_NO_SUCH_BITMAP: return "no such bitmap";
    case GDI_ERROR_BAD_ARGUMENT: return "bad argument";
    case GDI_ERROR_FILE_NOT_FOUND: return "file not found";
    case GDI_ERROR_CANNOT_READ: return "the file cannot be read";
    case GDI_ERROR_NOT_BMP: return "not a BMP file, or a corrupt one";
    case GDI_ERROR_TOO_LARGE: return "the picture is too large";
    case GDI_ERROR_NO_MEMORY: return "not enough memory";
    case GDI_ERROR_TABLE_FULL: return "no bitmap handle is free";
    case GDI_ERROR_CANNOT_WRITE: return "the file cannot be written";
    }
    return "unknown error code";
}

int gdi_version(void) { return PICTAVO_VERSION; }

} // extern "C"
