// The window from the keyboard: Tab walks every command of a page in its
// order, Space and Enter press the focused button, Enter elsewhere presses
// the page's OK, G toggles the painter's grid, Ctrl + wheel zooms.
#include "tests/editor/editor_fixture.h"

#include <QAbstractButton>
#include <QTest>
#include <QMouseEvent>
#include <QWheelEvent>
#include <vector>

namespace {

// Sends key, mouse and wheel events to the running editor window and checks the focus, the shown
// page, the chosen tool, the zoom and the result. Type delivers to the form's focused widget, so a
// test calls Open first to show a page and place the focus; TabWalk builds on Type to record the
// order of the stops. EditPicture shows the paint editor with a known picture before Mouse or
// Wheel act on its surface. Each helper that sends an event also runs the event loop, so a check
// that follows sees the outcome. The callbacks end the modal run themselves, mostly through
// SetModalResult.
class KeyboardTest : public EditorFixture {
protected:
    // Shows a page with the window active and the focus on its first control.
    static void Open(TwbPictavo &form, int page, QWidget *first)
    {
        // The page comes first, because a control on a hidden page cannot take the focus.
        form.NBook->SetPageIndex(page);
        QApplication::setActiveWindow(&form);
        first->setFocus(Qt::TabFocusReason);
        // Window activation may arrive later through the event loop, so the focus is polled for,
        // up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(first->hasFocus(), 10000);
    }

    static void Type(TwbPictavo &form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // With no focused control the form itself gets the key, so window-wide shortcuts can still
        // be tested.
        QWidget *target = form.focusWidget() ? form.focusWidget() : &form;
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }

    // The names of the controls Tab reaches from the focused one, until it
    // comes back or leaves the page.
    static std::vector<std::string> TabWalk(TwbPictavo &form, QWidget *page, size_t steps)
    {
        // The starting control is the first name, so steps counts it as well; a control must have
        // the focus already, as Open sees to.
        std::vector<std::string> names{form.focusWidget()->objectName().toStdString()};
        for (size_t i = 1; i < steps; ++i) {
            Type(form, Qt::Key_Tab);
            QWidget *focused = form.focusWidget();
            // Leaving the page ends the walk early, and the control outside it is not recorded.
            if (!focused || !page->isAncestorOf(focused))
                break;
            names.push_back(focused->objectName().toStdString());
        }
        return names;
    }

    // The paint editor shown with a picture of that size in the painter.
    static void EditPicture(TwbPictavo &form, int width, int height)
    {
        form.NBook->SetPageIndex(2);
        gdi::TBitmap glyph;
        glyph.SetImage(GlyphImage(width, height, 0x123456));
        // The painter takes the bitmap directly, so no file or list selection is involved.
        form.PaintEditor->Painter1->SetGlyph(glyph);
        QApplication::processEvents();
    }

    static void Mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        // The button that caused the event is given as the left one throughout; held is the state
        // after the event, so a release passes Qt::NoButton.
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        QApplication::processEvents();
    }

    static void Wheel(QWidget *target, int notches, Qt::KeyboardModifiers modifiers)
    {
        // Without a place given, the wheel turns over the middle of the widget.
        Wheel(target, notches, modifiers, QPointF(target->width() / 2.0, target->height() / 2.0));
    }
    static void Wheel(QWidget *target, int notches, Qt::KeyboardModifiers modifiers, QPointF at)
    {
        // Qt counts 120 units for one wheel notch; positive notches zoom in and negative ones out
        // when Ctrl is held.
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        QApplication::processEvents();
    }
};

struct PageWalk {
    int page;
    std::vector<std::string> order;
};

TEST_F(KeyboardTest, TabWalksEveryCommandOfEachPageInItsOrder)
{
    // This fixture stores no directory of its own, so the file goes to the root of C:, the default
    // one.
    WriteGlyph("a.bmp", 16, 16);
    const PageWalk walks[] = {
        {0,
         {"btnOk", "btnCancel1", "btnChangeDir", "btnCopyToFavouriteList", "btnPaint1", "btnOptions", "Grid1",
          "btnZoomP1", "btnSaveAs", "btnTest1"}},
        {1,
         {"btnFListOk", "btnCancel2", "btnUp", "btnDown", "btnClearEntry", "btnFListClear", "btnPaint2",
          "btnOptions2", "Grid2", "ListBox1"}},
        {2,
         {"btnPainterOk", "btnCancel3", "btnPntClear", "btnPntNew", "btnPainterLoad", "btnPainterSave",
          "btnPntCopy", "btnPntPaste", "btnPntCut", "btnPntUndo", "btnPntGrid", "btnPntZoomP", "btnPntZoomM",
          // the tools are one choice: Tab stops at the chosen one, arrows choose
          "btnToolFreihand", "ColorGrid1"}},
    };
    // Zooms at 1 disable the zoom-out buttons, the disabled test button and,
    // with no incoming glyph, the button preview's commands: Tab passes over
    // what is disabled.
    RunEditor(0, [&](TwbPictavo &form) {
        // Indexed by page number: 0 is the glyph list, 1 the favourites, 2 the paint editor.
        QWidget *firsts[] = {form.GlyphList->btnOk, form.FavouriteList->btnFListOk, form.PaintEditor->btnPainterOk};
        for (const PageWalk &walk : walks) {
            SCOPED_TRACE(walk.page);
            Open(form, walk.page, firsts[walk.page]);
            // One step more than the expected names: if the page had a further stop, or Tab came
            // round within it, an extra name would make the lists differ.
            EXPECT_EQ(TabWalk(form, form.NBook->Page(walk.page), walk.order.size() + 1), walk.order);
        }
        form.SetModalResult(vcl::mrCancel);
    });
}

TEST_F(KeyboardTest, SpaceAndEnterPressTheFocusedSpeedButton)
{
    RunEditor(0, [&](TwbPictavo &form) {
        PaintEditorPage &page = *form.PaintEditor;
        Open(form, 2, page.btnPntGrid);
        // The starting state is remembered, not assumed, so the test holds whether the grid begins
        // on or off.
        const bool grid = page.btnPntGrid->Down();
        Type(form, Qt::Key_Space);
        EXPECT_EQ(page.btnPntGrid->Down(), !grid);
        EXPECT_EQ(page.Painter1->Grid(), !grid);
        Type(form, Qt::Key_Return);
        EXPECT_EQ(page.btnPntGrid->Down(), grid) << "Enter presses the focused button, not an OK";
        EXPECT_EQ(page.Painter1->Grid(), grid);
        // The window must still be running: had Enter reached the page's OK, the run would be
        // ending by now.
        EXPECT_TRUE(form.InModalRun());

        // On the glyph list, Enter on a speed button runs its command.
        Open(form, 0, form.GlyphList->btnPaint1);
        Type(form, Qt::Key_Return);
        EXPECT_EQ(form.NBook->PageIndex(), 2);
        form.SetModalResult(vcl::mrCancel);
    });
}

TEST_F(KeyboardTest, ArrowsChooseTheToolOnTheToolsBar)
{
    RunEditor(0, [&](TwbPictavo &form) {
        PaintEditorPage &page = *form.PaintEditor;
        Open(form, 2, page.btnToolFreihand);
        Type(form, Qt::Key_Down);
        EXPECT_TRUE(page.btnToolLinie->hasFocus());
        EXPECT_TRUE(page.btnToolLinie->Down());
        EXPECT_EQ(page.Painter1->Tools(), psLine);
        // Two more steps pass the rectangle and reach the rounded one; the single step up
        // afterwards goes back to the rectangle.
        Type(form, Qt::Key_Down);
        Type(form, Qt::Key_Down);
        EXPECT_EQ(page.Painter1->Tools(), psRndRectangle);
        Type(form, Qt::Key_Up);
        EXPECT_EQ(page.Painter1->Tools(), psRectangle);
        // Moving the choice has released the tool that was down at the start.
        EXPECT_FALSE(page.btnToolFreihand->Down());
        form.SetModalResult(vcl::mrCancel);
    });
}

TEST_F(KeyboardTest, EnterOnTheFocusedGridPressesThePagesOk)
{
    WriteGlyph("a.bmp", 16, 16, 0x0a0000);
    const uint16_t result = RunEditor(0, [&](TwbPictavo &form) {
        Open(form, 0, form.GlyphList->Grid1);
        Type(form, Qt::Key_Return);
        // If Enter did not press OK, the run is cancelled here, so the test fails on the image
        // below and does not hang.
        if (form.ModalResult() == vcl::mrNone)
            form.SetModalResult(vcl::mrCancel);
    });
    EXPECT_EQ(ImageOfHandle(result), GlyphImage(16, 16, 0x0a0000));
    // A result of 0 is no bitmap, so there is nothing to delete.
    if (result)
        gdi_delete_object(result);
}

TEST_F(KeyboardTest, GTogglesTheGridOnThePaintEditorOnly)
{
    RunEditor(0, [&](TwbPictavo &form) {
        PaintEditorPage &page = *form.PaintEditor;
        const bool grid = page.btnPntGrid->Down();
        Open(form, 0, form.GlyphList->Grid1);
        Type(form, Qt::Key_G);
        EXPECT_EQ(page.btnPntGrid->Down(), grid) << "the key belongs to the paint editor's page";
        // The focus is put on a button other than the grid's, to show that G works from elsewhere
        // on the page.
        Open(form, 2, page.btnPntClear);
        Type(form, Qt::Key_G);
        EXPECT_EQ(page.btnPntGrid->Down(), !grid);
        EXPECT_EQ(page.Painter1->Grid(), !grid);
        Type(form, Qt::Key_G);
        EXPECT_EQ(page.btnPntGrid->Down(), grid);
        EXPECT_EQ(page.Painter1->Grid(), grid);
        form.SetModalResult(vcl::mrCancel);
    });
}

TEST_F(KeyboardTest, CtrlWheelOverThePainterPressesTheZoomButtons)
{
    RunEditor(0, [&](TwbPictavo &form) {
        PaintEditorPage &page = *form.PaintEditor;
        EditPicture(form, 16, 16);
        QWidget *surface = page.Painter1->PaintArea();
        // The zooms expected below are counted from 1, so another starting value would make them
        // meaningless.
        ASSERT_EQ(page.Painter1->Zoomfactor(), 1);
        Wheel(surface, 1, Qt::ControlModifier);
        EXPECT_EQ(page.Painter1->Zoomfactor(), 2);
        EXPECT_EQ(page.lbZoom3->Caption(), "2x");
        // Selecting an area is offered at zoom 1 only, so the tool goes off at 2 and comes back on
        // the way down.
        EXPECT_FALSE(page.btnToolMarkieren->isEnabled()) << "the select-area rule ran";
        Wheel(surface, -1, Qt::ControlModifier);
        EXPECT_EQ(page.Painter1->Zoomfactor(), 1);
        EXPECT_FALSE(page.btnPntZoomM->isEnabled());
        EXPECT_TRUE(page.btnToolMarkieren->isEnabled());
        Wheel(surface, -1, Qt::ControlModifier);
        EXPECT_EQ(page.lbZoom3->Caption(), "1x") << "a disabled button ignores the wheel";
        // Twelve notches in one event would lead from 1 to 13; the zoom stops at its upper limit
        // of 10, where the plus button is disabled.
        Wheel(surface, 12, Qt::ControlModifier);
        EXPECT_EQ(page.Painter1->Zoomfactor(), 10);
        EXPECT_EQ(page.lbZoom3->Caption(), "10x");
        EXPECT_FALSE(page.btnPntZoomP->isEnabled());
        Wheel(surface, 1, Qt::NoModifier);
        EXPECT_EQ(page.Painter1->Zoomfactor(), 10) << "the wheel alone scrolls";
        form.SetModalResult(vcl::mrCancel);
    });
}

// Ctrl++ and Ctrl+- press the shown page's zoom buttons (their enable rules
// hold), Ctrl+0 zooms out all the way; the favourite list has none.
TEST_F(KeyboardTest, CtrlPlusMinusAndZeroPressTheCurrentPagesZoomButtons)
{
    WriteGlyph("a.bmp", 16, 16);
    RunEditor(0, [&](TwbPictavo &form) {
        GlyphListPage &list = *form.GlyphList;
        PaintEditorPage &paint = *form.PaintEditor;
        struct Step {
            int page;
            Qt::Key key;
            // Both zooms as they must be after the key, so each step also shows that the other
            // page's zoom was left alone.
            int zoom1, zoom3;
        };
        // The glyph list goes 2, 3, 4 and stays at its limit of 4, then back to 3. The painter
        // climbs to 3 on its own, the favourite list's keys change neither, and Ctrl+0 brings each
        // page's zoom to 1 separately. The equals key counts as plus.
        const Step steps[] = {
            {0, Qt::Key_Plus, 2, 1},  {0, Qt::Key_Equal, 3, 1}, {0, Qt::Key_Plus, 4, 1},
            {0, Qt::Key_Plus, 4, 1},  {0, Qt::Key_Minus, 3, 1}, {2, Qt::Key_Plus, 3, 2},
            {2, Qt::Key_Plus, 3, 3},  {1, Qt::Key_Plus, 3, 3},  {1, Qt::Key_0, 3, 3},
            {2, Qt::Key_0, 3, 1},     {0, Qt::Key_0, 1, 1},     {0, Qt::Key_Minus, 1, 1},
        };
        QWidget *firsts[] = {list.btnOk, form.FavouriteList->btnFListOk, paint.btnPainterOk};
        int shown = -1; // the window is made active with the first page
        for (const Step &step : steps) {
            SCOPED_TRACE(std::to_string(step.page) + " " + QKeySequence(step.key).toString().toStdString());
            // The page is opened only when it changes, so repeated keys act from wherever the
            // previous one left the focus.
            if (shown != step.page)
                Open(form, step.page, firsts[step.page]);
            shown = step.page;
            Type(form, step.key, Qt::ControlModifier);
            EXPECT_EQ(list.Zoom1, step.zoom1);
            EXPECT_EQ(list.lbZoom1->Caption(), std::to_string(step.zoom1) + "x");
            EXPECT_EQ(paint.Painter1->Zoomfactor(), step.zoom3);
            EXPECT_EQ(paint.lbZoom3->Caption(), std::to_string(step.zoom3) + "x");
        }
        // Zooming all the way out has to leave the buttons as single steps would: minus off at 1,
        // plus on.
        EXPECT_FALSE(list.btnZoomM1->isEnabled());
        EXPECT_TRUE(list.btnZoomP1->isEnabled());
        EXPECT_TRUE(paint.btnToolMarkieren->isEnabled()) << "the select-area rule ran";
        form.SetModalResult(vcl::mrCancel);
    });
}

TEST_F(KeyboardTest, CtrlPageDownAndUpTurnThePagesFromAnyControl)
{
    WriteGlyph("a.bmp", 16, 16);
    RunEditor(0, [&](TwbPictavo &form) {
        Open(form, 0, form.GlyphList->Grid1);
        const int row = form.GlyphList->Grid1->Row();
        // Turning forward wraps from the last page to the first, and the Page Up below wraps from
        // 0 back to 2.
        const int expected[] = {1, 2, 0};
        for (const int page : expected) {
            Type(form, Qt::Key_PageDown, Qt::ControlModifier);
            EXPECT_EQ(form.NBook->PageIndex(), page);
        }
        Type(form, Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(form.NBook->PageIndex(), 2);
        EXPECT_EQ(form.GlyphList->Grid1->Row(), row) << "the grid did not take the key";
        form.SetModalResult(vcl::mrCancel);
    });
}

// A tool chosen by its letter or by the mouse is where Tab enters the bar.
TEST_F(KeyboardTest, TabIntoTheToolsBarLandsOnTheToolInUse)
{
    RunEditor(0, [&](TwbPictavo &form) {
        PaintEditorPage &page = *form.PaintEditor;
        // The last control before the tools bar, so that a single Tab enters the bar.
        Open(form, 2, page.btnPntZoomM);
        Type(form, Qt::Key_L);
        ASSERT_EQ(page.Painter1->Tools(), psLine);
        Type(form, Qt::Key_Tab);
        // The stop is the line tool chosen by the letter, not the freehand one that comes first in
        // the bar.
        EXPECT_EQ(form.focusWidget(), page.btnToolLinie);
        Type(form, Qt::Key_Tab);
        EXPECT_EQ(form.focusWidget(), page.ColorGrid1);
        // The tool is changed by mouse while the keyboard is past the bar; Shift+Tab must then
        // come back to the spray tool, not to the line tool it left.
        QTest::mouseClick(page.btnToolSpray, Qt::LeftButton);
        Type(form, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(form.focusWidget(), page.btnToolSpray);
        form.SetModalResult(vcl::mrCancel);
    });
}

// The colour grid from the keyboard gives the painter its colours.
TEST_F(KeyboardTest, TheColourGridGivesThePainterItsColoursFromTheKeys)
{
    RunEditor(0, [&](TwbPictavo &form) {
        PaintEditorPage &page = *form.PaintEditor;
        Open(form, 2, page.ColorGrid1);
        // The cell moves one colour per key: two steps right lead to green and a third to olive.
        Type(form, Qt::Key_Right);
        Type(form, Qt::Key_Right);
        Type(form, Qt::Key_Space);
        EXPECT_EQ(page.Painter1->PenColor(), gdi::clGreen);
        Type(form, Qt::Key_Right);
        // Space alone sets the pen and Shift+Space the background, so the pen must still be green
        // afterwards.
        Type(form, Qt::Key_Space, Qt::ShiftModifier);
        EXPECT_EQ(page.Painter1->BackgroundColor(), gdi::clOlive);
        EXPECT_EQ(page.Painter1->PenColor(), gdi::clGreen);
        form.SetModalResult(vcl::mrCancel);
    });
}

// While a button is held on the painter, no key runs a command: the stroke
// or line in progress ends as the mouse ends it.
TEST_F(KeyboardTest, KeysWaitWhileAMouseButtonIsHeldInThePainter)
{
    RunEditor(0, [&](TwbPictavo &form) {
        PaintEditorPage &page = *form.PaintEditor;
        Open(form, 2, page.btnPntClear);
        EditPicture(form, 16, 16);
        page.btnToolLinie->click();
        QWidget *area = page.Painter1->PaintArea();
        // The zoom is 1, so places on the surface are picture pixels: the line runs from (1, 1) to
        // (10, 1).
        Mouse(area, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton);
        Mouse(area, QEvent::MouseMove, QPoint(10, 1), Qt::LeftButton);
        // Keys that could choose a tool, zoom, undo, close the window or turn the page; the checks
        // below show that the tool, zoom, page and modal run are unchanged.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {{Qt::Key_M, {}},  {Qt::Key_Plus, {}},  {Qt::Key_Z, Qt::ControlModifier},
                    {Qt::Key_Escape, {}}, {Qt::Key_G, Qt::AltModifier}, {Qt::Key_PageDown, Qt::ControlModifier}};
        for (const auto &key : keys)
            Type(form, key.key, key.modifiers);
        EXPECT_EQ(page.Painter1->Tools(), psLine);
        EXPECT_EQ(page.Painter1->Zoomfactor(), 1);
        EXPECT_EQ(form.NBook->PageIndex(), 2);
        EXPECT_TRUE(form.InModalRun());
        EXPECT_EQ(form.ModalResult(), vcl::mrNone);
        // The release finishes the line, and only then is the picture read.
        Mouse(area, QEvent::MouseButtonRelease, QPoint(10, 1), Qt::NoButton);
        const QImage drawn = page.Painter1->Glyph().Image();
        // Pixels 1 to 9 are checked for the black of the pen; the mask drops the alpha byte, and
        // the end point at 10 is left open.
        for (int x = 1; x < 10; ++x)
            EXPECT_EQ(drawn.pixel(x, 1) & 0xffffff, 0u) << "the line is drawn whole, x " << x;
        Type(form, Qt::Key_M);
        EXPECT_EQ(page.Painter1->Tools(), psCut) << "keys work again once the button is up";
        form.SetModalResult(vcl::mrCancel);
    });
}

// Ctrl+wheel keeps the picture's pixel under the pointer where it was.
TEST_F(KeyboardTest, CtrlWheelZoomsAroundThePointer)
{
    RunEditor(0, [&](TwbPictavo &form) {
        PaintEditorPage &page = *form.PaintEditor;
        // The picture is large so that enlarging it has to scroll; with a tiny one there would be
        // nothing to keep in place.
        EditPicture(form, 600, 400);
        TPainter &painter = *page.Painter1;
        QWidget *surface = painter.PaintArea();
        // The scroll position counts in picture pixels, and the offset on the surface is divided
        // by the zoom: at position 100 and zoom 2, an x of 50 lies over pixel 125.
        const auto pixelUnder = [&](QPointF at) {
            const int zoom = painter.Zoomfactor();
            return QPoint(painter.HorzScrollBar()->Position() + int(at.x()) / zoom,
                          painter.VertScrollBar()->Position() + int(at.y()) / zoom);
        };
        // One place on the screen; the surface moves under it as it grows.
        const QPoint pointer = surface->mapToGlobal(QPoint(surface->width() * 7 / 10, surface->height() * 6 / 10));
        const QPoint pixel = pixelUnder(surface->mapFromGlobal(pointer));
        for (int notch = 0; notch < 3; ++notch) {
            // The pointer is mapped anew for each notch and once more after it, since the
            // surface's own coordinates shift while the screen place stays fixed.
            Wheel(surface, 1, Qt::ControlModifier, surface->mapFromGlobal(pointer));
            EXPECT_EQ(pixelUnder(surface->mapFromGlobal(pointer)), pixel) << "zoom " << painter.Zoomfactor();
        }
        EXPECT_EQ(painter.Zoomfactor(), 4);
        form.SetModalResult(vcl::mrCancel);
    });
}

} // namespace
