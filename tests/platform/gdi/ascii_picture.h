#pragma once
// Bitmaps as ASCII pictures for pixel tests: one character per pixel, rows
// joined by '\n', so a failing comparison shows both pictures.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace gdi::testing {

struct Ink {
    char symbol;
    TColor color;
};

inline const std::vector<Ink> &Inks()
{
    static const std::vector<Ink> inks = {
        {'.', clWhite}, {'#', clBlack}, {'r', clRed},    {'g', clLime}, {'b', clBlue},
        {'y', clYellow}, {'s', clSilver}, {'n', clNavy}, {'G', clGray}, {'a', clAqua},
        {'f', clFuchsia}, {'m', clMaroon},
    };
    return inks;
}

inline TColor InkColor(char symbol)
{
    for (const Ink &ink : Inks())
        if (ink.symbol == symbol)
            return ink.color;
    return clWhite;
}

inline char InkSymbol(TColor color)
{
    for (const Ink &ink : Inks())
        if (ink.color == color)
            return ink.symbol;
    return '?';
}

// Rows of a picture as one string.
inline std::string Rows(std::initializer_list<const char *> rows)
{
    std::string text;
    for (const char *row : rows) {
        if (!text.empty())
            text += '\n';
        text += row;
    }
    return text;
}

inline std::string Ascii(const TBitmap &bitmap)
{
    std::string text;
    for (int y = 0; y < bitmap.Height(); ++y) {
        if (y)
            text += '\n';
        for (int x = 0; x < bitmap.Width(); ++x)
            text += InkSymbol(FromQRgb(bitmap.Image().pixel(x, y)));
    }
    return text;
}

// Sets the bitmap's size and pixels from a picture of rows split by '\n'.
inline void Paint(TBitmap &bitmap, const std::string &picture)
{
    std::vector<std::string> rows(1);
    for (char c : picture) {
        if (c == '\n')
            rows.emplace_back();
        else
            rows.back() += c;
    }
    bitmap.SetWidth(int(rows.front().size()));
    bitmap.SetHeight(int(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            bitmap.Canvas().SetPixel(int(x), int(y), InkColor(rows[y][x]));
}

// A solid brush of the colour, or a clear one.
inline void SetBrush(TCanvas &canvas, bool solid, TColor color = clSilver)
{
    if (solid)
        canvas.Brush.SetColor(color);
    else
        canvas.Brush.SetStyle(bsClear);
}

// A white bitmap of the given size.
inline void Blank(TBitmap &bitmap, int width, int height)
{
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    bitmap.Canvas().Brush.SetColor(clWhite);
    bitmap.Canvas().FillRect(Rect(0, 0, width, height));
}

} // namespace gdi::testing
