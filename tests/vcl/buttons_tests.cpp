/*
 * Checks how button glyphs are cut into images and cached as icons, where a button draws its
 * glyph, and how speed buttons in a group hold each other up or down. Glyph tests write pixels as
 * pictures in a small palette and compare the results as pictures too. Placement is measured on a
 * grab of the painted button, and group tests read the three buttons' states as one string.
 */
#include "tests/support/ascii_picture.h"
#include "vcl/buttons.h"
#include "vcl/dockbar.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

// R red, G green, B blue, W white, '.' transparent.
const support::Palette kGlyphColors({{'R', gdi::clRed}, {'G', gdi::clLime}, {'B', gdi::clBlue}, {'W', gdi::clWhite}}, '.');

QImage ImageOf(const std::vector<std::string> &rows)
{
    return support::ImageOf(rows, kGlyphColors);
}

std::string PictureOf(const QImage &image)
{
    return support::Ascii(image, kGlyphColors);
}

TEST(ButtonGlyph, SplitsIntoImagesWithTheBottomLeftColourTransparent)
{
    TButtonGlyph glyph;
    glyph.Bitmap().SetImage(ImageOf({"RGBRWWGB", "GRRBBRWW", "BRGWRRBB"}));
    struct Case {
        int numGlyphs;
        int index;
        const char *expected; // null: no such image
    };
    // Blue, at the bottom left of the whole bitmap, is the transparent colour for every image cut
    // from it. With two glyphs the second image is columns 4 to 7, whose own bottom left is red,
    // yet red stays and blue turns to '.'. With four glyphs each image is two columns wide, so
    // index 3 is columns 6 and 7.
    const Case cases[] = {
        {1, 0, "RG.RWWG.\nGRR..RWW\n.RGWRR.."},
        {2, 0, "RG.R\nGRR.\n.RGW"},
        {2, 1, "WWG.\n.RWW\nRR.."},
        {2, 2, nullptr},
        {4, 3, "G.\nWW\n.."},
        {0, 0, "RG.RWWG.\nGRR..RWW\n.RGWRR.."}, // brought up to 1
        {9, 3, "G.\nWW\n.."},                   // brought down to 4
    };
    for (const Case &c : cases) {
        // The same glyph serves all the cases, so each new count must replace the images cut for
        // the one before.
        glyph.SetNumGlyphs(c.numGlyphs);
        const QImage image = glyph.Image(c.index);
        if (!c.expected)
            EXPECT_TRUE(image.isNull()) << c.numGlyphs << "/" << c.index;
        else
            EXPECT_PICTURE(PictureOf(image), c.expected) << c.numGlyphs << "/" << c.index;
    }
}

TEST(ButtonGlyph, EmptyGlyphHasNoImagesAndNoIcon)
{
    TButtonGlyph glyph;
    EXPECT_TRUE(glyph.Image(0).isNull());
    EXPECT_TRUE(glyph.Icon().isNull());
}

TEST(ButtonGlyph, IconIsBuiltOncePerPictureAndFollowsAChangedPicture)
{
    gdi::TBitmap picture;
    picture.SetImage(ImageOf({"RGBW", "GRRB", "BRGW"}));
    TButtonGlyph first, second;
    first.Bitmap().Assign(&picture);
    second.Bitmap().Assign(&picture);
    first.SetNumGlyphs(2);
    second.SetNumGlyphs(2);
    // Two glyphs with the same picture and count share one icon, which equal cache keys show.
    EXPECT_EQ(first.Icon().cacheKey(), second.Icon().cacheKey());
    EXPECT_NE(first.Icon(true).cacheKey(), first.Icon().cacheKey());
    // The count alone changes what the icon shows, so it must lead to a different icon although
    // the picture is still shared.
    second.SetNumGlyphs(1);
    EXPECT_NE(second.Icon().cacheKey(), first.Icon().cacheKey());

    // A write gives the glyph a picture of its own, and its icon shows it.
    first.Bitmap().Canvas().SetPixel(1, 0, gdi::clRed);
    EXPECT_NE(first.Icon().cacheKey(), second.Icon().cacheKey());
    // The first glyph still has two images, so its icon is the left two columns, "RG", "GR" and
    // "BR". The write turns the top G red and the blue corner is transparent. Asking for 2 by 3
    // gets the image unscaled.
    EXPECT_PICTURE(PictureOf(first.Icon().pixmap(2, 3).toImage()), "RR\nGR\n.R");
    EXPECT_PICTURE(PictureOf(picture.Image()), "RGBW\nGRRB\nBRGW");
}

TEST(BitBtn, IsNoQtDefaultButtonAndShowsItsHint)
{
    TBitBtn button;
    // The button remembers its own default flag, but Qt's default and autoDefault must both stay
    // off.
    button.SetDefault(true);
    button.SetHint("Ok");
    EXPECT_TRUE(button.Default());
    EXPECT_FALSE(button.autoDefault());
    EXPECT_FALSE(button.isDefault());
    EXPECT_EQ(button.toolTip(), "Ok");
}

// The leftmost column of the glyph as shown, -1 when it is not shown.
int GlyphLeft(QWidget &button)
{
    const QImage shown = button.grab().toImage();
    // Goes column by column, so the first hit is the leftmost. It looks for opaque pure red, so
    // the glyph needs red in its first column and nothing else on the button may be that colour.
    for (int x = 0; x < shown.width(); ++x) {
        for (int y = 0; y < shown.height(); ++y) {
            if (shown.pixel(x, y) == 0xffff0000)
                return x;
        }
    }
    return -1;
}

TEST(BitBtn, MarginPlacesTheGlyphFromTheLeftEdgeOrCentresIt)
{
    TBitBtn button;
    button.resize(89, 26);
    gdi::TBitmap glyph;
    // The white corner takes the role of the transparent colour, so the red stays visible, and red
    // in the rows above still marks the glyph's left edge.
    glyph.SetImage(ImageOf({"RRRR", "RRRR", "RRRR", "WRRR"}));
    button.SetGlyph(glyph);
    struct Case {
        int margin;
        const char *caption;
        int left;
    };
    // A margin of -1 centres the glyph: (89 - 4) / 2 is 42, rounded down from 42.5, so a pixel
    // either way is accepted. The other margins must match exactly, with or without a caption.
    for (const Case c : {Case{5, "", 5}, Case{0, "&OK", 0}, Case{12, "&OK", 12}, Case{-1, "", (89 - 4) / 2}}) {
        button.SetMargin(c.margin);
        button.SetCaption(c.caption);
        EXPECT_NEAR(GlyphLeft(button), c.left, c.margin < 0 ? 1 : 0) << c.margin;
    }
}

// Three speed buttons under one parent, made anew for each test. The parent widget owns and
// deletes them.
struct SpeedGroup : ::testing::Test {
    QWidget bar;
    TSpeedButton *buttons[3] = {new TSpeedButton(&bar), new TSpeedButton(&bar), new TSpeedButton(&bar)};

    void Group(int index, bool allowAllUp)
    {
        for (TSpeedButton *button : buttons)
            button->SetGroupIndex(index);
        // Set on one button after all have joined the group, because the setting is expected to
        // spread to the others.
        buttons[0]->SetAllowAllUp(allowAllUp);
    }
    // One character per button in order, 'D' for down, so "--D" means that only the third is down.
    std::string Downs() const
    {
        std::string downs;
        for (TSpeedButton *button : buttons)
            downs += button->Down() ? 'D' : '-';
        return downs;
    }
};

TEST_F(SpeedGroup, ExactlyOneStaysDownWithoutAllowAllUp)
{
    Group(1, false);
    buttons[0]->SetDown(true);
    EXPECT_EQ(Downs(), "D--");
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(Downs(), "--D");
    // A second click on the button that is down must not raise it, as that would leave the group
    // with none down.
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(Downs(), "--D");
    buttons[2]->SetDown(false); // refused
    EXPECT_EQ(Downs(), "--D");
    buttons[1]->SetDown(true);
    EXPECT_EQ(Downs(), "-D-");
}

TEST_F(SpeedGroup, AllowAllUpLetsTheDownButtonComeUp)
{
    Group(2, true);
    // Group() set this on the first button alone, so the other two must have taken it over from
    // the group.
    for (TSpeedButton *button : buttons)
        EXPECT_TRUE(button->AllowAllUp());
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(Downs(), "-D-");
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(Downs(), "D--");
    // Clicking the button that is already down raises it, which leaves none down.
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(Downs(), "---");
    buttons[2]->SetDown(true);
    buttons[2]->SetDown(false);
    EXPECT_EQ(Downs(), "---");
}

TEST_F(SpeedGroup, GroupZeroNeverStaysDownAndClicksNameTheSender)
{
    std::vector<TObject *> senders;
    for (TSpeedButton *button : buttons)
        button->OnClick = [&](TObject *sender) { senders.push_back(sender); };
    // Has no lasting effect in group 0, and must not count as a click either: the senders below
    // are just the two mouse clicks, in order.
    buttons[0]->SetDown(true);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(Downs(), "---");
    EXPECT_EQ(senders, (std::vector<TObject *>{buttons[0], buttons[2]}));
}

TEST_F(SpeedGroup, GroupsAreKeptPerParentAndFollowAMoveIntoAToolbar)
{
    Group(1, false);
    TDockSite site;
    TDockBar dockBar(&site, 0);
    auto *other = new TSpeedButton(&bar);
    other->SetGroupIndex(1);
    dockBar.AddControl(other); // now in the toolbar's group 1, not the widget's
    buttons[0]->SetDown(true);
    // If both buttons were still in one group, this would raise buttons[0]. Both staying down
    // shows that the same index under another parent is a separate group.
    other->SetDown(true);
    EXPECT_TRUE(buttons[0]->Down());
    EXPECT_TRUE(other->Down());
}

} // namespace
