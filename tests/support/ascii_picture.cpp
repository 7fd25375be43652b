/*
 * Turns small pictures written as text into images and bitmaps and back, so tests can state
 * expected pixels as rows of characters. A Palette maps symbols to colours in both directions;
 * ImageOf and Paint go from text to pixels, Ascii goes back, and SamePicture compares two texts
 * and prints them side by side. Mistakes in a picture are reported as test failures and drawing
 * goes on.
 */
#include "tests/support/ascii_picture.h"

#include <algorithm>
#include <sstream>

namespace support {

namespace {

// Starts with one row, so the result is never empty and callers may use front() even for an empty
// string. A trailing line break adds an empty last row.
std::vector<std::string> SplitRows(const std::string &picture)
{
    std::vector<std::string> rows(1);
    for (char c : picture) {
        if (c == '\n')
            rows.emplace_back();
        else
            rows.back() += c;
    }
    return rows;
}

} // namespace

Palette::Palette(std::initializer_list<std::pair<char, gdi::TColor>> inks, std::optional<char> transparent)
    : inks_(inks), transparent_(transparent)
{
}

Palette::Palette(std::vector<std::pair<char, gdi::TColor>> inks, std::optional<char> transparent)
    : inks_(std::move(inks)), transparent_(transparent)
{
}

// The first ink with the symbol wins. The transparent symbol is kept apart from the inks, so it
// gives no colour unless it is also listed there.
std::optional<gdi::TColor> Palette::Color(char symbol) const
{
    for (const auto &[c, color] : inks_)
        if (c == symbol)
            return color;
    return std::nullopt;
}

char Palette::Symbol(QRgb pixel) const
{
    // Alpha matters only for a palette with a transparent symbol. It is checked before the inks
    // because a clear pixel may carry any colour value; a half-transparent one fits neither and
    // becomes '?'.
    if (transparent_) {
        if (qAlpha(pixel) == 0)
            return *transparent_;
        if (qAlpha(pixel) != 255)
            return '?';
    }
    const gdi::TColor color = gdi::FromQRgb(pixel);
    // Where two symbols share a colour, the one listed first is returned, so such a picture may
    // not read back as it was written.
    for (const auto &[c, ink] : inks_)
        if (gdi::ColorToRGB(ink) == color)
            return c;
    return '?';
}

const Palette &StandardPalette()
{
    static const Palette palette{
        {'.', gdi::clWhite}, {'#', gdi::clBlack},  {'r', gdi::clRed},    {'g', gdi::clLime},
        {'b', gdi::clBlue},  {'y', gdi::clYellow}, {'s', gdi::clSilver}, {'n', gdi::clNavy},
        {'G', gdi::clGray},  {'a', gdi::clAqua},   {'f', gdi::clFuchsia}, {'m', gdi::clMaroon},
    };
    return palette;
}

std::string Rows(std::initializer_list<const char *> rows)
{
    return Rows(std::vector<std::string>(rows.begin(), rows.end()));
}

std::string Rows(const std::vector<std::string> &rows)
{
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i)
            text += '\n';
        text += rows[i];
    }
    return text;
}

std::string Ascii(const QImage &image, const Palette &palette)
{
    return Ascii(image, image.rect(), palette);
}

std::string Ascii(const QImage &image, const QRect &area, const Palette &palette)
{
    std::string text;
    // QRect's bottom() and right() are the last row and column inside the area, hence <=. Parts of
    // the area outside the image show as '?'.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (y != area.top())
            text += '\n';
        for (int x = area.left(); x <= area.right(); ++x)
            text += image.valid(x, y) ? palette.Symbol(image.pixel(x, y)) : '?';
    }
    return text;
}

std::string Ascii(const gdi::TBitmap &bitmap, const Palette &palette)
{
    return Ascii(bitmap.Image(), palette);
}

QImage ImageOf(const std::string &picture, const Palette &palette)
{
    return ImageOf(SplitRows(picture), palette);
}

QImage ImageOf(const std::vector<std::string> &rows, const Palette &palette)
{
    const int height = int(rows.size());
    // The first row sets the width, and the rows after it are measured against it.
    const int width = height ? int(rows.front().size()) : 0;
    bool transparent = false;
    for (const std::string &row : rows)
        for (char c : row)
            transparent = transparent || palette.IsTransparent(c);
    // An alpha channel is used only if the picture really contains the transparent symbol.
    QImage image(width, height, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // White remains wherever a row is too short or a symbol has no colour.
    image.fill(gdi::ToQRgb(gdi::clWhite));
    for (int y = 0; y < height; ++y) {
        if (int(rows[y].size()) != width)
            ADD_FAILURE() << "row " << y << " of the picture has " << rows[y].size() << " pixels, not " << width;
        for (int x = 0; x < width && x < int(rows[y].size()); ++x) {
            const char c = rows[y][x];
            if (palette.IsTransparent(c)) {
                image.setPixel(x, y, 0);
            } else if (const auto color = palette.Color(c)) {
                image.setPixel(x, y, gdi::ToQRgb(*color));
            } else {
                ADD_FAILURE() << "no colour for '" << c << "' in the picture";
            }
        }
    }
    return image;
}

// The bitmap takes its size from the picture before any pixel is set. Bitmaps are painted with
// colours only, so a purely transparent symbol counts as one without a colour and is painted
// white.
void Paint(gdi::TBitmap &bitmap, const std::string &picture, const Palette &palette)
{
    const std::vector<std::string> rows = SplitRows(picture);
    bitmap.SetWidth(int(rows.front().size()));
    bitmap.SetHeight(int(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const auto color = palette.Color(rows[y][x]);
            if (!color)
                ADD_FAILURE() << "no colour for '" << rows[y][x] << "' in the picture";
            bitmap.Canvas().SetPixel(int(x), int(y), color.value_or(gdi::clWhite));
        }
}

// The canvas keeps the white brush afterwards, so a test that needs another one must set it after
// this call.
void Blank(gdi::TBitmap &bitmap, int width, int height)
{
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    bitmap.Canvas().Brush.SetColor(gdi::clWhite);
    bitmap.Canvas().FillRect(gdi::Rect(0, 0, width, height));
}

void SetBrush(gdi::TCanvas &canvas, bool solid, gdi::TColor color)
{
    if (solid)
        canvas.Brush.SetColor(color);
    else
        canvas.Brush.SetStyle(gdi::bsClear);
}

::testing::AssertionResult SamePicture(const char *actualText, const char *expectedText, const std::string &actual,
                                       const std::string &expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const std::vector<std::string> got = SplitRows(actual), want = SplitRows(expected);
    size_t width = 0;
    for (const auto *rows : {&got, &want})
        for (const std::string &row : *rows)
            width = std::max(width, row.size());
    // At least 8, the length of the heading "expected", plus a gap of 2. Being wider than any row
    // also keeps the subtraction in pad from wrapping round.
    const size_t column = std::max<size_t>(width, 8) + 2;
    const auto pad = [column](const std::string &text) { return text + std::string(column - text.size(), ' '); };
    std::ostringstream message;
    message << actualText << " differs from " << expectedText << " ("
            << (got.size() == want.size() && got.front().size() == want.front().size() ? "same size" : "sizes differ")
            << ")\n  " << pad("actual") << pad("expected") << "differs\n";
    int differing = 0;
    // Runs to the longer of the two pictures and treats a missing row as empty, so surplus rows
    // and columns are marked X and counted. For example, "ab" against "abc" gives "..X" and one
    // differing pixel.
    for (size_t y = 0; y < std::max(got.size(), want.size()); ++y) {
        const std::string a = y < got.size() ? got[y] : "", e = y < want.size() ? want[y] : "";
        std::string marks;
        for (size_t x = 0; x < std::max(a.size(), e.size()); ++x) {
            const bool same = x < a.size() && x < e.size() && a[x] == e[x];
            marks += same ? '.' : 'X';
            differing += !same;
        }
        message << "  " << pad(a) << pad(e) << marks << '\n';
    }
    message << "  " << differing << " pixel(s) differ";
    return ::testing::AssertionFailure() << message.str();
}

} // namespace support
