// The glyph list page: taking a glyph, the previews and their zoom buttons,
// favourites, saving, the double-click.
#include "editor/dialogs/dlgoptions.h"
#include "editor/dialogs/wbdir.h"
#include "tests/editor/editor_fixture.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

namespace {

// Runs the editor window on its glyph list page and checks what the page shows, what handle the
// call returns and what the ini file holds afterwards. A test first stores settings and writes
// bitmap files, because the window reads them as it opens, then passes RunEditor a callback that
// works the controls inside the modal run. The callback has to end that run, by a button, a
// double-click or SetModalResult, or RunEditor would not return. A nonzero handle that comes back
// belongs to the test, which deletes it after reading its image.
class GlyphListTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Store("Pictavo", "Dir", "C:\\glyphs");
        // The directory is made even for tests that write no glyph, so they meet an empty list and
        // not a missing directory.
        QDir().mkpath(QString::fromStdString(Host("c/glyphs")));
    }
};

struct GlyphSizeCase {
    int width, height;
    // The height comes first: a bitmap 32 wide and 16 high reads "16 x 32".
    const char *format;
    // Whole-number width / height, held within 1..4: 64 / 16 gives 4, 16 / 32 gives 0 and becomes
    // 1, 80 / 16 gives 5 and becomes 4.
    int images; // on the test buttons
    // Three times the bitmap's own size, with no limit on the number of images: 80 x 16 is shown
    // as 240 x 48.
    int previewWidth, previewHeight; // at zoom 3
};

TEST_F(GlyphListTest, TakingAGlyphShowsItsFormatImagesAndMagnifiedPreview)
{
    // 16 x 32 and 80 x 16 give 0 and 5 images, clamped for the test buttons;
    // those glyphs are taken like every other.
    const GlyphSizeCase cases[] = {
        {16, 16, "16 x 16", 1, 48, 48}, {32, 16, "16 x 32", 2, 96, 48}, {64, 16, "16 x 64", 4, 192, 48},
        {16, 32, "32 x 16", 1, 48, 96}, {80, 16, "16 x 80", 4, 240, 48},
    };
    // Stored once for all rounds: no round touches the zoom buttons, so each run finds 3 again.
    Store("Pictavo", "Zoom1", "3");
    for (const GlyphSizeCase &c : cases) {
        SCOPED_TRACE(c.format);
        WriteGlyph("glyphs/a.bmp", c.width, c.height, 0x203040);
        // The callback clicks nothing in the list before its checks: the first glyph is taken as
        // the window opens.
        const uint16_t result = RunEditor(0, [&](TwbPictavo &form) {
            EXPECT_EQ(form.GlyphList->lbBitmapFormat->text().toStdString(), c.format);
            EXPECT_EQ(form.GlyphList->btnTest1->NumGlyphs(), c.images);
            EXPECT_EQ(form.GlyphList->btnTest2->NumGlyphs(), c.images);
            EXPECT_TRUE(form.GlyphList->btnTest1->isEnabled());
            EXPECT_FALSE(form.GlyphList->btnTest2->isEnabled());
            EXPECT_EQ(form.GlyphList->Image1->size(), QSize(c.previewWidth, c.previewHeight));
            EXPECT_EQ(form.GlyphList->lbZoom1->text().toStdString(), "3x");
            EXPECT_EQ(form.lbStatusLine->text().toStdString(), "C:\\glyphs\\a.bmp");
            // The painter receives the unmagnified bitmap as soon as the list glyph is taken,
            // before its page is shown.
            EXPECT_EQ(form.PaintEditor->Painter1->Glyph().Image(), GlyphImage(c.width, c.height, 0x203040));
            form.GlyphList->btnOk->click();
        });
        // The image has to be read before the handle is deleted on the next line.
        EXPECT_EQ(ImageOfHandle(result), GlyphImage(c.width, c.height, 0x203040));
        gdi_delete_object(result);
    }
}

// A label of the preview column found by its caption; they carry no name.
QLabel *LabelWithText(QWidget *column, const QString &text)
{
    // findChildren searches nested widgets too and the first match wins, so a caption that occurs
    // twice, such as "Format:", must be looked for in its own row.
    for (QLabel *label : column->findChildren<QLabel *>())
        if (label->text() == text)
            return label;
    return nullptr;
}

// The page as the shown window lays it out.
void CheckPageLayout(TwbPictavo &form)
{
    QWidget *column = form.GlyphList->PreviewPanel;
    // The read-outs sit in small lowered panels of the column.
    const struct {
        QWidget *control;
        // Both are relative to the parent widget, as QWidget::geometry gives them: bounds within
        // the small panel, panel within the column.
        QRect bounds, panel;
    } readOuts[] = {
        {form.GlyphList->lbZoom1, {8, 4, 17, 16}, {56, 4, 33, 25}},
        {form.GlyphList->lbZoom2, {8, 4, 17, 16}, {56, 202, 33, 25}},
        {form.GlyphList->lbBitmapFormat, {56, 4, 49, 16}, {4, 124, 137, 25}},
        {form.GlyphList->lbBitmapFormatOrg, {56, 4, 49, 16}, {4, 322, 137, 25}},
    };
    for (const auto &r : readOuts) {
        SCOPED_TRACE(r.control->objectName().toStdString());
        EXPECT_EQ(r.control->geometry(), r.bounds);
        EXPECT_EQ(r.control->parentWidget()->geometry(), r.panel);
        EXPECT_EQ(r.control->parentWidget()->parentWidget(), column);
    }
    const struct {
        const char *text;
        QPoint place;
    } captions[] = {{"From Bitmap-List:", {4, 36}}, {"From Button:", {4, 234}}};
    for (const auto &c : captions) {
        QLabel *label = LabelWithText(column, c.text);
        // ASSERT_NE leaves only this function when it fails, which also keeps the null label from
        // being used on the next line.
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_EQ(label->pos(), c.place) << c.text;
    }
    for (QWidget *row :
         {form.GlyphList->lbBitmapFormat->parentWidget(), form.GlyphList->lbBitmapFormatOrg->parentWidget()}) {
        QLabel *format = LabelWithText(row, "Format:");
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->pos(), QPoint(4, 4));
    }
    // The previews have taken their glyphs' sizes by now; their place stays.
    EXPECT_EQ(form.GlyphList->Image1->pos(), QPoint(2, 2));
    EXPECT_EQ(form.GlyphList->Image2->pos(), QPoint(2, 2));
    EXPECT_EQ(form.GlyphList->btnTest1->Caption(), "Test");
    EXPECT_EQ(form.GlyphList->btnTest2->Caption(), "Test");

    // The bar's buttons keep their designed distances, with the gap before
    // Options.
    const struct {
        QWidget *button;
        int left;
    } bar[] = {{form.GlyphList->btnOk, 4},
               {form.GlyphList->btnCancel1, 30},
               {form.GlyphList->btnChangeDir, 56},
               {form.GlyphList->btnCopyToFavouriteList, 82},
               {form.GlyphList->btnPaint1, 108},
               {form.GlyphList->btnOptions, 166}};
    for (const auto &b : bar) {
        // Only distances from the OK button count, whose designed left is 4. Options must stand
        // 166 - 4 = 162 to its right; the buttons before it follow each other every 26, their own
        // width.
        EXPECT_EQ(b.button->x() - form.GlyphList->btnOk->x(), b.left - 4) << b.button->objectName().toStdString();
        EXPECT_EQ(b.button->size(), QSize(26, 26)) << b.button->objectName().toStdString();
    }
    EXPECT_TRUE(form.GlyphList->btnOk->Default());
    EXPECT_EQ(form.GlyphList->btnOk->ModalResult(), vcl::mrOk);
    EXPECT_TRUE(form.GlyphList->btnCancel1->Cancel());
    EXPECT_EQ(form.GlyphList->btnCancel1->ModalResult(), vcl::mrCancel);
    EXPECT_EQ(form.GlyphList->DockBar5->Caption(), "DockBar5");
    EXPECT_EQ(form.GlyphList->Grid1->Color(), gdi::clSilver);
    EXPECT_EQ(form.GlyphList->Grid1->FixedCols(), 0);
    EXPECT_EQ(form.GlyphList->Grid1->FixedRows(), 0);
}

TEST_F(GlyphListTest, ThePageShowsItsReadOutsCaptionsAndButtonsWhereDesigned)
{
    RunEditor(0, [](TwbPictavo &form) {
        // A failed assertion in there returns here, so the Cancel click still ends the modal run.
        CheckPageLayout(form);
        form.GlyphList->btnCancel1->click();
    });
}

// One start value and what a single step up, or a single step down, makes of it. The first preview
// is stepped up and the second down, so the two steps do not disturb each other.
struct ZoomCase {
    int start;
    // A button starts disabled only when the zoom equals its limit exactly, 4 for plus and 1 for
    // minus; 5 or 0 leave both enabled.
    bool plusEnabled, minusEnabled; // after the window opened
    // The start plus one, cut to 4 at the top but not raised at the bottom: 9 gives 4, -2 gives
    // -1.
    int afterPlus;
    bool plusEnabledAfterPlus;
    // The start minus one, raised to 1 at the bottom but not cut at the top: 0 gives 1, 9 gives 8.
    int afterMinus;
    bool minusEnabledAfterMinus;
};

TEST_F(GlyphListTest, ZoomButtonsFromEveryStartValue)
{
    // Stored values outside 1..4 are used as read: the limits are tested
    // after each step only.
    const ZoomCase cases[] = {
        {-2, true, true, -1, true, 1, false}, {0, true, true, 1, true, 1, false},
        {1, true, false, 2, true, 1, false},  {2, true, true, 3, true, 1, false},
        {3, true, true, 4, false, 2, true},   {4, false, true, 4, false, 3, true},
        {5, true, true, 4, false, 4, true},   {9, true, true, 4, false, 8, true},
    };
    WriteGlyph("glyphs/a.bmp", 16, 16);
    for (const ZoomCase &c : cases) {
        SCOPED_TRACE(c.start);
        Store("Pictavo", "Zoom1", std::to_string(c.start));
        Store("Pictavo", "Zoom2", std::to_string(c.start));
        // The incoming 8 x 8 bitmap fills the second preview; without one its commands would be
        // disabled and Image2 would have no size to check.
        RunEditor(HandleOf(GlyphImage(8, 8, 1)), [&](TwbPictavo &form) {
            EXPECT_EQ(form.GlyphList->btnZoomP1->isEnabled(), c.plusEnabled);
            EXPECT_EQ(form.GlyphList->btnZoomM1->isEnabled(), c.minusEnabled);
            EXPECT_EQ(form.GlyphList->btnZoomP2->isEnabled(), c.plusEnabled);
            EXPECT_EQ(form.GlyphList->btnZoomM2->isEnabled(), c.minusEnabled);

            form.GlyphList->btnZoomP1->setEnabled(true); // a click on a disabled button would not arrive
            form.GlyphList->btnZoomP1->click();
            EXPECT_EQ(form.GlyphList->Zoom1, c.afterPlus);
            EXPECT_EQ(form.GlyphList->btnZoomP1->isEnabled(), c.plusEnabledAfterPlus);
            // A step up leaves the minus button enabled whatever value comes out, even when 0 has
            // become 1.
            EXPECT_TRUE(form.GlyphList->btnZoomM1->isEnabled());
            EXPECT_EQ(form.GlyphList->lbZoom1->text().toStdString(), std::to_string(c.afterPlus) + "x");

            form.GlyphList->btnZoomM2->setEnabled(true);
            form.GlyphList->btnZoomM2->click();
            EXPECT_EQ(form.GlyphList->Zoom2, c.afterMinus);
            EXPECT_EQ(form.GlyphList->btnZoomM2->isEnabled(), c.minusEnabledAfterMinus);
            // The same holds the other way round: 5 has become 4 here, and plus is still enabled.
            EXPECT_TRUE(form.GlyphList->btnZoomP2->isEnabled());
            // The preview follows the zoom even above the limit: a start of 9 steps down to 8 and
            // shows 64 x 64.
            EXPECT_EQ(form.GlyphList->Image2->size(), QSize(8 * c.afterMinus, 8 * c.afterMinus));
            form.GlyphList->btnCancel1->click();
        });
        // The run ended with Cancel, and the zoom is stored all the same.
        EXPECT_EQ(Stored("Pictavo", "Zoom1"), std::to_string(c.afterPlus));
    }
}

TEST_F(GlyphListTest, AFavouriteIsAddedOnceWhateverItsLetterCase)
{
    WriteGlyph("glyphs/a.bmp", 16, 16);
    // The same file as the one written above, spelled in other letter case, so the list already
    // holds it when the window opens.
    Store("FavouriteList", "0", "c:\\GLYPHS\\A.BMP");
    RunEditor(0, [](TwbPictavo &form) {
        ASSERT_EQ(form.FavouriteList->ListBox1->Items().Count(), 1);
        form.GlyphList->btnCopyToFavouriteList->click();
        form.GlyphList->btnCopyToFavouriteList->click();
        EXPECT_EQ(form.FavouriteList->ListBox1->Items().Count(), 1);
        form.GlyphList->btnCancel1->click();
    });
    // The entry keeps the spelling it was stored with; the refused add does not rewrite it.
    EXPECT_EQ(Stored("FavouriteList", "0"), "c:\\GLYPHS\\A.BMP");
    EXPECT_EQ(Stored("FavouriteList", "1"), "<missing>");
}

TEST_F(GlyphListTest, AddingWithoutASelectedFileAddsNothing)
{
    RunEditor(0, [](TwbPictavo &form) {
        // The directory holds no bitmap, so no row stands for a file that could be copied.
        form.GlyphList->btnCopyToFavouriteList->click();
        EXPECT_EQ(form.FavouriteList->ListBox1->Items().Count(), 0);
        form.GlyphList->btnCancel1->click();
    });
}

TEST_F(GlyphListTest, AddedFavouritesGrowTheFavouriteGridByRows)
{
    for (char name = 'a'; name <= 'i'; ++name)
        WriteGlyph(std::string("glyphs/") + name + ".bmp", 16, 16);
    RunEditor(0, [](TwbPictavo &form) {
        for (int row = 0; row < 9; ++row) {
            // Each row of this grid stands for one file, so rows 0 to 8 select a.bmp to i.bmp in
            // turn.
            form.GlyphList->Grid1->SetRow(row);
            form.GlyphList->btnCopyToFavouriteList->click();
        }
        EXPECT_EQ(form.FavouriteList->ListBox1->Items().Count(), 9);
        // Integer division with the default of 8 columns: 9 / 8 + 1 is 2, the ninth favourite
        // having opened a second row.
        EXPECT_EQ(form.FavouriteList->Grid2->RowCount(), 9 / 8 + 1);
        EXPECT_EQ(form.FavouriteList->ListBox1->Items()[8], "C:\\glyphs\\i.bmp");
        form.GlyphList->btnCancel1->click();
    });
    EXPECT_EQ(Stored("FavouriteList", "8"), "C:\\glyphs\\i.bmp");
}

struct SaveCase {
    // The object name, by which the button is found in the form.
    const char *button;
    const char *title;
    QImage picture; // what it saves
};

TEST_F(GlyphListTest, BothSaveCommandsWriteTheirPreviewAndListIt)
{
    const QImage incoming = GlyphImage(12, 6, 0x0f0f0f);
    const SaveCase cases[] = {
        {"btnSaveAs", "Save selected bitmap", GlyphImage(16, 16, 0x335577)},
        {"btnSaveBtnBmp", "Save bitmap from button", incoming},
    };
    // The list glyph and the incoming one differ in size and colour, so a command that saved the
    // wrong preview would be noticed.
    WriteGlyph("glyphs/a.bmp", 16, 16, 0x335577);
    const QString target = QString::fromStdString(Host("c/glyphs/saved.bmp"));
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.button);
        RunEditor(HandleOf(incoming), [&](TwbPictavo &form) {
            // The handler has to be in place before the click, because the click does not return
            // until the modal dialog has closed.
            support::OnNextModalOf<QFileDialog>([&](QFileDialog *dialog) {
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->windowTitle().toStdString(), c.title);
                // Both sides are made canonical so that a symbolic link in the sandbox's path does
                // not make equal directories differ.
                EXPECT_EQ(dialog->directory().canonicalPath().toStdString(),
                          QDir(QString::fromStdString(Host("c/glyphs"))).canonicalPath().toStdString());
                EXPECT_EQ(dialog->nameFilters(), QStringList{"Bitmap (*.bmp)"});
                EXPECT_EQ(dialog->defaultSuffix(), "bmp");
                EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
                support::ChooseFile(dialog, "saved"); // the extension comes from the dialog
            }, &form);
            form.findChild<QAbstractButton *>(c.button)->click();
            EXPECT_TRUE(form.GlyphList->SaveDlg->Options & vcl::ofHideReadOnly);
            // The new file appears in the list of the running window, without the directory being
            // chosen again.
            EXPECT_GE(form.GlyphList->Grid1->FileList()->IndexOf("C:\\glyphs\\saved.bmp"), 0);
            form.GlyphList->btnCancel1->click();
        });
        // QImage compares unequal across pixel formats, so the loaded file is brought to RGB32
        // first.
        EXPECT_EQ(QImage(target).convertToFormat(QImage::Format_RGB32), c.picture);
        // Left in place, the file would make the next round's dialog ask about overwriting it.
        QFile::remove(target);
    }
}

TEST_F(GlyphListTest, TheNextSaveProposesTheLastNameInTheGlyphDirectory)
{
    WriteGlyph("glyphs/a.bmp", 16, 16);
    QDir().mkpath(QString::fromStdString(Host("c/other")));
    RunEditor(HandleOf(GlyphImage(8, 8, 1)), [&](TwbPictavo &form) {
        support::OnNextModal([&](QWidget *dialog) {
            support::ChooseFile(dialog, QString::fromStdString(Host("c/other/b.bmp")));
        }, &form);
        // The first save goes to another directory; the second, from the other preview, must
        // propose the name b.bmp but start in the glyph directory again.
        form.GlyphList->btnSaveAs->click();
        std::string proposed, folder;
        support::OnNextModalOf<QFileDialog>([&](QFileDialog *dialog) {
            ASSERT_NE(dialog, nullptr);
            // This is the name field inside Qt's own file dialog, found by the object name Qt
            // gives it.
            proposed = dialog->findChild<QLineEdit *>("fileNameEdit")->text().toStdString();
            folder = dialog->directory().canonicalPath().toStdString();
            // The second dialog is closed without saving, since only its proposal matters.
            static_cast<QDialog *>(dialog)->reject();
        }, &form);
        form.GlyphList->btnSaveBtnBmp->click();
        EXPECT_EQ(proposed, "b.bmp");
        EXPECT_EQ(folder, QDir(QString::fromStdString(Host("c/glyphs"))).canonicalPath().toStdString());
        form.GlyphList->btnCancel1->click();
    });
}

TEST_F(GlyphListTest, SavingAnEmptyPreviewIsRefused)
{
    RunEditor(0, [](TwbPictavo &form) {
        form.GlyphList->btnSaveAs->click(); // no list glyph was taken, so no dialog opens
        form.GlyphList->btnCancel1->click();
    });
    // The refusal counts as one error and leaves the window running, which is why Cancel is still
    // clicked above.
    ASSERT_EQ(Errors().size(), 1u);
}

TEST_F(GlyphListTest, ADoubleClickReturnsThatGlyph)
{
    WriteGlyph("glyphs/a.bmp", 16, 16, 0x010101);
    WriteGlyph("glyphs/b.bmp", 32, 16, 0x020202);
    const uint16_t result = RunEditor(HandleOf(GlyphImage(8, 8, 9)), [](TwbPictavo &form) {
        // One and a half row heights down is the middle of the second row, so the double-click
        // hits b.bmp: with rows of 24 that is y = 36.
        const int height = form.GlyphList->Grid1->DefaultRowHeight();
        QTest::mouseDClick(form.GlyphList->Grid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(20, height + height / 2));
    });
    // The callback presses no OK: the double-click alone ends the run, and the list glyph wins
    // over the incoming one.
    EXPECT_EQ(ImageOfHandle(result), GlyphImage(32, 16, 0x020202));
    gdi_delete_object(result);
}

TEST_F(GlyphListTest, AFileThatCannotBeLoadedChangesNothing)
{
    // The text starts with the letters of a bitmap's signature, so the file can be listed by name
    // but not loaded.
    WriteFile("glyphs/broken.bmp", "BM this is not a bitmap");
    const QImage incoming = GlyphImage(8, 8, 0x445566);
    const uint16_t result = RunEditor(HandleOf(incoming), [](TwbPictavo &form) {
        form.GlyphList->GridClick(form.GlyphList->Grid1);
        EXPECT_EQ(form.GlyphList->lbBitmapFormat->text().toStdString(), "");
        EXPECT_EQ(form.lbStatusLine->text().toStdString(), "");
        EXPECT_TRUE(form.GlyphList->Image1->Picture().Empty());
        form.GlyphList->btnOk->click();
    });
    EXPECT_EQ(ImageOfHandle(result), incoming) << "OK returns the incoming glyph as a new handle";
    gdi_delete_object(result);
    // The file is passed over silently: no message is recorded for it.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GlyphListTest, TakingAFileAgainAfterItChangedShowsItsNewPicture)
{
    WriteGlyph("glyphs/a.bmp", 16, 16, 0x010101);
    RunEditor(0, [&](TwbPictavo &form) {
        form.GlyphList->GridClick(form.GlyphList->Grid1);
        ASSERT_EQ(form.GlyphList->Image1->Picture().Image(), GlyphImage(16, 16, 0x010101));
        QApplication::processEvents(); // the grid shows the picture taken
        WriteGlyph("glyphs/a.bmp", 16, 16, 0x0a0b0c);
        // Same row, same path, other content: the bitmap has to be read from disk again, and the
        // preview, the painter and the test button must all receive it.
        form.GlyphList->GridClick(form.GlyphList->Grid1);
        EXPECT_EQ(form.GlyphList->Image1->Picture().Image(), GlyphImage(16, 16, 0x0a0b0c));
        EXPECT_EQ(form.PaintEditor->Painter1->Glyph().Image(), GlyphImage(16, 16, 0x0a0b0c));
        EXPECT_EQ(form.GlyphList->btnTest1->Glyph().Image(), GlyphImage(16, 16, 0x0a0b0c));
        form.SetModalResult(vcl::mrCancel);
    });
}

TEST_F(GlyphListTest, EditingTheIncomingGlyphOpensThePainterOnIt)
{
    WriteGlyph("glyphs/a.bmp", 16, 16);
    const QImage incoming = GlyphImage(12, 6, 0x0f0f0f);
    RunEditor(HandleOf(incoming), [&](TwbPictavo &form) {
        form.GlyphList->btnEditButtonBmp->click();
        EXPECT_EQ(form.NBook->PageIndex(), 2);
        // The painter would otherwise hold the list's a.bmp; the command replaces it with the
        // incoming glyph.
        EXPECT_EQ(form.PaintEditor->Painter1->Glyph().Image(), incoming);
        EXPECT_TRUE(form.lbXY->isVisible());
        form.PaintEditor->btnCancel3->click();
    });
}

} // namespace

namespace {

TEST_F(GlyphListTest, ChangeDirectoryListsTheChosenOneOnOkOnly)
{
    WriteGlyph("glyphs/a.bmp", 16, 16);
    WriteGlyph("other/x.bmp", 16, 16);
    WriteGlyph("other/y.bmp", 16, 16);
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // Stored anew for each round, so that both start from the same directory whatever the
        // round before saved.
        Store("Pictavo", "Dir", "C:\\glyphs");
        RunEditor(0, [&](TwbPictavo &form) {
            support::OnNextModalOf<TwbDir>([ok](TwbDir *dialog) {
                ASSERT_NE(dialog, nullptr);
                dialog->DirBox->SetDirectory("C:\\other");
                (ok ? dialog->BitBtn1 : dialog->btnCancel)->click();
            }, &form);
            form.GlyphList->btnChangeDir->click();
            // One bitmap lies in glyphs and two in other, so the count alone tells which directory
            // is listed.
            EXPECT_EQ(form.GlyphList->Grid1->FileList()->Count(), ok ? 2 : 1);
            EXPECT_EQ(form.Call().GlyphDir, ok ? "C:\\other" : "C:\\glyphs");
            form.GlyphList->btnCancel1->click();
        });
        EXPECT_EQ(Stored("Pictavo", "Dir"), ok ? "C:\\other" : "C:\\glyphs");
    }
}

TEST_F(GlyphListTest, OptionsDefaultThenOkResetsBothGrids)
{
    // Values away from the defaults, so that the reset to 2 and 8 columns and a row height of 24
    // can be seen.
    Store("Pictavo", "Grid1ColCount", "5");
    Store("Pictavo", "Grid2ColCount", "12");
    Store("Pictavo", "Grid2DefaultHeight", "40");
    Store("Pictavo", "DllLoadMode", "1");
    // The favourite list's options button runs the same command.
    for (const char *button : {"btnOptions", "btnOptions2"}) {
        SCOPED_TRACE(button);
        RunEditor(0, [&](TwbPictavo &form) {
            int favouriteColumns = 0;
            support::OnNextModalOf<TdlgOptions>([&](TdlgOptions *dialog) {
                ASSERT_NE(dialog, nullptr);
                // Read before Default is pressed, to show that the dialog opens with the column
                // count in use; it stays 0, and fails the check below, if no dialog came.
                favouriteColumns = dialog->SpinEdit2->Value();
                dialog->btnDefault->click();
                dialog->btnOk->click();
            }, &form);
            const int columnsBefore = form.FavouriteList->Grid2->ColCount();
            form.findChild<QAbstractButton *>(button)->click();
            EXPECT_EQ(favouriteColumns, columnsBefore);
            EXPECT_EQ(form.GlyphList->Grid1->ColCount(), 2);
            EXPECT_EQ(form.FavouriteList->Grid2->ColCount(), 8);
            EXPECT_EQ(form.GlyphList->Grid1->DefaultRowHeight(), 24);
            EXPECT_EQ(form.FavouriteList->Grid2->DefaultRowHeight(), 24);
            EXPECT_FALSE(form.DllLoadMode);
            EXPECT_GT(form.FavouriteList->Grid2->Width(), 400) << "the hidden page has its real size";
            // The columns share the width less 22: a grid 422 wide would give (422 - 22) / 8 = 50
            // for each.
            EXPECT_EQ(form.FavouriteList->Grid2->DefaultColWidth(), (form.FavouriteList->Grid2->Width() - 22) / 8);
            form.GlyphList->btnCancel1->click();
        });
        // The first run has saved the reset count of 8; with 12 put back, the second button has
        // something to reset too.
        Store("Pictavo", "Grid2ColCount", "12");
    }
    EXPECT_EQ(Stored("Pictavo", "DllLoadMode"), "0");
}

} // namespace

namespace {

TEST_F(GlyphListTest, ThePreviewFollowsTheArrowKeys)
{
    WriteGlyph("glyphs/a.bmp", 16, 16, 0x010101);
    WriteGlyph("glyphs/b.bmp", 32, 16, 0x020202);
    RunEditor(0, [](TwbPictavo &form) {
        EXPECT_EQ(form.GlyphList->lbBitmapFormat->text().toStdString(), "16 x 16");
        // The event is sent straight to the grid, so the test does not depend on which control has
        // the focus.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(form.GlyphList->Grid1, &down);
        EXPECT_EQ(form.GlyphList->lbBitmapFormat->text().toStdString(), "16 x 32");
        EXPECT_EQ(form.PaintEditor->Painter1->Glyph().Image(), GlyphImage(32, 16, 0x020202));
        form.GlyphList->btnCancel1->click();
    });
}

} // namespace
