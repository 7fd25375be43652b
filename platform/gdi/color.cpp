#include "platform/gdi/color.h"

namespace gdi {

namespace {

constexpr TColor kSystemColorFlag = 0x80000000;

// The Windows 3.1 default scheme, by system colour index.
struct SystemColor {
    uint32_t index;
    TColor rgb;
};
constexpr SystemColor kSystemColors[] = {
    {0x05, clWhite},  // window background
    {0x08, clBlack},  // window text
    {0x0D, clNavy},   // highlight
    {0x0E, clWhite},  // highlight text
    {0x0F, clSilver}, // button face
    {0x10, clGray},   // button shadow
    {0x12, clBlack},  // button text
};

} // namespace

TColor ColorToRGB(TColor color)
{
    if (!(color & kSystemColorFlag))
        return color & 0x00FFFFFF;
    for (const SystemColor &entry : kSystemColors)
        if (entry.index == (color & 0xFF))
            return entry.rgb;
    return clBlack;
}

QRgb ToQRgb(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor FromQRgb(QRgb rgb)
{
    return TColor(qRed(rgb)) | TColor(qGreen(rgb)) << 8 | TColor(qBlue(rgb)) << 16;
}

} // namespace gdi
