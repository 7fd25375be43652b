// Colours: system colours, the Qt boundary, the brush rule.
#include "platform/gdi/canvas.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

TEST(Color, ResolvesSystemColoursToTheDefaultScheme)
{
    // 0x12345678 is neither a system colour nor a plain one: its top byte is dropped, leaving
    // 0x345678. clRed must come back as itself.
    const struct {
        TColor system, rgb;
    } cases[] = {
        {clBtnFace, clSilver}, {clHighlight, clNavy},  {clHighlightText, clWhite}, {clWindow, clWhite},
        {clWindowText, clBlack}, {clBtnShadow, clGray}, {clBtnText, clBlack},       {clRed, clRed},
        {0x12345678, 0x345678},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColorToRGB(c.system), c.rgb) << std::hex << c.system;
}

TEST(Color, ConvertsToAndFromQt)
{
    EXPECT_EQ(ToQRgb(clRed), 0xFFFF0000u);
    EXPECT_EQ(ToQRgb(clNavy), 0xFF000080u);
    // A system colour is resolved on the way out, so clHighlight gives the same value as clNavy
    // above.
    EXPECT_EQ(ToQRgb(clHighlight), 0xFF000080u);
    EXPECT_EQ(FromQRgb(0xFF00FF00u), clLime);
    // The alpha byte is ignored on the way in: 00 here and FF above both give plain colours.
    EXPECT_EQ(FromQRgb(0x000000FFu), clBlue);
    EXPECT_EQ(ToQColor(clYellow), QColor(255, 255, 0));
    // Only plain colours survive the round trip; clHighlight would come back as clNavy.
    for (TColor c : {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver,
                     clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite, TColor(0x123456)})
        EXPECT_EQ(FromQRgb(ToQRgb(c)), c);
}

TEST(Brush, AColourMakesAClearBrushSolidAndClearMakesItWhite)
{
    TBrush brush;
    EXPECT_EQ(brush.Style(), bsSolid);
    EXPECT_EQ(brush.Color(), clWhite);
    brush.SetColor(clRed);
    // Clearing resets the colour, so a caller that wants it back has to set it again.
    brush.SetStyle(bsClear);
    EXPECT_EQ(brush.Color(), clWhite); // the earlier colour is lost
    brush.SetColor(clBlue);
    EXPECT_EQ(brush.Style(), bsSolid);
    EXPECT_EQ(brush.Color(), clBlue);
    // Going solid, unlike going clear, keeps the colour.
    brush.SetStyle(bsSolid);
    EXPECT_EQ(brush.Color(), clBlue);
}

} // namespace
} // namespace gdi
