// The entry: handle ownership, cancel and OK, the thread and nesting rules,
// and the frame's fixed outer width.
#include "tests/editor/editor_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <thread>

namespace {

using EntryTest = EditorFixture;

// No glyph file is written here, so the glyph list is empty too and OK has nothing to hand back.
// Both arguments must therefore lead to the same empty second preview and to the result 0.
TEST_F(EntryTest, NoIncomingGlyphOpensWithAnEmptyButtonPreview)
{
    // 0 and a number that names no bitmap open the editor alike.
    for (uint16_t argument : {uint16_t(0), uint16_t(0xBEEF)}) {
        SCOPED_TRACE(argument);
        // The callback works on the open form and has to end the run itself, here with the click
        // on btnOk. The returned handle can be checked only after that.
        const uint16_t result = RunEditor(argument, [](TwbPictavo &form) {
            EXPECT_TRUE(form.GlyphList->Image2->Picture().Empty());
            EXPECT_EQ(Control<QLabel>(form, "lbBitmapFormatOrg")->text().toStdString(), "0 x 0");
            // These four buttons act on the second preview, so they stay disabled as long as it
            // holds no picture.
            for (const char *name : {"btnZoomM2", "btnZoomP2", "btnSaveBtnBmp", "btnEditButtonBmp"})
                EXPECT_FALSE(Control<QAbstractButton>(form, name)->isEnabled()) << name;
            Click(form, "btnOk");
        });
        EXPECT_EQ(result, 0) << "OK with nothing taken returns no glyph";
    }
}

// Calling the editor passes ownership of the handle to it. Cancelling gives back 0 and not the old
// handle, so a caller must neither use nor delete what it passed in.
TEST_F(EntryTest, EveryWayOfCancellingReturnsZeroAndConsumesTheHandle)
{
    // Each action has to end the run on its own. btnCancel2 and btnCancel3 belong to pages 1 and
    // 2, so their page is brought to the front before the click.
    const std::vector<std::pair<const char *, std::function<void(TwbPictavo &)>>> cancels = {
        {"btnCancel1", [](TwbPictavo &form) { Click(form, "btnCancel1"); }},
        {"btnCancel2", [](TwbPictavo &form) { form.NBook->SetPageIndex(1); Click(form, "btnCancel2"); }},
        {"btnCancel3", [](TwbPictavo &form) { form.NBook->SetPageIndex(2); Click(form, "btnCancel3"); }},
        {"Esc", [](TwbPictavo &form) {
             // The key goes straight to the form, not to whichever child has the focus. sendEvent
             // delivers it before returning, so the event may live on the stack.
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&form, &escape);
         }},
        {"close box", [](TwbPictavo &form) { form.close(); }},
    };
    for (const auto &[how, cancel] : cancels) {
        SCOPED_TRACE(how);
        // The previous round used up its handle, so every round needs a fresh one.
        const uint16_t incoming = HandleOf(GlyphImage(16, 16, 0x400000));
        EXPECT_EQ(RunEditor(incoming, cancel), 0);
        EXPECT_FALSE(Alive(incoming));
    }
}

TEST_F(EntryTest, OkReturnsANewHandleWithTheIncomingPixels)
{
    // Width and height differ so that swapping them would show: 32 wide and 16 high must read "16
    // x 32".
    const QImage glyph = GlyphImage(32, 16, 0x123456);
    const uint16_t incoming = HandleOf(glyph);
    const uint16_t result = RunEditor(incoming, [](TwbPictavo &form) {
        EXPECT_EQ(form.GlyphList->lbBitmapFormatOrg->text().toStdString(), "16 x 32") << "height first";
        EXPECT_EQ(form.GlyphList->ButtonGlyphWidth, 32);
        EXPECT_EQ(form.GlyphList->ButtonGlyphHeight, 16);
        Click(form, "btnOk");
    });
    ASSERT_NE(result, 0);
    // The result is a second object, not the incoming handle passed through. It belongs to the
    // caller, which is why the test deletes it at the end.
    EXPECT_NE(result, incoming);
    EXPECT_FALSE(Alive(incoming));
    EXPECT_EQ(ImageOfHandle(result), glyph);
    gdi_delete_object(result);
}

TEST_F(EntryTest, FiftyCallsLeaveNoHandleBehind)
{
    // The count is taken before the first handle exists. Even calls cancel and odd calls press OK,
    // 25 of each, so a single object left behind by either way would show up as a difference of
    // 25.
    const int before = gdi_live_objects();
    for (int call = 0; call < 50; ++call) {
        const uint16_t incoming = HandleOf(GlyphImage(16, 16, call));
        const char *button = call % 2 ? "btnOk" : "btnCancel1";
        const uint16_t result = RunEditor(incoming, [button](TwbPictavo &form) { Click(form, button); });
        // A cancelled call returns 0, which names no object, so only the handles from OK are
        // deleted.
        if (result)
            gdi_delete_object(result);
    }
    EXPECT_EQ(gdi_live_objects(), before);
}

TEST_F(EntryTest, ACallFromAnotherThreadReturnsAtOnceAndLeavesTheHandle)
{
    const uint16_t incoming = HandleOf(GlyphImage(16, 16, 1));
    // Starting at 1 makes the 0 checked below proof that the call really returned and wrote its
    // result.
    uint16_t result = 1;
    // The entry is called directly because no window opens that a callback could drive. The join
    // comes before the checks, so result is read without a race.
    std::thread other([&] { result = D_GETPICTAVO(incoming); });
    other.join();
    EXPECT_EQ(result, 0);
    // A refused call does not take ownership, unlike a cancelled one. The handle stays alive and
    // the caller still has to delete it.
    EXPECT_TRUE(Alive(incoming));
    gdi_delete_object(incoming);
}

TEST_F(EntryTest, ANestedCallReturnsAtOnceAndLeavesTheHandle)
{
    const uint16_t nested = HandleOf(GlyphImage(16, 16, 2));
    uint16_t nestedResult = 1;
    // The nested call is made from inside the outer run, on the same thread. It must come back
    // with 0 without opening a second window, after which the outer window can still be cancelled
    // as usual.
    RunEditor(0, [&](TwbPictavo &form) {
        nestedResult = D_GETPICTAVO(nested);
        Click(form, "btnCancel1");
    });
    EXPECT_EQ(nestedResult, 0);
    EXPECT_TRUE(Alive(nested));
    gdi_delete_object(nested);
}

TEST_F(EntryTest, TheOuterWidthStays432)
{
    RunEditor(0, [](TwbPictavo &form) {
        EXPECT_EQ(form.OuterWidth(), 432);
        // Neither number of this resize may take effect: the outer width stays 432 and the height
        // is 434 afterwards, not 300.
        form.resize(600, 300);
        EXPECT_EQ(form.OuterWidth(), 432);
        EXPECT_EQ(form.height(), 434) << "a dialog border keeps its height";
        form.activateWindow();
        // activateWindow only asks the window system, which may not answer during a test, so the
        // activation change is also sent by hand. The width must survive that handler as well.
        QEvent activation(QEvent::ActivationChange);
        QApplication::sendEvent(&form, &activation);
        EXPECT_EQ(form.OuterWidth(), 432);
        EXPECT_EQ(form.Caption(), "Pictavo 16 Bit Version");
        Click(form, "btnCancel1");
    });
}

TEST_F(EntryTest, StartPageTwoOpensThePainterOnTheIncomingGlyph)
{
    // The page has to be stored before the window opens, because the start page comes from this
    // setting.
    Store("Pictavo", "Page", "2");
    // This file gives the list a glyph of its own. It differs from the incoming one in size and
    // colour, so the painter check below can tell which of the two was loaded.
    WriteGlyph("first.bmp", 16, 16, 0x777777);
    const QImage glyph = GlyphImage(24, 12, 0x0a0b0c);
    RunEditor(HandleOf(glyph), [&](TwbPictavo &form) {
        EXPECT_EQ(form.NBook->PageIndex(), 2);
        EXPECT_TRUE(form.lbXY->isVisible());
        EXPECT_FALSE(form.lbStatusLine->isVisible());
        EXPECT_EQ(form.lbXY->x(), 4);
        EXPECT_EQ(form.PaintEditor->Painter1->Glyph().Image(), glyph);
        Click(form, "btnCancel3");
    });
    // Leaving with Cancel discards the glyph but still keeps the page setting.
    EXPECT_EQ(Stored("Pictavo", "Page"), "2");
}

TEST_F(EntryTest, TheStatusLineShowsOnTheListPages)
{
    // A stored page that names none leaves the notebook on the glyph list.
    const std::pair<const char *, int> pages[] = {{"0", 0}, {"1", 1}, {"5", 0}, {"-1", 0}};
    for (const auto &[stored, opened] : pages) {
        SCOPED_TRACE(stored);
        Store("Pictavo", "Page", stored);
        // A structured binding cannot be captured by name in C++17, so its value is copied into a
        // capture of the same name.
        RunEditor(0, [opened = opened](TwbPictavo &form) {
            EXPECT_EQ(form.NBook->PageIndex(), opened);
            EXPECT_TRUE(form.lbStatusLine->isVisible());
            EXPECT_FALSE(form.lbXY->isVisible());
            // Setting the modal result ends the run without needing a button of the page that
            // happens to be open.
            form.SetModalResult(vcl::mrCancel);
        });
        // The page written back is the one that was really open, so a stored "5" or "-1" turns
        // into "0".
        EXPECT_EQ(Stored("Pictavo", "Page"), std::to_string(opened));
    }
}

// One step of a sequence: the page index to go to and which of the two labels must be visible
// afterwards.
struct PageLabelsCase {
    int index;
    bool statusLine, xy;
};

TEST_F(EntryTest, EachPageShowsItsStatusLabel)
{
    // Indices the notebook does not have leave the labels as they are.
    const PageLabelsCase cases[] = {
        {1, false, false}, {2, false, true}, {0, true, false}, {2, false, true}, {7, false, true}, {-1, false, true},
    };
    // All steps share one window, so their order matters. The steps 7 and -1 come after page 2 and
    // must still find lbXY showing. Switching to page 1 hides both labels, whereas a window that
    // opens on page 1 shows the status line.
    RunEditor(0, [&](TwbPictavo &form) {
        for (const PageLabelsCase &c : cases) {
            SCOPED_TRACE(c.index);
            // Indices with a page go through the notebook. For 7 and -1 there is no page to switch
            // to, so the handler is called directly with the bad index.
            if (c.index >= 0 && c.index < form.NBook->PageCount())
                form.NBook->SetPageIndex(c.index);
            else
                form.NBookPageChange(form.NBook, c.index);
            EXPECT_EQ(form.lbStatusLine->isVisible(), c.statusLine);
            EXPECT_EQ(form.lbXY->isVisible(), c.xy);
        }
        form.SetModalResult(vcl::mrCancel);
    });
}

TEST_F(EntryTest, EnterPressesTheOkOfBothListPagesButNotOfThePaintEditor)
{
    WriteGlyph("a.bmp", 16, 16, 0x0a0000);
    WriteGlyph("b.bmp", 16, 16, 0x0b0000);
    // The favourite is b.bmp while the list's first file is a.bmp, so the colour returned tells
    // which page's OK was pressed.
    Store("FavouriteList", "0", "C:\\b.bmp");
    const std::pair<int, QImage> pages[] = {
        {0, GlyphImage(16, 16, 0x0a0000)}, {1, GlyphImage(16, 16, 0x0b0000)}, {2, QImage()}};
    for (const auto &[page, expected] : pages) {
        SCOPED_TRACE(page);
        const uint16_t result = RunEditor(0, [page = page](TwbPictavo &form) {
            form.NBook->SetPageIndex(page);
            // Page 1 needs its favourite clicked first, otherwise the glyph to return would still
            // be the list's a.bmp.
            if (page == 1)
                form.FavouriteList->GridClick(form.FavouriteList->Grid2);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&form, &enter);
            // Anything the key press has posted must run before the test looks at whether the
            // window is still open.
            QApplication::processEvents();
            // On page 2 Enter must not end the run, so the window is still up and is cancelled
            // here. The check keeps this from touching a run that Enter has already ended.
            if (form.InModalRun() && form.isVisible())
                form.SetModalResult(vcl::mrCancel);
        });
        // For page 2 the result is 0, and the image of that must equal the null QImage in the
        // table.
        EXPECT_EQ(ImageOfHandle(result), expected);
        if (result)
            gdi_delete_object(result);
    }
}

// One way of accepting a glyph. The action must end the run itself, and seed is compared with the
// top left pixel of what comes back.
struct OkCase {
    const char *how;
    std::function<void(TwbPictavo &)> end;
    uint32_t seed; // of the glyph returned
};

TEST_F(EntryTest, EachPagesOkReturnsItsGlyph)
{
    // a.bmp is the list's selection when the window opens; the second
    // favourite names no file, so taking it leaves Image1 on a.bmp.
    WriteGlyph("a.bmp", 16, 16, 0x0a0000);
    WriteGlyph("b.bmp", 16, 16, 0x0b0000);
    Store("FavouriteList", "0", "C:\\b.bmp");
    Store("FavouriteList", "1", "C:\\gone.bmp");
    // Builds the action for one favourite: it opens page 1, picks the cell, and then accepts it by
    // double-click or by button.
    const auto favourite = [](int col, bool doubleClick) {
        return [col, doubleClick](TwbPictavo &form) {
            form.NBook->SetPageIndex(1);
            // The handlers get only the grid as argument, so the cell has to be set before they
            // are called.
            form.FavouriteList->Grid2->SetCol(col);
            form.FavouriteList->GridClick(form.FavouriteList->Grid2);
            if (doubleClick)
                form.FavouriteList->GridDblClick(form.FavouriteList->Grid2);
            else
                form.FavouriteList->btnFListOk->click();
        };
    };
    const OkCase cases[] = {
        {"btnOk", [](TwbPictavo &form) { form.GlyphList->btnOk->click(); }, 0x0a0000},
        {"double-click in Grid1",
         [](TwbPictavo &form) { form.GlyphList->GridDblClick(form.GlyphList->Grid1); }, 0x0a0000},
        {"btnFListOk", favourite(0, false), 0x0b0000},
        {"double-click in Grid2", favourite(0, true), 0x0b0000},
        {"btnFListOk on a lost file", favourite(1, false), 0x0a0000},
        {"btnPainterOk", [](TwbPictavo &form) {
             form.NBook->SetPageIndex(2);
             gdi::TBitmap painted;
             // No file has this size or colour, so it can come back only from the painter.
             painted.SetImage(GlyphImage(8, 4, 0x0c0000));
             form.PaintEditor->Painter1->SetGlyph(painted);
             form.PaintEditor->btnPainterOk->click();
         }, 0x0c0000},
    };
    for (const OkCase &c : cases) {
        SCOPED_TRACE(c.how);
        // The incoming colour is none of the expected ones, so handing back the incoming glyph by
        // mistake would fail the pixel check.
        const uint16_t incoming = HandleOf(GlyphImage(16, 16, 0x400000));
        const uint16_t result = RunEditor(incoming, c.end);
        ASSERT_NE(result, 0);
        EXPECT_NE(result, incoming);
        const QImage returned = ImageOfHandle(result);
        // pixel() returns the alpha value in the top byte. The mask drops it so that only the 24
        // colour bits are compared with the seed.
        EXPECT_EQ(returned.pixel(0, 0) & 0xffffffu, c.seed);
        gdi_delete_object(result);
    }
}

TEST_F(EntryTest, AnErrorWhileShowingIsReportedAndTheWindowStillWorks)
{
    // 16 pixels at zoom 3000 overflow the preview's 16-bit width.
    WriteGlyph("a.bmp", 16, 16, 0x010203);
    // 16 times 3000 is 48000, above the 32767 that a signed 16-bit number can hold, so sizing the
    // preview fails while the window is opening.
    Store("Pictavo", "Zoom1", "3000");
    const uint16_t result = RunEditor(0, [this](TwbPictavo &form) {
        // One error is reported, and the callback still runs on the open form.
        EXPECT_EQ(Errors().size(), 1u);
        EXPECT_FALSE(form.GlyphList->Grid1->FitToWidth()) << "the steps after the error were skipped";
        form.GlyphList->btnOk->click();
    });
    EXPECT_EQ(ImageOfHandle(result), GlyphImage(16, 16, 0x010203));
    gdi_delete_object(result);
}

} // namespace
