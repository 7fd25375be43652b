// Plain names drawn from kept glyphs are the pixels the canvas draws through
// Qt: kerned pairs, clipped and off-surface rectangles, several fonts and
// colours. Texts it cannot vouch for are left to Qt. A canvas that reports
// its changes draws every text through Qt: that is the way compared with.
#include "platform/gdi/plaintext.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char *const kPlainNames[] = {
    "Arrow1.bmp", "arrow27.bmp", "Open.bmp", "save9999.bmp", "Cut_3.bmp", "copy-2.bmp", "Paste (2).bmp",
    "AV", "To", "WAVE.BMP", "Ty", "LT", "Yo", "VA", "r.", "P.", "T,", "AVAVAV To To", "LTAVATAVYWA.bmp",
    "a b  c.bmp", "~tmp~.bmp", "x", " ", "!\"#$%&'()*+,-./0123456789:;<=>?@",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`", "abcdeghijkmnopqrstuvwxyz{|}~", "Wj_gyQ.bmp",
};

// Outside the characters the plain path knows.
const char *const kOtherNames[] = {
    "\xc3\x96" "ffnen.bmp",                       // Öffnen
    "Gr\xc3\xb6\xc3\x9f" "e.bmp",                 // Größe
    "\xd0\x9f\xd1\x83\xd1\x81\xd0\xba.bmp",       // Пуск
    "\xe6\x97\xa5\xe6\x9c\xac.bmp",               // 日本
    "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d.bmp",       // שלום
    "tab\there.bmp",
};

// Names Qt may draw with ligatures; whichever way they go, the pixels match.
const char *const kLigatureNames[] = {"office.bmp", "fi", "flag.bmp", "affix.bmp"};

struct Ink {
    gdi::TColor brush, text;
    bool clear;
};
const Ink kInks[] = {
    {gdi::clSilver, gdi::clBlack, false},
    {gdi::ColorToRGB(gdi::clHighlight), gdi::ColorToRGB(gdi::clHighlightText), false},
    {gdi::clWhite, 0x00336699, true},
};

// Rectangle and text origin on a 160 x 40 surface.
struct Placement {
    gdi::TRect rect;
    int x, y;
};
const Placement kPlacements[] = {
    {{10, 5, 134, 29}, 12, 6},   // a grid's name cell
    {{10, 5, 40, 29}, 12, 6},    // narrower than the text
    {{-20, -6, 60, 12}, -18, -5}, // off the top left
    {{120, 30, 200, 60}, 117, 33}, // off the bottom right, text left of the rectangle
    {{20, 8, 20, 30}, 22, 9},    // empty
};

QImage Ground()
{
    QImage image(160, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x ^ y) % 256));
    return image;
}

void Prepare(gdi::TCanvas &canvas, const gdi::TFont &font, const Ink &ink)
{
    canvas.Font = font;
    canvas.Font.Color = ink.text;
    canvas.Brush.SetColor(ink.brush);
    if (ink.clear)
        canvas.Brush.SetStyle(gdi::bsClear);
}

std::vector<gdi::TFont> Fonts()
{
    std::vector<gdi::TFont> fonts;
    for (const int size : {8, 11, 13, 16, 21})
        for (const bool bold : {false, true}) {
            gdi::TFont font;
            font.PixelSize = size;
            font.Bold = bold;
            fonts.push_back(font);
        }
    return fonts;
}

// Draws text both ways on a fresh surface each; true when the plain path
// drew it.
bool Compare(const gdi::TFont &font, const Ink &ink, const Placement &at, const std::string &text)
{
    gdi::TBitmap canvasWay, plainWay;
    canvasWay.SetImage(Ground());
    plainWay.SetImage(Ground());
    Prepare(canvasWay.Canvas(), font, ink);
    Prepare(plainWay.Canvas(), font, ink);
    canvasWay.Canvas().OnChange = [] {};
    canvasWay.Canvas().TextRect(at.rect, at.x, at.y, text);
    const bool plain = gdi::PlainTextRect(plainWay.Canvas(), at.rect, at.x, at.y, text);
    if (!plain) {
        EXPECT_EQ(plainWay.Image(), Ground()) << "declined but drew: " << text;
    }
    plainWay.Canvas().TextRect(at.rect, at.x, at.y, text); // once more, over itself
    EXPECT_EQ(plainWay.Image(), canvasWay.Image())
        << '"' << text << "\" " << font.PixelSize << (font.Bold ? "px bold" : "px") << " at (" << at.x << ", "
        << at.y << ")";
    return plain;
}

TEST(PlainText, PlainNamesAreTheCanvasPixels)
{
    for (const gdi::TFont &font : Fonts())
        for (const Ink &ink : kInks)
            for (const Placement &at : kPlacements)
                for (const char *name : kPlainNames)
                    EXPECT_TRUE(Compare(font, ink, at, name)) << "left to the canvas: " << name;
}

TEST(PlainText, OtherTextsAreLeftToTheCanvas)
{
    for (const gdi::TFont &font : Fonts())
        for (const Placement &at : kPlacements) {
            for (const char *name : kOtherNames)
                EXPECT_FALSE(Compare(font, kInks[0], at, name)) << name;
            EXPECT_FALSE(Compare(font, kInks[0], at, std::string()));
            EXPECT_FALSE(Compare(font, kInks[0], at, std::string(5000, 'a')));
            for (const char *name : kLigatureNames)
                Compare(font, kInks[1], at, name);
        }
}

// Each name is kept apart from what was learned for the one before.
TEST(PlainText, AGridOfNamesIsTheCanvasPixels)
{
    gdi::TBitmap canvasWay, plainWay;
    canvasWay.SetImage(Ground());
    plainWay.SetImage(Ground());
    gdi::TFont font;
    font.PixelSize = 12;
    Prepare(canvasWay.Canvas(), font, kInks[0]);
    Prepare(plainWay.Canvas(), font, kInks[0]);
    canvasWay.Canvas().OnChange = [] {};
    const char *stems[] = {"Arrow", "arrow", "Open", "save", "Cut", "copy", "Paste", "del", "WAVE", "Tony"};
    for (int i = 0; i < 400; ++i) {
        const std::string name = stems[i % 10] + std::to_string(i * 37) + ".bmp";
        const gdi::TRect cell{2, (i % 3) * 13, 158, (i % 3) * 13 + 12};
        canvasWay.Canvas().TextRect(cell, cell.Left + 2, cell.Top + 1, name);
        plainWay.Canvas().TextRect(cell, cell.Left + 2, cell.Top + 1, name);
        ASSERT_EQ(plainWay.Image(), canvasWay.Image()) << name;
    }
}

} // namespace
