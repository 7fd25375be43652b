// Stands in for the editor library in the host's own tests. The entry does
// what $FAKE_EDITOR says, without a window:
//   cancel   consume the glyph, return 0
//   refuse   leave the glyph to the caller, return 0 (a failure to start)
//   mirror   return a new glyph: the incoming one mirrored left to right
//   same     return a new glyph with the incoming one's pixels
//   bogus    return a number that names no bitmap
// Every mode but refuse makes the process's application, as the editor does
// for every call it runs; that is how a host tells a refused call with no
// glyph.
// At exit it reports the handles still alive, so a test sees a host leak.
#include "pictavo/gdi.h"
#include "pictavo/pictavo.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void ReportLiveHandles()
{
    std::fprintf(stderr, "live handles: %d\n", gdi_live_objects());
}

uint16_t Copied(uint16_t bitmap, bool mirrored)
{
    int width = 0, height = 0;
    if (!gdi_get_bitmap_size(bitmap, &width, &height))
        return 0;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = gdi_get_pixel(bitmap, mirrored ? width - 1 - x : x, y);
    return gdi_create_bitmap(width, height, pixels.data());
}

} // namespace

extern "C" uint16_t D_GETPICTAVO(uint16_t bitmap)
{
    std::atexit(ReportLiveHandles);
    const char *env = std::getenv("FAKE_EDITOR");
    const std::string mode = env ? env : "";
    if (mode == "refuse")
        return 0;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "fake_editor";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    uint16_t result = 0;
    if (mode == "mirror" || mode == "same")
        result = Copied(bitmap, mode == "mirror");
    else if (mode == "bogus")
        result = 0xfffe;
    gdi_delete_object(bitmap);
    return result;
}

extern "C" int WEP(int)
{
    return 1;
}
