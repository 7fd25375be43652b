// The window from the keyboard: Tab walks every command of a page in its
// order, Space and Enter press the focused button, Enter elsewhere presses
// the page's OK, G toggles the painter's grid, Ctrl + wheel zooms.
#include "tests/editor/editor_fixture.h"

#include <QAbstractButton>
#include <QTest>
#include <QWheelEvent>
#include <vector>

namespace {

// Drives the window with synthesized input: Open puts the focus on a known control, Type sends a
// key to whatever holds the focus at that moment, TabWalk repeats Type and records where the focus
// lands, and Wheel goes straight to a widget without needing the focus. Type and Wheel process
// pending events before returning, so an assertion right after them sees the effects.
class KeyboardTest : public EditorFixture {
protected:
    // Shows a page with the window active and the focus on its first control.
    static void Open(TwbPictavo &form, int page, QWidget *first)
    {
        // The page comes first, since a control on a hidden page cannot hold the focus yet.
        form.NBook->SetPageIndex(page);
        QApplication::setActiveWindow(&form);
        first->setFocus(Qt::TabFocusReason);
        // hasFocus is true only in the active window, and activation may arrive through the event
        // loop, so this polls for up to 10 seconds instead of checking once.
        QTRY_VERIFY_WITH_TIMEOUT(first->hasFocus(), 10000);
    }

    static void Type(TwbPictavo &form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Looked up anew for each key, because the key before may have moved the focus; the form
        // itself takes the key when no control has it.
        QWidget *target = form.focusWidget() ? form.focusWidget() : &form;
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }

    // The names of the controls Tab reaches from the focused one, until it
    // comes back or leaves the page.
    static std::vector<std::string> TabWalk(TwbPictavo &form, QWidget *page, size_t steps)
    {
        // The focused control is the first name, so the loop starts at 1 and steps counts names,
        // not key presses. A control must already have the focus, which Open sees to.
        std::vector<std::string> names{form.focusWidget()->objectName().toStdString()};
        for (size_t i = 1; i < steps; ++i) {
            Type(form, Qt::Key_Tab);
            QWidget *focused = form.focusWidget();
            if (!focused || !page->isAncestorOf(focused))
                break;
            names.push_back(focused->objectName().toStdString());
        }
        return names;
    }

    static void Wheel(QWidget *target, int notches, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        // Qt counts 120 units for one wheel notch. All notches travel in a single event, so 12
        // notches arrive as one delta of 1440, and a negative count turns the wheel back.
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        QApplication::processEvents();
    }
};

// The expected order starts with the control Open focuses, not with the first one Tab reaches.
struct PageWalk {
    int page;
    std::vector<std::string> order;
};

TEST_F(KeyboardTest, TabWalksEveryCommandOfEachPageInItsOrder)
{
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
          "btnToolFreihand"}},
    };
    // Zooms at 1 disable the zoom-out buttons, the disabled test button and,
    // with no incoming glyph, the button preview's commands: Tab passes over
    // what is disabled.
    RunEditor(0, [&](TwbPictavo &form) {
        // Indexed by page number, so the entries must stay in the order of the pages 0, 1, 2.
        QWidget *firsts[] = {form.GlyphList->btnOk, form.FavouriteList->btnFListOk, form.PaintEditor->btnPainterOk};
        for (const PageWalk &walk : walks) {
            SCOPED_TRACE(walk.page);
            Open(form, walk.page, firsts[walk.page]);
            // Asks for one name more than expected: with 10 names listed, an eleventh control on
            // the page would be recorded and make the lists differ. Equality therefore also proves
            // that Tab leaves the page after the last name.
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
        // The starting state is read, not assumed, so the test holds whichever way the grid
        // begins.
        const bool grid = page.btnPntGrid->Down();
        Type(form, Qt::Key_Space);
        EXPECT_EQ(page.btnPntGrid->Down(), !grid);
        EXPECT_EQ(page.Painter1->Grid(), !grid);
        Type(form, Qt::Key_Return);
        EXPECT_EQ(page.btnPntGrid->Down(), grid) << "Enter presses the focused button, not an OK";
        EXPECT_EQ(page.Painter1->Grid(), grid);
        // The page's OK carries a modal result, so a run still going shows that Enter did not
        // reach it.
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
        // An arrow moves the focus and the choice together, with no Space needed. The tools follow
        // their order on the bar: one Down gives the line, two more pass the rectangle to the
        // rounded one, and Up steps back to the rectangle.
        Type(form, Qt::Key_Down);
        EXPECT_TRUE(page.btnToolLinie->hasFocus());
        EXPECT_TRUE(page.btnToolLinie->Down());
        EXPECT_EQ(page.Painter1->Tools(), psLine);
        Type(form, Qt::Key_Down);
        Type(form, Qt::Key_Down);
        EXPECT_EQ(page.Painter1->Tools(), psRndRectangle);
        Type(form, Qt::Key_Up);
        EXPECT_EQ(page.Painter1->Tools(), psRectangle);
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
        // If Enter pressed nothing, the run would go on without end; cancelling turns that into a
        // failed comparison below.
        if (form.ModalResult() == vcl::mrNone)
            form.SetModalResult(vcl::mrCancel);
    });
    EXPECT_EQ(ImageOfHandle(result), GlyphImage(16, 16, 0x0a0000));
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
        // Checked on the glyph list before the same key is tried on page 2, so a toggle that
        // ignores the page fails here.
        EXPECT_EQ(page.btnPntGrid->Down(), grid) << "the key belongs to the paint editor's page";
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
        form.NBook->SetPageIndex(2);
        gdi::TBitmap glyph;
        glyph.SetImage(GlyphImage(16, 16, 0x123456));
        page.Painter1->SetGlyph(glyph);
        QApplication::processEvents();
        QWidget *surface = page.Painter1->PaintArea();
        // The zoom values below are all counted from 1, so another start would make them
        // meaningless.
        ASSERT_EQ(page.Painter1->Zoomfactor(), 1);
        Wheel(surface, 1, Qt::ControlModifier);
        EXPECT_EQ(page.Painter1->Zoomfactor(), 2);
        EXPECT_EQ(page.lbZoom3->Caption(), "2x");
        EXPECT_FALSE(page.btnToolMarkieren->isEnabled()) << "the select-area rule ran";
        Wheel(surface, -1, Qt::ControlModifier);
        EXPECT_EQ(page.Painter1->Zoomfactor(), 1);
        EXPECT_FALSE(page.btnPntZoomM->isEnabled());
        EXPECT_TRUE(page.btnToolMarkieren->isEnabled());
        Wheel(surface, -1, Qt::ControlModifier);
        EXPECT_EQ(page.lbZoom3->Caption(), "1x") << "a disabled button ignores the wheel";
        // Twelve notches from 1 would ask for 13; the zoom stops at 10, where the zoom-in button
        // is disabled.
        Wheel(surface, 12, Qt::ControlModifier);
        EXPECT_EQ(page.Painter1->Zoomfactor(), 10);
        EXPECT_EQ(page.lbZoom3->Caption(), "10x");
        EXPECT_FALSE(page.btnPntZoomP->isEnabled());
        Wheel(surface, 1, Qt::NoModifier);
        EXPECT_EQ(page.Painter1->Zoomfactor(), 10) << "the wheel alone scrolls";
        form.SetModalResult(vcl::mrCancel);
    });
}

} // namespace
