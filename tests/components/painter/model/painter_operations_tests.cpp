// The editing operations and their effect on the picture, the undo copy, the
// selection flags and the layout.
#include "painter_test_support.h"

#include <functional>

using namespace painter_test;

namespace {

const std::vector<std::string> kBefore = {"....", "....", "...."};
// After a freehand click at (0, 0): the undo copy holds kBefore.
const std::vector<std::string> kDrawn = {"#...", "....", "...."};

// Gives its tests a known pair of bitmaps: after Draw the picture is kDrawn and the undo copy
// kBefore, so a test can tell which of the two an operation used.
class PainterOperationTest : public PainterFixture {
protected:
    void Draw()
    {
        // The load must come first: the press inside Click copies the loaded picture for undo
        // before the pen marks (0, 0).
        Load(kBefore);
        model.SetTools(psFreehand);
        Click(MouseButton::Left, 0, 0);
    }
    void DrawAndPaste()
    {
        // The paste leaves both bitmaps as Draw made them; the black pixel at (0, 0) lies under
        // the floating "rr" and turns red once that is merged.
        Draw();
        model.PasteSelection(ImageOf({"rr"}));
    }
};

// Work, Undo and the fields after them are what the test expects once Operation has run.
// MovedAfter stays true after a merge, because a paste sets the flag and, of the operations
// listed, only the cut clears it.
struct EffectCase {
    const char *Name;
    bool Floating; // a selection "rr" floats at (0, 0) before the operation
    std::function<void(PainterModel &)> Operation;
    std::vector<std::string> Work, Undo;
    bool FloatingAfter, MovedAfter, LaysOut;
};

// A merge copies the picture for undo just before it draws the selection. So "clear with a
// floating selection" ends with kBefore in the undo copy: that is the blank, cleared picture, not
// the one from before the press, and kDrawn, which the clear itself had saved, is gone.
const EffectCase kEffects[] = {
    {"new bitmap", false, [](PainterModel &m) { m.NewBitmap(2, 1); }, {".."}, kBefore, false, false, true},
    {"new bitmap merges a floating selection into the blank one", true,
     [](PainterModel &m) { m.NewBitmap(3, 1); }, {"rr."}, {"..."}, false, true, true},
    {"clear", false, [](PainterModel &m) { m.ClearBitmap(); }, kBefore, kDrawn, false, false, true},
    {"clear with a floating selection", true, [](PainterModel &m) { m.ClearBitmap(); },
     {"rr..", "....", "...."}, kBefore, false, true, true},
    {"undo", false, [](PainterModel &m) { m.Undo(); }, kBefore, kBefore, false, false, false},
    {"undo drops a floating selection unmerged", true, [](PainterModel &m) { m.Undo(); }, kBefore,
     kBefore, false, true, false},
    {"copy", true, [](PainterModel &m) { (void)m.CopySelection(); }, kDrawn, kBefore, true, true, false},
    {"paste of nothing merges", true, [](PainterModel &m) { m.PasteSelection(QImage()); },
     {"rr..", "....", "...."}, kDrawn, false, true, false},
    {"cut", true, [](PainterModel &m) { (void)m.CutSelection(); }, kDrawn, kBefore, false, false, false},
    {"cut without a selection", false, [](PainterModel &m) { (void)m.CutSelection(); }, kDrawn,
     kBefore, false, false, false},
    {"load", true, [](PainterModel &m) { m.LoadPicture(ImageOf({"b", "b"})); }, {"b", "b"}, kBefore,
     false, true, true},
    {"zoom in merges by the redraw", true, [](PainterModel &m) { m.ZoomIn(); },
     {"rr..", "....", "...."}, kDrawn, false, true, true},
    {"zoom out at 1 still lays out", false, [](PainterModel &m) { m.ZoomOut(); }, kDrawn, kBefore,
     false, false, true},
};

class PainterEffectTest : public PainterOperationTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(PainterEffectTest, ChangesTheSharedStateAsDescribed)
{
    const EffectCase &c = GetParam();
    if (c.Floating)
        DrawAndPaste();
    else
        Draw();
    // Read after the set-up, which may lay out on its own, so that just the calls made by
    // Operation count.
    const int layouts = display.layouts;
    c.Operation(model);
    EXPECT_EQ(Work(), Rows(c.Work));
    EXPECT_EQ(Ascii(model.UndoBitmap()), Rows(c.Undo));
    EXPECT_EQ(model.State().SelectionFloating, c.FloatingAfter);
    EXPECT_EQ(model.State().SelectionMoved, c.MovedAfter);
    EXPECT_EQ(display.layouts > layouts, c.LaysOut);
}

INSTANTIATE_TEST_SUITE_P(Operations, PainterEffectTest, ::testing::ValuesIn(kEffects),
                         CaseName<EffectCase>);

// NewBitmap takes no undo copy, so Undo goes back past kDrawn to the copy of the press, the 4 x 3
// kBefore.
TEST_F(PainterOperationTest, NewBitmapIsWhiteAndUndoReturnsToTheLastPress)
{
    Draw();
    model.NewBitmap(40, 20);
    EXPECT_EQ(Work(), Ascii(Filled(40, 20, gdi::clWhite)));
    EXPECT_EQ(model.PaintAreaWidth(), 40);
    model.Undo();
    EXPECT_EQ(Work(), Rows(kBefore));
}

// The undo case in the table lays out nothing because the size stays the same. Here it goes from
// 40 x 20 to 4 x 3, and the surface can match only if ApplyLayout has resized it.
TEST_F(PainterOperationTest, UndoOfAnotherSizeLaysOutForTheRestoredPicture)
{
    Draw();
    model.NewBitmap(40, 20);
    model.Undo();
    EXPECT_EQ(model.PaintAreaWidth(), 4);
    EXPECT_EQ(model.PaintAreaHeight(), 3);
    EXPECT_EQ(Ascii(display.surface), Rows(kBefore));
}

// One zero side is enough to make the bitmap empty, even with a height of 20, and both scroll bars
// must then be off.
TEST_F(PainterOperationTest, NewBitmapOfWidthZeroIsEmpty)
{
    Draw();
    model.NewBitmap(0, 20);
    EXPECT_TRUE(model.WorkBitmap().Empty());
    EXPECT_EQ(model.PaintAreaWidth(), 0);
    EXPECT_FALSE(model.HorzScrollBar().Enabled);
    EXPECT_FALSE(model.VertScrollBar().Enabled);
}

// Undo restores the copy but does not swap it with the picture: the clear saved kDrawn, and a
// second undo gives kDrawn again, not the cleared picture.
TEST_F(PainterOperationTest, UndoCanBeRepeatedButNotUndone)
{
    Draw();
    model.ClearBitmap();
    model.Undo();
    EXPECT_EQ(Work(), Rows(kDrawn));
    model.Undo();
    EXPECT_EQ(Work(), Rows(kDrawn));
}

TEST_F(PainterOperationTest, CopyWithoutASelectionGivesNothing)
{
    Draw();
    EXPECT_TRUE(model.CopySelection().isNull());
    model.PasteSelection(ImageOf({"rr"}));
    EXPECT_EQ(Ascii(model.CopySelection()), "rr");
    EXPECT_TRUE(model.State().SelectionFloating);
}

TEST_F(PainterOperationTest, UndoBeforeAnyUndoCopyKeepsThePicture)
{
    const std::vector<std::string> glyph = {"#r..", ".gb."};
    Load(glyph);
    ASSERT_FALSE(model.CanUndo());
    model.Undo();
    EXPECT_EQ(Work(), Rows(glyph));
    EXPECT_EQ(Ascii(display.surface), Rows(glyph));
    EXPECT_EQ(Ascii(model.Glyph()), Rows(glyph));

    model.PasteSelection(ImageOf({"yy"})); // no merge, so still no undo copy
    model.Undo();
    EXPECT_TRUE(model.State().SelectionFloating);
    EXPECT_FALSE(model.CanUndo());
}

struct UndoCopyCase {
    const char *Name;
    std::function<void(PainterModel &)> Step;
    bool CanUndo;
};

// Built on PainterFixture, not PainterOperationTest, since the click in Draw would already take
// the copy whose origin is tested here.
class PainterUndoCopyTest : public PainterFixture, public ::testing::WithParamInterface<UndoCopyCase> {};

TEST_P(PainterUndoCopyTest, OnlyAPressAMergeOrAClearTakesTheFirstUndoCopy)
{
    Load(kBefore);
    GetParam().Step(model);
    EXPECT_EQ(model.CanUndo(), GetParam().CanUndo);
}

const UndoCopyCase kUndoCopies[] = {
    {"press", [](PainterModel &m) { m.PaintAreaMouseDown(MouseButton::Left, 1, 1); }, true},
    {"clear", [](PainterModel &m) { m.ClearBitmap(); }, true},
    {"merge", [](PainterModel &m) {
         // The paste floats the pixel without touching the picture; it is the paint that merges it
         // and so takes the copy.
         m.PasteSelection(ImageOf({"r"}));
         m.PaintAreaPaint();
     },
     true},
    {"paste", [](PainterModel &m) { m.PasteSelection(ImageOf({"r"})); }, false},
    {"new bitmap", [](PainterModel &m) { m.NewBitmap(3, 3); }, false},
    {"load", [](PainterModel &m) { m.LoadPicture(ImageOf({"b"})); }, false},
    {"zoom", [](PainterModel &m) { m.ZoomIn(); }, false},
    {"undo", [](PainterModel &m) { m.Undo(); }, false},
};

INSTANTIATE_TEST_SUITE_P(Steps, PainterUndoCopyTest, ::testing::ValuesIn(kUndoCopies),
                         CaseName<UndoCopyCase>);

// Result is false when the step lands on a limit as well as when it starts there: 9 to 10 and 10
// to 10 both report false, 5 to 6 reports true.
struct ZoomStep {
    int From;
    bool In;
    bool Result;
    int To;
};

TEST_F(PainterOperationTest, ZoomStepsReportWhetherTheLimitIsStillAhead)
{
    const ZoomStep steps[] = {
        {9, true, false, 10}, {10, true, false, 10}, {5, true, true, 6},
        {2, false, false, 1}, {1, false, false, 1},  {5, false, true, 4},
    };
    Load(Filled(4, 4, gdi::clWhite));
    for (const ZoomStep &s : steps) {
        model.SetZoomfactor(s.From);
        const int layouts = display.layouts;
        EXPECT_EQ(s.In ? model.ZoomIn() : model.ZoomOut(), s.Result) << s.From << (s.In ? " in" : " out");
        EXPECT_EQ(model.Zoomfactor(), s.To);
        EXPECT_GT(display.layouts, layouts); // also at the limits
    }
}

} // namespace
