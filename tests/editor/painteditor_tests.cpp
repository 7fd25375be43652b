// The paint editor page: zoom buttons and the select-area rule, new size,
// the page's OK, tool buttons and their keys.
#include "editor/dialogs/wbneu.h"
#include "tests/editor/editor_fixture.h"

#include <QClipboard>
#include <QFileDialog>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <QTest>

namespace {

// Long enough for a dialog to open on a machine under load.
constexpr int kModalWaitMs = 30000;

// Every test hands RunEditor a callback that works on the open form and normally ends by clicking
// the page's OK or a Cancel button, which closes it. Stored settings have to be written before
// RunEditor, and written-back settings or returned bitmaps are examined after it. An ASSERT that
// fails inside a callback leaves only that callback, so the lines behind it, the closing click
// included, are skipped.
class PaintEditorTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Index 2 is the paint editor page, the same number the tests pass to SetPageIndex to come
        // back to it. A test that needs another opening page overwrites this value before it calls
        // RunEditor.
        Store("Pictavo", "Page", "2");
    }

    // Delivers the event straight to the widget and returns when it has been handled, so no event
    // loop has to run in between. The held argument follows Qt's convention of giving the state
    // after the event: the left button for press and move, none for the release.
    static void Mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Makes a single move from start to end, with no points between. Equal points give a press and
    // release on one spot, which the OK test uses to set a single pixel. Positions are in the
    // target widget's own coordinates.
    static void Drag(QWidget *target, QPoint from, QPoint to)
    {
        Mouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(target, QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(target, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
};

// How many pixels of a widget's drawing have that colour.
int PixelsOf(QWidget *widget, QColor colour)
{
    // The widget is rendered into a pixmap, so the count does not depend on other windows covering
    // it. Comparing the count with width times height, as the splitter check does, relies on a
    // device pixel ratio of 1.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// One button and where it should sit. The name finds the control in the form. The first button of
// each bar has offset 4, so the checks subtract 4 to get the distance from that button.
struct BarPlace {
    const char *name;
    int left; // the designed offset along its bar
};

TEST_F(PaintEditorTest, ThePageShowsItsBarsPainterAndPaletteAsDesigned)
{
    // Buttons are 26 wide, so a step of 26 means two touch and a step of 30 leaves a gap of 4
    // between groups. For example btnPainterOk and btnCancel3 touch (4, 30), then btnPntClear
    // starts a new group at 60.
    const BarPlace commands[] = {
        {"btnPainterOk", 4},  {"btnCancel3", 30},   {"btnPntClear", 60}, {"btnPntNew", 86},
        {"btnPainterLoad", 112}, {"btnPainterSave", 138}, {"btnPntCopy", 168}, {"btnPntPaste", 194},
        {"btnPntCut", 220},   {"btnPntUndo", 246},  {"btnPntGrid", 276}, {"btnPntZoomP", 306},
        {"btnPntZoomM", 332},
    };
    // These ten follow one another in steps of 26 with no gaps, from 4 to 238.
    const BarPlace tools[] = {
        {"btnToolFreihand", 4}, {"btnToolLinie", 30}, {"btnToolRechteck", 56}, {"btnToolRndRect", 82},
        {"btnToolKreis", 108},  {"btnToolEimer", 134}, {"btnToolSpray", 160}, {"btnToolPipette", 186},
        {"btnToolRadiergummi", 212}, {"btnToolMarkieren", 238},
    };
    RunEditor(0, [&](TwbPictavo &form) {
        EXPECT_EQ(form.PaintEditor->DockBar1->DockPosition(), vcl::dkTop);
        EXPECT_EQ(form.PaintEditor->DockBar2->DockPosition(), vcl::dkLeft);
        EXPECT_EQ(form.PaintEditor->DockBar3->DockPosition(), vcl::dkBottom);
        EXPECT_EQ(form.PaintEditor->DockBar3->Caption(), "Color");
        const vcl::TDockOptions sideDocking =
            vcl::opAllowSideDock | vcl::opAutoHide | vcl::opAutoSize | vcl::opCaption | vcl::opSizeable;
        EXPECT_EQ(form.PaintEditor->DockBar1->Options(), sideDocking);
        EXPECT_EQ(form.PaintEditor->DockBar2->Options(), sideDocking);
        // Unlike the other two bars this one has neither opAllowSideDock nor opSizeable. The check
        // after it asks for the effect of the first of these.
        EXPECT_EQ(form.PaintEditor->DockBar3->Options(), vcl::opAutoHide | vcl::opAutoSize | vcl::opCaption);
        EXPECT_FALSE(form.PaintEditor->DockBar3->Allows(vcl::dkLeft))
            << "the colour bar docks at the top or bottom only";
        const QPoint first = form.PaintEditor->btnPainterOk->pos();
        for (const BarPlace &c : commands) {
            auto *button = Control<QWidget>(form, c.name);
            // Measured from the first button, so the bar's own margin does not matter: btnPntClear
            // must be 60 - 4 = 56 to the right and on the same row.
            EXPECT_EQ(button->pos() - first, QPoint(c.left - 4, 0)) << c.name;
            EXPECT_EQ(button->size(), QSize(26, 26)) << c.name;
        }
        QWidget *zoomPanel = form.PaintEditor->lbZoom3->parentWidget();
        // The last zoom button ends at 332 + 26 = 358, and the read-out's panel follows after the
        // usual gap of 4, at 362.
        EXPECT_EQ(zoomPanel->pos() - first, QPoint(362 - 4, 0));
        EXPECT_EQ(zoomPanel->size(), QSize(33, 26));
        EXPECT_EQ(form.PaintEditor->lbZoom3->geometry(), QRect(6, 5, 21, 16));
        EXPECT_GT(PixelsOf(form.PaintEditor->lbZoom3, Qt::blue), 0) << "the zoom read-out is drawn in blue";

        // Docked at the left, the tools run down the bar.
        const QPoint top = form.PaintEditor->btnToolFreihand->pos();
        for (const BarPlace &c : tools) {
            auto *button = Control<vcl::TSpeedButton>(form, c.name);
            // The same offsets count downwards here: btnToolMarkieren must be 238 - 4 = 234 below
            // the first tool, in the same column.
            EXPECT_EQ(button->pos() - top, QPoint(0, c.left - 4)) << c.name;
            // A shared group that does not allow all buttons up keeps one tool chosen at a time.
            // The freehand button is the one that is down on opening.
            EXPECT_EQ(button->GroupIndex(), 1) << c.name;
            EXPECT_FALSE(button->AllowAllUp()) << c.name;
            EXPECT_EQ(button->Down(), button == form.PaintEditor->btnToolFreihand) << c.name;
        }
        // A group of its own that may be all up makes this button an on/off switch, independent of
        // the chosen tool.
        EXPECT_EQ(form.PaintEditor->btnPntGrid->GroupIndex(), 2);
        EXPECT_TRUE(form.PaintEditor->btnPntGrid->AllowAllUp());
        EXPECT_FALSE(form.PaintEditor->btnPainterOk->Default());
        EXPECT_EQ(form.PaintEditor->btnPainterOk->ModalResult(), vcl::mrOk);
        EXPECT_TRUE(form.PaintEditor->btnCancel3->Cancel());
        EXPECT_EQ(form.PaintEditor->btnCancel3->ModalResult(), vcl::mrCancel);

        // The whole palette shows, not a toolbar's overflow mark.
        EXPECT_EQ(form.PaintEditor->ColorGrid1->visibleRegion().boundingRect(), QRect(0, 0, 400, 26));
        EXPECT_EQ(form.PaintEditor->ColorGrid1->GridOrdering(), vcl::go16x1);
        EXPECT_EQ(form.PaintEditor->ColorGrid1->BackgroundIndex(), 15);
        EXPECT_GT(PixelsOf(form.PaintEditor->ColorGrid1, Qt::red), 0);

        EXPECT_EQ(form.PaintEditor->Painter1->Color(), gdi::clGray);
        EXPECT_EQ(form.PaintEditor->Painter1->Tools(), psFreehand);
        EXPECT_EQ(form.PaintEditor->Split2->Position(), 200) << "the stored position's default";
        auto *bar = form.PaintEditor->Split2->findChild<QSplitterHandle *>();
        ASSERT_NE(bar, nullptr);
        // Equality with the bar's area means every pixel of it is red, not just some.
        EXPECT_EQ(PixelsOf(bar, Qt::red), bar->width() * bar->height());
        form.PaintEditor->btnCancel3->click();
    });
}

TEST_F(PaintEditorTest, FloatingBarsShowAllTheirControlsBesideTheWindow)
{
    // Mode 0 makes a bar open floating instead of docked. Both values must be stored before the
    // form is created.
    Store("DockBar2", "Mode", "0");
    Store("DockBar3", "Mode", "0");
    RunEditor(0, [](TwbPictavo &form) {
        ASSERT_TRUE(form.PaintEditor->DockBar2->isFloating());
        ASSERT_TRUE(form.PaintEditor->DockBar3->isFloating());
        EXPECT_EQ(form.PaintEditor->DockBar2->geometry().topLeft(), QPoint(441, 481));
        // The third bar starts 60 below the second, and its width of 418 leaves room for the 400
        // wide palette.
        EXPECT_EQ(form.PaintEditor->DockBar3->geometry(), QRect(441, 541, 418, 54));
        for (vcl::TDockBar *bar : {form.PaintEditor->DockBar2, form.PaintEditor->DockBar3})
            EXPECT_FALSE(bar->frameGeometry().intersects(form.frameGeometry())) << bar->Name();
        EXPECT_FALSE(
            form.PaintEditor->DockBar2->frameGeometry().intersects(form.PaintEditor->DockBar3->frameGeometry()));
        // This is the last button along the bar, so it would be the first to be cut off if the
        // floating bar were too short.
        EXPECT_EQ(form.PaintEditor->btnToolMarkieren->visibleRegion().boundingRect(), QRect(0, 0, 26, 26));
        EXPECT_EQ(form.PaintEditor->ColorGrid1->visibleRegion().boundingRect(), QRect(0, 0, 400, 26));
        form.PaintEditor->btnCancel3->click();
    });
}

// One click on a zoom button: the stored factor the page opens with, the button to click, then the
// factor and the enabled states expected afterwards.
struct PaintZoomCase {
    int start;
    bool zoomIn; // else out
    int after;
    bool plusEnabled, minusEnabled, selectEnabled;
};

TEST_F(PaintEditorTest, ZoomButtonsFollowTheirLimitsAndTheSelectTool)
{
    // The first two rows step onto a limit, the last two click while already on it. From 9 a click
    // on plus gives 10 and disables plus; from 10 the same click leaves the factor at 10 and only
    // then disables the button.
    const PaintZoomCase cases[] = {
        {9, true, 10, false, true, false},
        {2, false, 1, true, false, true},
        {10, true, 10, false, true, false}, // the button starts enabled even at 10
        {1, false, 1, true, false, true},
    };
    for (const PaintZoomCase &c : cases) {
        SCOPED_TRACE(c.start);
        Store("Pictavo", "Zoom3", std::to_string(c.start));
        RunEditor(0, [&](TwbPictavo &form) {
            // Both zoom buttons are enabled on opening whatever the factor is, since their limits
            // take effect with a click. The select tool differs: it already follows the factor
            // here and is enabled only at 1.
            EXPECT_TRUE(form.PaintEditor->btnPntZoomP->isEnabled());
            EXPECT_TRUE(form.PaintEditor->btnPntZoomM->isEnabled());
            EXPECT_EQ(form.PaintEditor->btnToolMarkieren->isEnabled(), c.start == 1);
            EXPECT_EQ(form.PaintEditor->lbZoom3->text().toStdString(), std::to_string(c.start) + "x");
            (c.zoomIn ? form.PaintEditor->btnPntZoomP : form.PaintEditor->btnPntZoomM)->click();
            EXPECT_EQ(form.PaintEditor->Painter1->Zoomfactor(), c.after);
            EXPECT_EQ(form.PaintEditor->btnPntZoomP->isEnabled(), c.plusEnabled);
            EXPECT_EQ(form.PaintEditor->btnPntZoomM->isEnabled(), c.minusEnabled);
            EXPECT_EQ(form.PaintEditor->btnToolMarkieren->isEnabled(), c.selectEnabled);
            EXPECT_EQ(form.PaintEditor->lbZoom3->text().toStdString(), std::to_string(c.after) + "x");
            form.PaintEditor->btnCancel3->click();
        });
        // The form was left through Cancel, so this also shows that the zoom is kept when the
        // drawing is not accepted.
        EXPECT_EQ(Stored("Pictavo", "Zoom3"), std::to_string(c.after));
    }
}

TEST_F(PaintEditorTest, AStoredZoomBeyondTenOpensAtTenAndIsWrittenBackSo)
{
    Store("Pictavo", "Zoom3", "25");
    RunEditor(0, [](TwbPictavo &form) {
        // The limit is applied on opening, not only by the buttons. Closing then replaces the
        // stored 25 with the factor in use.
        EXPECT_EQ(form.PaintEditor->Painter1->Zoomfactor(), 10);
        form.PaintEditor->btnCancel3->click();
    });
    EXPECT_EQ(Stored("Pictavo", "Zoom3"), "10");
}

TEST_F(PaintEditorTest, NewWithTheDialogsDefaultsGivesABlank40By20BitmapAndCancelKeepsThePicture)
{
    const QImage incoming = GlyphImage(16, 16, 5);
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        const uint16_t result = RunEditor(HandleOf(incoming), [&](TwbPictavo &form) {
            // The answer has to be set up before the click on btnPntNew, because that click does
            // not return until the modal dialog has been closed.
            support::OnNextModalOf<TwbNeu>([accept](TwbNeu *dialog) {
                ASSERT_NE(dialog, nullptr);
                (accept ? dialog->BitBtn1 : dialog->BitBtn2)->click();
            }, &form, kModalWaitMs);
            form.PaintEditor->btnPntNew->click();
            // OK is clicked in both rounds, so the second one shows that cancelling the size
            // dialog leaves the picture alone, not that the page was cancelled.
            form.PaintEditor->btnPainterOk->click();
        });
        const QImage returned = ImageOfHandle(result);
        if (accept) {
            ASSERT_EQ(returned.size(), QSize(40, 20));
            // Blank means one uniform colour here: each pixel is compared with the top left one,
            // and no particular colour is demanded.
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 40; ++x)
                    ASSERT_EQ(returned.pixel(x, y), returned.pixel(0, 0)) << x << "," << y;
        } else {
            EXPECT_EQ(returned, incoming);
        }
        // The returned handle is the test's to delete. This comes last in each round, after the
        // image has been read from it.
        gdi_delete_object(result);
    }
}

TEST_F(PaintEditorTest, AFileThatCannotBeLoadedIsReportedAndTheWindowStaysOpen)
{
    const QImage incoming = GlyphImage(8, 8, 0x445566);
    // The text begins with the two letters of a bitmap file's signature, but no valid header
    // follows them.
    WriteFile("broken.bmp", "BM not a bitmap");
    RunEditor(HandleOf(incoming), [&](TwbPictavo &form) {
        support::OnNextModalOf<QFileDialog>([this](QFileDialog *dialog) {
            support::ChooseFile(dialog, QString::fromStdString(Host("c/broken.bmp")));
        }, &form, kModalWaitMs);
        form.PaintEditor->btnPainterLoad->click();
        // One failed load gives exactly one report. The next checks make sure that the form is
        // still running and that the painter still holds the picture it had.
        EXPECT_EQ(Errors().size(), 1u);
        EXPECT_TRUE(form.InModalRun());
        EXPECT_EQ(form.PaintEditor->Painter1->Glyph().Image(), incoming);
        form.PaintEditor->btnCancel3->click();
    });
}

TEST_F(PaintEditorTest, ZoomingInDisablesTheSelectToolButKeepsItChosen)
{
    RunEditor(0, [](TwbPictavo &form) {
        form.PaintEditor->btnToolMarkieren->click();
        form.PaintEditor->btnPntZoomP->click();
        EXPECT_FALSE(form.PaintEditor->btnToolMarkieren->isEnabled());
        // Disabling the button neither releases it nor switches the painter to another tool, so
        // the user finds the select tool still chosen on returning to zoom 1.
        EXPECT_TRUE(form.PaintEditor->btnToolMarkieren->Down());
        EXPECT_EQ(form.PaintEditor->Painter1->Tools(), psCut);
        form.PaintEditor->btnPntGrid->click(); // any click applies the rule again
        EXPECT_FALSE(form.PaintEditor->btnToolMarkieren->isEnabled());
        form.PaintEditor->btnPntZoomM->click();
        EXPECT_TRUE(form.PaintEditor->btnToolMarkieren->isEnabled());
        form.PaintEditor->btnCancel3->click();
    });
}

TEST_F(PaintEditorTest, OkReturnsThePaintersPictureWithoutAFloatingSelection)
{
    const QImage incoming = GlyphImage(16, 16, 0x808080);
    // Declared outside the callback because the comparison takes place after the form has closed.
    QImage expected;
    const uint16_t result = RunEditor(HandleOf(incoming), [&](TwbPictavo &form) {
        QWidget *area = form.PaintEditor->Painter1->PaintArea();
        Drag(area, QPoint(3, 3), QPoint(3, 3)); // one freehand pixel
        form.PaintEditor->btnToolMarkieren->click();
        Drag(area, QPoint(0, 0), QPoint(6, 6)); // lift a selection
        // The press at (2, 2) lies inside the area just selected, from (0, 0) to (6, 6), so the
        // drag moves that selection instead of starting a new one.
        Drag(area, QPoint(2, 2), QPoint(9, 9)); // and move it
        ASSERT_TRUE(form.PaintEditor->Painter1->Model().State().SelectionFloating);
        // Taken while the selection still floats: OK has to return the very picture the painter
        // reports at this moment.
        expected = form.PaintEditor->Painter1->Glyph().Image();
        // Without a visible change the final comparison would also pass if OK just returned the
        // incoming bitmap.
        EXPECT_NE(expected, incoming);
        form.PaintEditor->btnPainterOk->click();
    });
    EXPECT_EQ(ImageOfHandle(result), expected);
    gdi_delete_object(result);
}

TEST_F(PaintEditorTest, OkOnAnUntouchedPainterReturnsTheGlyphItOpenedWith)
{
    const QImage incoming = GlyphImage(10, 10, 0x112233);
    const uint16_t result =
        RunEditor(HandleOf(incoming), [](TwbPictavo &form) { form.PaintEditor->btnPainterOk->click(); });
    EXPECT_EQ(ImageOfHandle(result), incoming);
    gdi_delete_object(result);
}

TEST_F(PaintEditorTest, OkOnAnUntouchedPainterReturnsTheListGlyphWhenOpenedOnTheList)
{
    // Replaces the page number from SetUp, so the form opens on the glyph list.
    Store("Pictavo", "Page", "0");
    WriteGlyph("a.bmp", 12, 6, 0x405060);
    // The incoming bitmap is 10 by 10 and the listed one 12 by 6, so the size alone tells which of
    // them came back. The callback selects no row itself.
    const uint16_t result = RunEditor(HandleOf(GlyphImage(10, 10, 0x112233)), [](TwbPictavo &form) {
        form.NBook->SetPageIndex(2);
        form.PaintEditor->btnPainterOk->click();
    });
    EXPECT_EQ(ImageOfHandle(result), GlyphImage(12, 6, 0x405060));
    gdi_delete_object(result);
}

TEST_F(PaintEditorTest, AGlyphTakenFromTheListReplacesTheDrawing)
{
    WriteGlyph("a.bmp", 8, 8, 0x707070);
    const uint16_t result = RunEditor(HandleOf(GlyphImage(8, 8, 0x010101)), [&](TwbPictavo &form) {
        Drag(form.PaintEditor->Painter1->PaintArea(), QPoint(1, 1), QPoint(6, 6));
        // Makes sure that there is a drawing to replace before the list is used.
        EXPECT_NE(form.PaintEditor->Painter1->Glyph().Image(), GlyphImage(8, 8, 0x010101));
        form.NBook->SetPageIndex(0);
        form.GlyphList->Grid1->SetRow(0);
        // The handler is called directly, after the row is set, in place of a mouse click on the
        // grid. The painter takes the glyph at once, while the list page is still showing.
        form.GlyphList->GridClick(form.GlyphList->Grid1);
        EXPECT_EQ(form.PaintEditor->Painter1->Glyph().Image(), GlyphImage(8, 8, 0x707070));
        form.NBook->SetPageIndex(2);
        form.PaintEditor->btnPainterOk->click();
    });
    EXPECT_EQ(ImageOfHandle(result), GlyphImage(8, 8, 0x707070));
    gdi_delete_object(result);
}

TEST_F(PaintEditorTest, ToolButtonsAndTheirKeysChooseTheTool)
{
    const std::pair<Qt::Key, TTools> keys[] = {
        {Qt::Key_F, psFreehand}, {Qt::Key_L, psLine},   {Qt::Key_R, psRectangle}, {Qt::Key_O, psRndRectangle},
        {Qt::Key_C, psCircle},   {Qt::Key_B, psFill},   {Qt::Key_S, psSpray},     {Qt::Key_P, psPipette},
        {Qt::Key_E, psRubber},   {Qt::Key_M, psCut},
    };
    RunEditor(0, [&](TwbPictavo &form) {
        QWidget *area = form.PaintEditor->Painter1->PaintArea();
        form.activateWindow();
        // Qt matches shortcut keys against the active window, so the key clicks must wait until
        // the form is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        for (const auto &[key, tool] : keys) {
            QTest::keyClick(area, key);
            EXPECT_EQ(form.PaintEditor->Painter1->Tools(), tool) << QKeySequence(key).toString().toStdString();
        }
        form.PaintEditor->btnToolLinie->click();
        EXPECT_TRUE(form.PaintEditor->btnToolLinie->Down());
        // The buttons share a group, so pressing one releases the others, whichever tool the last
        // key had chosen.
        EXPECT_FALSE(form.PaintEditor->btnToolFreihand->Down());
        EXPECT_EQ(form.PaintEditor->Painter1->Tools(), psLine);
        EXPECT_EQ(form.PaintEditor->btnToolRndRect->Hint(), "Draw roundet rectangle");
        QTest::keyClick(area, Qt::Key_Plus);
        EXPECT_EQ(form.PaintEditor->Painter1->Zoomfactor(), 2);
        form.NBook->SetPageIndex(0); // the keys belong to the paint editor page
        // On the paint page S would choose psSpray and minus would take the zoom from 2 back to 1.
        // Here the line tool and the factor 2 must both survive.
        QTest::keyClick(form.GlyphList->Grid1, Qt::Key_S);
        EXPECT_EQ(form.PaintEditor->Painter1->Tools(), psLine);
        QTest::keyClick(form.GlyphList->Grid1, Qt::Key_Minus);
        EXPECT_EQ(form.PaintEditor->Painter1->Zoomfactor(), 2);
        // The list page is showing now, so its own Cancel button closes the form.
        form.GlyphList->btnCancel1->click();
    });
}

TEST_F(PaintEditorTest, UndoAndClearReachThePainter)
{
    const QImage incoming = GlyphImage(8, 8, 0x406080);
    RunEditor(HandleOf(incoming), [&](TwbPictavo &form) {
        Drag(form.PaintEditor->Painter1->PaintArea(), QPoint(2, 2), QPoint(5, 2));
        EXPECT_NE(form.PaintEditor->Painter1->Glyph().Image(), incoming);
        // One click takes back the whole stroke, not just its last pixel.
        form.PaintEditor->btnPntUndo->click();
        EXPECT_EQ(form.PaintEditor->Painter1->Glyph().Image(), incoming);
        form.PaintEditor->btnPntClear->click();
        const QImage cleared = form.PaintEditor->Painter1->Glyph().Image();
        // Clearing keeps the picture's size and only makes its pixels uniform. The size is
        // asserted first so that the loop runs over the area expected.
        ASSERT_EQ(cleared.size(), incoming.size());
        for (int y = 0; y < cleared.height(); ++y)
            for (int x = 0; x < cleared.width(); ++x)
                EXPECT_EQ(cleared.pixel(x, y), cleared.pixel(0, 0)) << x << "," << y;
        form.PaintEditor->btnCancel3->click();
    });
}

TEST_F(PaintEditorTest, SaveAndLoadRunThePaintersFileDialogs)
{
    const QImage incoming = GlyphImage(8, 4, 0x0a1b2c);
    WriteGlyph("other.bmp", 6, 6, 0x313131);
    const std::string saved = Host("c/saved.bmp");
    // Builds the handler for one file dialog. Title and file are captured by value because the
    // handler runs later, after this call has returned.
    const auto answer = [](const char *title, std::string file) {
        return [title, file](QFileDialog *dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle().toStdString(), title);
            support::ChooseFile(dialog, QString::fromStdString(file));
            // A dialog still open at this point would keep the click that opened it from
            // returning. It is reported as a failure and then rejected, so that the test can go
            // on.
            if (dialog->isVisible()) {
                ADD_FAILURE() << title << ": the dialog did not take " << file;
                dialog->reject();
            }
        };
    };
    RunEditor(HandleOf(incoming), [&](TwbPictavo &form) {
        support::OnNextModalOf<QFileDialog>(answer("Save bitmap", saved), &form, kModalWaitMs);
        form.PaintEditor->btnPainterSave->click();
        // Set up only after the save has finished, so each handler meets its own dialog.
        support::OnNextModalOf<QFileDialog>(answer("Load bitmap", Host("c/other.bmp")), &form, kModalWaitMs);
        form.PaintEditor->btnPainterLoad->click();
        EXPECT_EQ(form.PaintEditor->Painter1->Glyph().Image(), GlyphImage(6, 6, 0x313131));
        form.PaintEditor->btnCancel3->click();
    });
    // The file must hold the picture from before the load. QImage compares formats as well as
    // pixels, hence the conversion.
    EXPECT_EQ(QImage(QString::fromStdString(saved)).convertToFormat(QImage::Format_RGB32), incoming);
}

TEST_F(PaintEditorTest, ClipboardKeysCopyCutAndPasteTheSelection)
{
    const QImage incoming = GlyphImage(8, 8, 0x204060);
    RunEditor(HandleOf(incoming), [&](TwbPictavo &form) {
        QWidget *area = form.PaintEditor->Painter1->PaintArea();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // With an empty clipboard to start from, any image found after Ctrl+C must come from that
        // key.
        QApplication::clipboard()->clear();
        QTest::keyClick(area, Qt::Key_M);
        Drag(area, QPoint(1, 1), QPoint(4, 3));
        ASSERT_TRUE(form.PaintEditor->Painter1->Model().State().SelectionFloating);
        // With Ctrl held, C copies; alone it would choose the circle tool.
        QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
        const QImage copied = QApplication::clipboard()->image();
        EXPECT_FALSE(copied.isNull());
        QTest::keyClick(area, Qt::Key_X, Qt::ControlModifier);
        // Cutting takes the floating selection away, so the one seen after Ctrl+V can only come
        // from the paste.
        EXPECT_FALSE(form.PaintEditor->Painter1->Model().State().SelectionFloating);
        QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(form.PaintEditor->Painter1->Model().State().SelectionFloating);
        EXPECT_EQ(form.PaintEditor->Painter1->Model().SelectionBitmap().Image().size(), copied.size());
        form.PaintEditor->btnCancel3->click();
    });
}

TEST_F(PaintEditorTest, ClipboardButtonsWithoutASelectionOrAPictureDoNothing)
{
    const QImage incoming = GlyphImage(8, 8, 0x102030);
    RunEditor(HandleOf(incoming), [&](TwbPictavo &form) {
        // Leaves nothing to paste, while the untouched painter has no selection to copy or cut.
        QApplication::clipboard()->clear();
        for (vcl::TSpeedButton *button :
             {form.PaintEditor->btnPntCopy, form.PaintEditor->btnPntCut, form.PaintEditor->btnPntPaste}) {
            button->click();
            EXPECT_FALSE(form.PaintEditor->Painter1->Model().State().SelectionFloating) << button->Name();
            EXPECT_EQ(form.PaintEditor->Painter1->Glyph().Image(), incoming) << button->Name();
        }
        // Neither copy nor cut may put an empty picture or anything else in image form on the
        // clipboard.
        EXPECT_TRUE(QApplication::clipboard()->image().isNull());
        EXPECT_TRUE(Errors().empty());
        form.PaintEditor->btnCancel3->click();
    });
}

TEST_F(PaintEditorTest, TheGridButtonTogglesThePaintersGridAndIsKept)
{
    RunEditor(0, [](TwbPictavo &form) {
        EXPECT_TRUE(form.PaintEditor->btnPntGrid->Down()) << "the grid is on by default";
        EXPECT_TRUE(form.PaintEditor->Painter1->Grid());
        form.PaintEditor->btnPntGrid->click();
        EXPECT_FALSE(form.PaintEditor->btnPntGrid->Down());
        EXPECT_FALSE(form.PaintEditor->Painter1->Grid());
        form.PaintEditor->btnCancel3->click();
    });
    // The grid setting is written even though the page was left through Cancel.
    EXPECT_EQ(Stored("Pictavo", "Grid"), "0");
}

} // namespace

namespace {

// The preview shows as much of a tall picture as its pane holds, also right
// after the splitter bar is dragged up to give it more room.
TEST_F(PaintEditorTest, APreviewEnlargedByTheSplitterShowsThePictureDownToItsNewEdge)
{
    // Much taller than the pane, so the picture's own end cannot be mistaken for a preview that
    // stops too early.
    const QImage tall = GlyphImage(30, 300, 0x0000c0);
    RunEditor(HandleOf(tall), [&](TwbPictavo &form) {
        PaintEditorPage &page = *form.PaintEditor;
        // Lets the opening layout settle before the splitter is moved; the second call does the
        // same for the new position, so that the height read next is final.
        QApplication::processEvents();
        page.Split2->SetPosition(280);
        QApplication::processEvents();
        const int before = page.PaintBox1->height();
        // Handle 0 of a QSplitter is always hidden; handle 1 is the bar between the first two
        // panes.
        QSplitterHandle *bar = page.Split2->handle(1);
        const QPoint from = bar->rect().center();
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        // Built by hand so that the move reports the left button as held, which the splitter bar
        // needs to treat it as a drag.
        QMouseEvent drag(QEvent::MouseMove, QPointF(from - QPoint(0, 120)),
                         bar->mapToGlobal(QPointF(from - QPoint(0, 120))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bar, &drag);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, from - QPoint(0, 120));
        // No events are processed between the release and this line, so the checks see the preview
        // as it is right after the drag.
        const int after = page.PaintBox1->height();
        // The bar was pulled up by 120. Asking for more than 100 leaves some slack and still
        // proves that the pane really grew.
        ASSERT_GT(after, before + 100);
        const QImage shown = page.PaintBox1->Surface().Image();
        int pictureRows = 0;
        // Compares column 10 of preview and picture row by row, which expects the picture unscaled
        // and starting at the top. The smaller of the two heights keeps the reads inside the
        // surface.
        for (int y = 0; y < std::min(after, shown.height()); ++y)
            pictureRows += shown.pixel(10, y) == tall.pixel(10, y);
        // At most two rows of the enlarged pane may differ from the picture.
        EXPECT_GE(pictureRows, after - 2) << "of " << after << " rows, the picture shows in " << pictureRows;
        form.PaintEditor->btnCancel3->click();
    });
}

} // namespace
