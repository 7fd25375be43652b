#pragma once
// Pixels as ASCII pictures: one character per pixel, rows joined by '\n' with
// no '\n' after the last, so a test states the expected pixels as a picture
// and a failed comparison prints both pictures and where they differ.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/color.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace support {

// Which character stands for which colour. A colour not in the palette
// shows as '?'. Alpha is ignored unless the palette names a character for
// transparent pixels; then alpha 0 shows as it, alpha 255 as the colour and
// anything between as '?'.
class Palette {
public:
    Palette(std::initializer_list<std::pair<char, gdi::TColor>> inks, std::optional<char> transparent = {});
    explicit Palette(std::vector<std::pair<char, gdi::TColor>> inks, std::optional<char> transparent = {});

    std::optional<gdi::TColor> Color(char symbol) const;
    char Symbol(QRgb pixel) const;
    bool IsTransparent(char symbol) const { return transparent_ && *transparent_ == symbol; }

private:
    std::vector<std::pair<char, gdi::TColor>> inks_;
    std::optional<char> transparent_;
};

// '.' white, '#' black, 'r' red, 'g' lime, 'b' blue, 'y' yellow, 's' silver,
// 'n' navy, 'G' gray, 'a' aqua, 'f' fuchsia, 'm' maroon.
const Palette &StandardPalette();

// Rows of a picture as one string.
std::string Rows(std::initializer_list<const char *> rows);
std::string Rows(const std::vector<std::string> &rows);

// The picture of an image, or of a rectangle of it.
std::string Ascii(const QImage &image, const Palette &palette = StandardPalette());
std::string Ascii(const QImage &image, const QRect &area, const Palette &palette = StandardPalette());
std::string Ascii(const gdi::TBitmap &bitmap, const Palette &palette = StandardPalette());

// An RGB32 image of the picture (ARGB32 if it has transparent pixels). A
// character the palette lacks, or rows of unequal length, fail the test;
// such a pixel is white.
QImage ImageOf(const std::string &picture, const Palette &palette = StandardPalette());
QImage ImageOf(const std::vector<std::string> &rows, const Palette &palette = StandardPalette());

// Sets the bitmap's size and pixels from the picture, through its canvas.
void Paint(gdi::TBitmap &bitmap, const std::string &picture, const Palette &palette = StandardPalette());
// A white bitmap of the given size.
void Blank(gdi::TBitmap &bitmap, int width, int height);
// A solid brush of the colour, or a clear one.
void SetBrush(gdi::TCanvas &canvas, bool solid, gdi::TColor color = gdi::clSilver);

// Equal pictures, or a message with both side by side and an 'X' under
// every pixel that differs. For EXPECT_PICTURE / ASSERT_PICTURE.
::testing::AssertionResult SamePicture(const char *actualText, const char *expectedText, const std::string &actual,
                                       const std::string &expected);

} // namespace support

#define EXPECT_PICTURE(actual, expected) EXPECT_PRED_FORMAT2(::support::SamePicture, actual, expected)
#define ASSERT_PICTURE(actual, expected) ASSERT_PRED_FORMAT2(::support::SamePicture, actual, expected)
