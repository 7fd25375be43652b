// Feeds arbitrary bytes to the BMP reader. A rejected file must raise the
// invalid-graphic error; an accepted one must have every pixel defined, which
// the sum and the opaque check make the sanitizers look at.
#include "platform/gdi/bmpfile.h"
#include "platform/rtl/errors.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const QImage image = gdi::DecodeBmp(data, size, "fuzz.bmp");
        if (image.format() != QImage::Format_RGB32 || image.isNull())
            std::abort();
        uint32_t sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const uint32_t *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((line[x] >> 24) != 0xff)
                    std::abort();
                sum += line[x];
            }
        }
        volatile uint32_t sink = sum;
        (void)sink;
    } catch (const rtl::EInvalidGraphic &) {
    }
    return 0;
}
