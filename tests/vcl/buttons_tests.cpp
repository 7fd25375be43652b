/*
 * Checks how buttons cut up and cache their glyphs, keep one of a group down, and show keyboard
 * focus and hints. Glyph tests draw their input as rows of letters and turn the result back into
 * letters, so a failure can be read as a picture. Group tests share a fixture of three sibling
 * buttons whose state is read as a string such as "-D-". The focus tests need a shown, active
 * window and wait for the focus to arrive before they compare grabs or look at the tooltip.
 */
#include "tests/support/ascii_picture.h"
#include "vcl/buttons.h"
#include "vcl/dockbar.h"
#include "vcl/focusmark.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

// R red, G green, B blue, W white, '.' transparent.
const support::Palette kGlyphColors({{'R', gdi::clRed}, {'G', gdi::clLime}, {'B', gdi::clBlue}, {'W', gdi::clWhite}}, '.');

// Turns rows of equal length into an image, one pixel per letter. PictureOf goes the other way
// with the same palette, so the two can be compared directly.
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
    // The transparent colour is that of the bottom left pixel of the whole picture, here B, and
    // not of the part cut out. With two glyphs the second part is WWGB, BRWW, RRBB: its own corner
    // is R, yet R stays and B goes, giving "WWG.", ".RWW", "RR..".
    TButtonGlyph glyph;
    glyph.Bitmap().SetImage(ImageOf({"RGBRWWGB", "GRRBBRWW", "BRGWRRBB"}));
    struct Case {
        int numGlyphs;
        int index;
        const char *expected; // null: no such image
    };
    const Case cases[] = {
        {1, 0, "RG.RWWG.\nGRR..RWW\n.RGWRR.."},
        {2, 0, "RG.R\nGRR.\n.RGW"},
        {2, 1, "WWG.\n.RWW\nRR.."},
        {2, 2, nullptr},
        {4, 3, "G.\nWW\n.."},
        {0, 0, "RG.RWWG.\nGRR..RWW\n.RGWRR.."}, // brought up to 1
        {9, 3, "G.\nWW\n.."},                   // brought down to 4
    };
    // One glyph serves all the cases, so a new count must also replace the parts cut for the count
    // before it.
    for (const Case &c : cases) {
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
    // Equal cache keys mean that both glyphs hand out the same icon. The key depends on the
    // picture, the glyph count and the flag passed to Icon, so changing one of them must give a
    // different icon.
    gdi::TBitmap picture;
    picture.SetImage(ImageOf({"RGBW", "GRRB", "BRGW"}));
    TButtonGlyph first, second;
    first.Bitmap().Assign(&picture);
    second.Bitmap().Assign(&picture);
    first.SetNumGlyphs(2);
    second.SetNumGlyphs(2);
    EXPECT_EQ(first.Icon().cacheKey(), second.Icon().cacheKey());
    EXPECT_NE(first.Icon(true).cacheKey(), first.Icon().cacheKey());
    second.SetNumGlyphs(1);
    EXPECT_NE(second.Icon().cacheKey(), first.Icon().cacheKey());

    // A write gives the glyph a picture of its own, and its icon shows it.
    first.Bitmap().Canvas().SetPixel(1, 0, gdi::clRed);
    // The first glyph still has two parts, so its icon is the left half of RRBW, GRRB, BRGW with B
    // transparent. Asking for a 2 by 3 pixmap, the part's own size, avoids scaling. The source
    // picture must not show the write.
    EXPECT_NE(first.Icon().cacheKey(), second.Icon().cacheKey());
    EXPECT_PICTURE(PictureOf(first.Icon().pixmap(2, 3).toImage()), "RR\nGR\n.R");
    EXPECT_PICTURE(PictureOf(picture.Image()), "RGBW\nGRRB\nBRGW");
}

TEST(BitBtn, IsNoQtDefaultButtonAndShowsItsHint)
{
    // Default() is the button's own property and is kept apart from Qt's: setting it must leave
    // both isDefault and autoDefault off.
    TBitBtn button;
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
    // Grabbing paints the button without showing it. Columns are the outer loop, so the first hit
    // is the leftmost one; the match is exact, so nothing else in the button may be painted in
    // pure opaque red.
    const QImage shown = button.grab().toImage();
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
    // The white corner becomes the transparent colour. With a red corner the whole glyph would
    // vanish and GlyphLeft would return -1; column 0 still has three red pixels to be found.
    glyph.SetImage(ImageOf({"RRRR", "RRRR", "RRRR", "WRRR"}));
    button.SetGlyph(glyph);
    struct Case {
        int margin;
        const char *caption;
        int left;
    };
    for (const Case c : {Case{5, "", 5}, Case{0, "&OK", 0}, Case{12, "&OK", 12}, Case{-1, "", (89 - 4) / 2}}) {
        button.SetMargin(c.margin);
        button.SetCaption(c.caption);
        // A margin of 0 or more is an exact pixel position. A negative one centres: 89 - 4 leaves
        // 85, which does not halve evenly, so 42 may be off by one.
        EXPECT_NEAR(GlyphLeft(button), c.left, c.margin < 0 ? 1 : 0) << c.margin;
    }
}

// The buttons share the parent bar, which is what makes equal indexes one group. The bar is
// declared first because the buttons are created in it, and it deletes them.
struct SpeedGroup : ::testing::Test {
    QWidget bar;
    TSpeedButton *buttons[3] = {new TSpeedButton(&bar), new TSpeedButton(&bar), new TSpeedButton(&bar)};

    // The flag is set on the first button alone, after all three have joined, so the tests also
    // cover its spreading to the rest of the group.
    void Group(int index, bool allowAllUp)
    {
        for (TSpeedButton *button : buttons)
            button->SetGroupIndex(index);
        buttons[0]->SetAllowAllUp(allowAllUp);
    }
    // One mark per button in order: "--D" means that just the third is down.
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
    // Clicks and SetDown(true) both move the down state and raise the previous button. A second
    // click on the down button, or SetDown(false) on it, would leave none down and so changes
    // nothing.
    Group(1, false);
    buttons[0]->SetDown(true);
    EXPECT_EQ(Downs(), "D--");
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(Downs(), "--D");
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
    for (TSpeedButton *button : buttons)
        EXPECT_TRUE(button->AllowAllUp());
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(Downs(), "-D-");
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(Downs(), "D--");
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(Downs(), "---");
    buttons[2]->SetDown(true);
    buttons[2]->SetDown(false);
    EXPECT_EQ(Downs(), "---");
}

TEST_F(SpeedGroup, GroupZeroNeverStaysDownAndClicksNameTheSender)
{
    // SetDown(true) neither sticks in group 0 nor counts as a click: of the three actions below,
    // the two mouse clicks are reported.
    std::vector<TObject *> senders;
    for (TSpeedButton *button : buttons)
        button->OnClick = [&](TObject *sender) { senders.push_back(sender); };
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
    // The button joins group 1 of the plain widget first, so the move has to take it out of that
    // group as well as into the toolbar's. Otherwise the two SetDown calls would raise one
    // another's button.
    other->SetGroupIndex(1);
    dockBar.AddControl(other); // now in the toolbar's group 1, not the widget's
    buttons[0]->SetDown(true);
    other->SetDown(true);
    EXPECT_TRUE(buttons[0]->Down());
    EXPECT_TRUE(other->Down());
}

} // namespace

namespace {

// An exclusive group is one Tab stop, its down button, however it went
// down; with its down button disabled the first enabled one takes its place.
TEST_F(SpeedGroup, AnExclusiveGroupIsOneTabStopAtItsDownButton)
{
    // Reads the Tab bit of the focus policy, so "T--" means that Tab can stop at the first button
    // and at no other.
    const auto stops = [this] {
        std::string marks;
        for (TSpeedButton *button : buttons)
            marks += (button->focusPolicy() & Qt::TabFocus) ? 'T' : '-';
        return marks;
    };
    Group(1, false);
    buttons[0]->SetDown(true);
    EXPECT_EQ(stops(), "T--");
    buttons[2]->click();
    EXPECT_EQ(stops(), "--T");
    buttons[1]->SetDown(true);
    EXPECT_EQ(stops(), "-T-");
    // The disabled button stays the down one: the stop moves to button 0 for as long as it is
    // disabled and returns when it is enabled.
    buttons[1]->setEnabled(false);
    EXPECT_EQ(stops(), "T--");
    buttons[1]->setEnabled(true);
    EXPECT_EQ(stops(), "-T-");
    buttons[0]->SetAllowAllUp(true);
    EXPECT_EQ(stops(), "TTT") << "buttons that toggle on their own are each a stop";
}

TEST_F(SpeedGroup, OneOfAGroupIsARadioButtonForScreenReaders)
{
    // Qt's accessible button tells a radio button from a check box by autoExclusive, so the
    // property has to follow the flag for the whole group.
    Group(1, false);
    for (TSpeedButton *button : buttons)
        EXPECT_TRUE(button->autoExclusive());
    buttons[0]->SetAllowAllUp(true);
    for (TSpeedButton *button : buttons)
        EXPECT_FALSE(button->autoExclusive());
}

// The ring on a focused button: the colours it adds stand out at 3 : 1 or
// more from the face around them.
template <class Button>
void ExpectFocusRing(Button &button)
{
    QWidget window;
    window.resize(60, 40);
    button.setParent(&window);
    button.setGeometry(4, 4, 26, 26);
    window.show();
    QApplication::setActiveWindow(&window);
    // Showing the window may already have focused the button. The plain grab is valid once the
    // focus is gone, or both images would hold the ring.
    button.clearFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!button.hasFocus(), 10000);
    const QImage plain = button.grab().toImage();
    button.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(button.hasFocus(), 10000);
    const QImage focused = button.grab().toImage();
    // Counts pixels that changed and differ from their former colour by at least 3 : 1. The
    // outline of a 24 by 24 square has 4 * 23 = 92 pixels, so the 88 asked for leave room for four
    // weak ones.
    int strongPixels = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixelColor(x, y) != focused.pixelColor(x, y) &&
                ContrastRatio(plain.pixelColor(x, y), focused.pixelColor(x, y)) >= 3.0)
                ++strongPixels;
    // At least one whole ring line of the 24 x 24 inside.
    EXPECT_GE(strongPixels, 4 * 22);
    // The button lives on the caller's stack. It has to leave the window before the window is
    // destroyed, which would otherwise delete it as a child.
    button.setParent(nullptr);
}

TEST(FocusRing, MarksAFocusedSpeedButtonAndBitButton)
{
    TSpeedButton speed;
    ExpectFocusRing(speed);
    TBitBtn bit;
    ExpectFocusRing(bit);
}

TEST(FocusRing, InkAndContrastAsMeasured)
{
    // Black against white is (1 + 0.05) / (0 + 0.05) = 21, the largest ratio there is. The darker
    // colour comes first here, so the order of the arguments must not matter.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(0xAA, 0xC1, 0xD0), QColor(0xF4, 0xF4, 0xF4)), 1.7, 0.05);
    struct Case {
        QColor background;
        QColor ink;
    };
    // Mid grey is the close call: black gives about 5.3 on it and white about 3.9, so white would
    // miss the 4.5 asked for below.
    const Case cases[] = {{Qt::white, Qt::black}, {QColor(0, 0, 128), Qt::white}, {QColor(0, 255, 0), Qt::black},
                          {QColor(255, 255, 0), Qt::black}, {QColor(128, 128, 128), Qt::black},
                          {QColor(128, 0, 0), Qt::white}};
    for (const Case &c : cases) {
        EXPECT_EQ(ContrastingInk(c.background), c.ink) << c.background.name().toStdString();
        EXPECT_GE(ContrastRatio(ContrastingInk(c.background), c.background), 4.5);
    }
}

// A picture says nothing from the keyboard: the hint shows at the button
// when Tab reaches it, and names it for a screen reader; a captioned button
// speaks for itself.
TEST(FocusHint, APictureOnlyButtonShowsItsHintWhenTabReachesIt)
{
    QWidget window;
    window.resize(120, 40);
    auto *picture = new TSpeedButton(&window);
    picture->SetHint("Zoom in");
    picture->setGeometry(4, 4, 26, 26);
    auto *captioned = new TBitBtn(&window);
    captioned->SetCaption("&OK");
    captioned->SetHint("Takes it");
    captioned->setGeometry(40, 4, 60, 26);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(picture->accessibleName(), "Zoom in");
    EXPECT_TRUE(captioned->accessibleName().isEmpty());
    picture->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 10000);
    EXPECT_EQ(QToolTip::text(), "Zoom in");
    captioned->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 10000);
    // Tabbed to: the hint outlasts the key's release, which hides a tooltip.
    QTest::keyClick(captioned, Qt::Key_Tab);
    ASSERT_TRUE(picture->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 10000);
    // Gives a delayed hide time to happen; a check right after the key's release would pass too
    // early.
    QTest::qWait(400);
    EXPECT_TRUE(QToolTip::isVisible());
}

} // namespace
