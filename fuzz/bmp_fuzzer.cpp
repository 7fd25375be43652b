// Feeds arbitrary bytes to the BMP reader. A rejected file must raise the
// invalid-graphic error; an accepted one must have every pixel defined, which
// the sum and the opaque check make the sanitizers look at.
//
// Every input also goes through the part decoder, at sizes taken from the
// file header's reserved bytes (which the reader ignores) and at the edges
// of the picture: a part must be the whole picture's top-left corner, with
// its size and bottom-left pixel, and a file the whole decode refuses must
// be refused by the part decode too.
#include "platform/gdi/bmpfile.h"
#include "platform/rtl/errors.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "bmp_fuzzer: %s\n", what);
        __builtin_trap();
    }
}

void CheckDefined(const QImage &image)
{
    uint32_t sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const uint32_t *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            Check((line[x] >> 24) == 0xff, "pixel not opaque");
            sum += line[x];
        }
    }
    volatile uint32_t sink = sum;
    (void)sink;
}

// Sizes a caller may ask for; the reserved bytes let the fuzzer choose them.
std::vector<std::pair<int, int>> PartSizes(const uint8_t *data, size_t size, const QImage *whole)
{
    std::vector<std::pair<int, int>> sizes;
    if (size >= 10) {
        sizes.emplace_back(int8_t(data[6]), int8_t(data[7]));
        sizes.emplace_back(data[8], data[9]);
    }
    sizes.emplace_back(1, 1);
    if (whole) {
        const int w = whole->width(), h = whole->height();
        sizes.emplace_back(w - 1, h);
        sizes.emplace_back(w, h - 1);
        sizes.emplace_back(INT_MAX, INT_MAX);
        sizes.emplace_back(INT_MIN, h);
    }
    return sizes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QImage image;
    bool decoded = false;
    try {
        image = gdi::DecodeBmp(data, size, "fuzz.bmp");
        decoded = true;
    } catch (const rtl::EInvalidGraphic &) {
    }
    if (decoded) {
        Check(image.format() == QImage::Format_RGB32 && !image.isNull(), "decoded picture not RGB32");
        CheckDefined(image);
    }

    // What the file reader keeps of the file decodes as the whole file does.
    const size_t kept = size_t(gdi::BmpBytesToRead(data, std::min(size, gdi::kBmpHeadBytes), size));
    Check(kept <= size, "more bytes to read than the file holds");
    try {
        Check(gdi::DecodeBmp(data, kept, "fuzz.bmp") == image && decoded, "the bytes read decode differently");
    } catch (const rtl::EInvalidGraphic &e) {
        Check(!decoded, "the bytes read are refused where the whole file decodes");
        try {
            gdi::DecodeBmp(data, size, "fuzz.bmp");
        } catch (const rtl::EInvalidGraphic &whole) {
            Check(std::string(e.what()) == whole.what(), "the bytes read fail for another reason");
        }
    }

    for (const auto &[maxWidth, maxHeight] : PartSizes(data, size, decoded ? &image : nullptr)) {
        gdi::BmpPart part;
        try {
            part = gdi::DecodeBmpPart(data, size, "fuzz.bmp", maxWidth, maxHeight);
        } catch (const rtl::EInvalidGraphic &) {
            Check(!decoded, "part refused where the whole picture decodes");
            continue;
        }
        Check(decoded, "part decoded where the whole picture is refused");
        const int w = std::clamp(maxWidth, 1, image.width());
        const int h = std::clamp(maxHeight, 1, image.height());
        Check(part.width == image.width() && part.height == image.height(), "part gives the wrong picture size");
        Check(part.pixels.format() == QImage::Format_RGB32, "part not RGB32");
        Check(part.pixels.width() == w && part.pixels.height() == h, "part has the wrong size");
        Check(part.pixels == image.copy(0, 0, w, h), "part differs from the picture's corner");
        Check(part.bottomLeft == image.pixel(0, image.height() - 1), "wrong bottom-left pixel");
    }
    return 0;
}
