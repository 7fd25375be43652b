/*
 * Checks that a paint box keeps what was drawn in a surface of its own and calls its owner's
 * OnPaint when it is first shown or resized, not on ordinary repaints. Drawing goes through Canvas
 * into that surface, and painting the widget copies the surface to the screen. The pictures are
 * compared as letters, one per pixel. Mouse events are checked as they reach the owner's handlers.
 */
#include "tests/support/ascii_picture.h"
#include "vcl/paintbox.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

struct PaintBoxTest : ::testing::Test {
    TPaintBox box;
    int ownerPaints = 0;

    PaintBoxTest()
    {
        box.resize(6, 3);
        box.OnPaint = [this](TObject *) {
            ++ownerPaints;
            box.Canvas().Brush.SetColor(gdi::clRed);
            // Reads the size at the time of the call, so the redraw after a resize covers the
            // added part too.
            box.Canvas().FillRect(gdi::Rect(0, 0, box.width(), box.height()));
        };
    }
    // Forces a paint and then handles what is still queued, so that ownerPaints is settled when a
    // test reads it.
    void Present()
    {
        box.repaint();
        QCoreApplication::processEvents();
    }
};

TEST_F(PaintBoxTest, TheOwnersRedrawRunsWhenFirstShownAndOnResizeOnly)
{
    box.show();
    Present();
    EXPECT_EQ(ownerPaints, 1);
    box.update(); // the system's own repaints only present the surface
    Present();
    EXPECT_EQ(ownerPaints, 1);
    box.resize(8, 3);
    Present();
    EXPECT_EQ(ownerPaints, 2);
}

TEST_F(PaintBoxTest, CanvasDrawsIntoTheRetainedSurfaceAtTheControlsSize)
{
    // The canvas can be used before the box is shown: the surface already has the control's 6 x 3
    // size.
    gdi::TCanvas &canvas = box.Canvas();
    EXPECT_EQ(box.Surface().Width(), 6);
    EXPECT_EQ(box.Surface().Height(), 3);
    canvas.Brush.SetColor(gdi::clBlue);
    canvas.FillRect(gdi::Rect(1, 1, 3, 2));
    box.show();
    Present(); // first showing: the owner repaints it red
    // Drawn outside OnPaint, in the last column and row. It survives the next Present because that
    // does not call the owner again, while the blue drawn before the first showing has been
    // covered in red.
    box.Canvas().SetPixel(5, 2, gdi::clBlue);
    Present();
    const QImage shown = box.grab().toImage();
    EXPECT_PICTURE(support::Ascii(shown, QRect(0, 0, 6, 3), {{'r', gdi::clRed}, {'b', gdi::clBlue}}),
                   "rrrrrr\n"
                   "rrrrrr\n"
                   "rrrrrb");
}

// Before its owner draws, a paint box shows its parent's colour, also on the
// part a resize adds.
TEST(PaintBox, UndrawnPixelsShowTheParentsColour)
{
    TControl<QWidget> pane;
    pane.SetColor(gdi::clGray);
    auto *box = new TPaintBox(&pane);
    box->resize(3, 2);
    pane.show();
    const support::Palette legend = {{'g', gdi::clGray}, {'r', gdi::clRed}};
    EXPECT_PICTURE(support::Ascii(box->grab().toImage(), QRect(0, 0, 3, 2), legend), "ggg\nggg");
    box->Canvas().SetPixel(2, 1, gdi::clRed);
    // No OnPaint is set, so nothing redraws the content: the red pixel stays at (2, 1), and the
    // new column and row take the parent's grey.
    box->resize(4, 3);
    EXPECT_PICTURE(support::Ascii(box->grab().toImage(), QRect(0, 0, 4, 3), legend), "gggg\nggrg\ngggg");
}

TEST_F(PaintBoxTest, MouseEventsCarryButtonShiftAndPosition)
{
    struct Seen {
        char kind;
        TMouseButton button;
        TShiftState shift;
        int x, y;
    };
    std::vector<Seen> seen;
    box.OnMouseDown = [&](TObject *, TMouseButton b, TShiftState s, int x, int y) { seen.push_back({'d', b, s, x, y}); };
    // A move carries no button, so mbLeft merely fills the field.
    box.OnMouseMove = [&](TObject *, TShiftState s, int x, int y) { seen.push_back({'m', mbLeft, s, x, y}); };
    box.OnMouseUp = [&](TObject *, TMouseButton b, TShiftState s, int x, int y) { seen.push_back({'u', b, s, x, y}); };
    box.show();
    // Without tracking, Qt reports moves only while a button is held down.
    EXPECT_TRUE(box.hasMouseTracking());
    QTest::mousePress(&box, Qt::RightButton, Qt::ShiftModifier, QPoint(2, 1));
    // The box is 6 x 3, and the position must arrive as it is, negative or too large, without
    // being clamped to the edges.
    QTest::mouseRelease(&box, Qt::RightButton, Qt::NoModifier, QPoint(-4, 9)); // released outside
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, 'd');
    EXPECT_EQ(seen[0].button, mbRight);
    // Masked to the flags of interest, so other bits in the shift state do not affect the
    // comparison.
    EXPECT_EQ(seen[0].shift & (ssShift | ssAlt | ssCtrl | ssRight), ssShift | ssRight);
    EXPECT_EQ(seen[1].kind, 'u');
    EXPECT_EQ(seen[1].x, -4);
    EXPECT_EQ(seen[1].y, 9);
}

} // namespace
