#pragma once
// Colours as the class library stores them: 0x00BBGGRR. Qt's 0xAARRGGBB is
// converted only at the boundary (ToQRgb / FromQRgb).
#include "platform/api.h"

#include <QColor>
#include <cstdint>

namespace gdi {

using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colours carry the high bit; ColorToRGB resolves them to the Windows 3.1
// default scheme.
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clHighlight = 0x8000000D;
constexpr TColor clHighlightText = 0x8000000E;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clBtnText = 0x80000012;

// The value returned for a pixel outside a bitmap.
constexpr TColor CLR_INVALID = 0xFFFFFFFF;

// Resolves system colours; plain colours pass unchanged (top byte cleared).
PICTAVO_PLATFORM_API TColor ColorToRGB(TColor color);

// 0x00BBGGRR <-> Qt's opaque 0xFFRRGGBB; system colours are resolved on the way out.
PICTAVO_PLATFORM_API QRgb ToQRgb(TColor color);
PICTAVO_PLATFORM_API TColor FromQRgb(QRgb rgb);
inline QColor ToQColor(TColor color) { return QColor::fromRgb(ToQRgb(color)); }

} // namespace gdi
