// Every control's place as the window and its three dialogs lay it out, read
// from the shown forms and compared with one table: objectName, left, top,
// width, height, relative to the control's parent.
#include "tests/editor/editor_fixture.h"

#include "editor/dialogs/dlgoptions.h"
#include "editor/dialogs/wbdir.h"
#include "editor/dialogs/wbneu.h"

#include <QTest>
#include <memory>

namespace {

// It works for top, width and height. Left is compared as it stands, so there it would mean the
// coordinate -1.
constexpr int kAny = -1; // a size the layout does not fix (filled, or fitted to its caption)

// The name is searched for below the form at any depth, but the numbers count from the control's
// direct parent. That is why several controls share a place such as 4, 4.
struct Place {
    const char *form;
    const char *name;
    int left, top, width, height;
};

// Names need to be unique within one form only: btnOk and Label1 stand under two forms each.
// Toolbar buttons are 26 wide and follow each other without a gap (4, 30, 56), so a larger step,
// such as 30 to 60 in DockBar4, is a gap between groups. A new control is checked only once it has
// a row here.
const Place kPlaces[] = {
    // The frame
    {"wbPictavo", "NBook", 0, 0, 425, 413},
    {"wbPictavo", "lbStatusLine", 4, 4, 349, 13},
    // Glyph list: the toolbar, the grid, the preview column
    {"wbPictavo", "DockBar5", 0, 0, 420, 34},
    {"wbPictavo", "btnOk", 4, 4, 26, 26},
    {"wbPictavo", "btnCancel1", 30, 4, 26, 26},
    {"wbPictavo", "btnChangeDir", 56, 4, 26, 26},
    {"wbPictavo", "btnCopyToFavouriteList", 82, 4, 26, 26},
    {"wbPictavo", "btnPaint1", 108, 4, 26, 26},
    {"wbPictavo", "btnOptions", 166, 4, 26, 26},
    {"wbPictavo", "Grid1", 2, 2, 271, kAny},
    {"wbPictavo", "PreviewPanel", 275, 0, 145, kAny},
    {"wbPictavo", "btnZoomP1", 4, 4, 25, 25},
    {"wbPictavo", "btnZoomM1", 30, 4, 25, 25},
    {"wbPictavo", "lbZoom1", 8, 4, 17, 16},
    {"wbPictavo", "btnSaveAs", 116, 4, 25, 25},
    {"wbPictavo", "Image1", 2, 2, kAny, kAny},
    {"wbPictavo", "lbBitmapFormat", 56, 4, 49, 16},
    {"wbPictavo", "btnTest1", 4, 152, 66, 37},
    {"wbPictavo", "btnTest2", 74, 152, 66, 37},
    {"wbPictavo", "Bevel1", 2, 192, 142, 2},
    {"wbPictavo", "btnZoomP2", 4, 202, 25, 25},
    {"wbPictavo", "btnZoomM2", 30, 202, 25, 25},
    {"wbPictavo", "lbZoom2", 8, 4, 17, 16},
    {"wbPictavo", "btnEditButtonBmp", 90, 202, 25, 25},
    {"wbPictavo", "btnSaveBtnBmp", 116, 202, 25, 25},
    {"wbPictavo", "Image2", 2, 2, kAny, kAny},
    {"wbPictavo", "lbBitmapFormatOrg", 56, 4, 49, 16},
    // Favourite list
    {"wbPictavo", "DockBar4", 0, 0, 420, 34},
    {"wbPictavo", "btnFListOk", 4, 4, 26, 26},
    {"wbPictavo", "btnCancel2", 30, 4, 26, 26},
    {"wbPictavo", "btnUp", 60, 4, 26, 26},
    {"wbPictavo", "btnDown", 86, 4, 26, 26},
    {"wbPictavo", "btnClearEntry", 112, 4, 26, 26},
    {"wbPictavo", "btnFListClear", 138, 4, 26, 26},
    {"wbPictavo", "btnPaint2", 168, 4, 26, 26},
    {"wbPictavo", "btnOptions2", 196, 4, 26, 26},
    // Paint editor; the tools bar as designed, at the top under the commands
    {"wbPictavo", "DockBar1", 0, 0, 420, 34},
    {"wbPictavo", "btnPainterOk", 4, 4, 26, 26},
    {"wbPictavo", "btnCancel3", 30, 4, 26, 26},
    {"wbPictavo", "btnPntClear", 60, 4, 26, 26},
    {"wbPictavo", "btnPntNew", 86, 4, 26, 26},
    {"wbPictavo", "btnPainterLoad", 112, 4, 26, 26},
    {"wbPictavo", "btnPainterSave", 138, 4, 26, 26},
    {"wbPictavo", "btnPntCopy", 168, 4, 26, 26},
    {"wbPictavo", "btnPntPaste", 194, 4, 26, 26},
    {"wbPictavo", "btnPntCut", 220, 4, 26, 26},
    {"wbPictavo", "btnPntUndo", 246, 4, 26, 26},
    {"wbPictavo", "btnPntGrid", 276, 4, 26, 26},
    {"wbPictavo", "btnPntZoomP", 306, 4, 26, 26},
    {"wbPictavo", "btnPntZoomM", 332, 4, 26, 26},
    {"wbPictavo", "lbZoom3", 6, 5, 21, 16},
    {"wbPictavo", "DockBar2", 0, 34, 420, 34},
    {"wbPictavo", "btnToolFreihand", 4, 4, 26, 26},
    {"wbPictavo", "btnToolLinie", 30, 4, 26, 26},
    {"wbPictavo", "btnToolRechteck", 56, 4, 26, 26},
    {"wbPictavo", "btnToolRndRect", 82, 4, 26, 26},
    {"wbPictavo", "btnToolKreis", 108, 4, 26, 26},
    {"wbPictavo", "btnToolEimer", 134, 4, 26, 26},
    {"wbPictavo", "btnToolSpray", 160, 4, 26, 26},
    {"wbPictavo", "btnToolPipette", 186, 4, 26, 26},
    {"wbPictavo", "btnToolRadiergummi", 212, 4, 26, 26},
    {"wbPictavo", "btnToolMarkieren", 238, 4, 26, 26},
    // The colour bar is as thick as the others (34), one more than its designed 33.
    {"wbPictavo", "DockBar3", 0, kAny, 420, kAny},
    {"wbPictavo", "ColorGrid1", 10, 4, 400, 26},
    // Change Directory
    {"wbDir", "FileBox", 4, 4, 109, 228},
    {"wbDir", "DirBox", 118, 4, 145, 228},
    {"wbDir", "DriveBox", 4, 236, 259, 22},
    {"wbDir", "BitBtn1", 272, 4, 89, 26},
    {"wbDir", "btnCancel", 272, 40, 89, 26},
    // Options
    {"dlgOptions", "GroupBox1", 2, 6, 163, 59},
    {"dlgOptions", "rbStatic", 6, 18, 145, 17},
    {"dlgOptions", "rbDynamic", 6, 36, 151, 17},
    {"dlgOptions", "GroupBox2", 2, 70, 163, 81},
    {"dlgOptions", "Label1", 2, 22, 70, 16},
    {"dlgOptions", "SpinEdit1", 74, 16, 69, 26},
    {"dlgOptions", "Label3", 2, 52, 70, 16},
    {"dlgOptions", "SpinEdit3", 74, 46, 69, 26},
    {"dlgOptions", "GroupBox3", 2, 154, 163, 81},
    {"dlgOptions", "Label2", 2, 22, 70, 16},
    {"dlgOptions", "SpinEdit2", 76, 16, 69, 26},
    {"dlgOptions", "Label4", 2, 52, 70, 16},
    {"dlgOptions", "SpinEdit4", 76, 46, 69, 26},
    {"dlgOptions", "btnOk", 172, 12, 89, 26},
    {"dlgOptions", "btnCancel", 172, 54, 89, 26},
    {"dlgOptions", "btnDefault", 172, 96, 89, 26},
    // New
    {"wbNeu", "Label1", 8, 4, kAny, kAny},
    {"wbNeu", "SpinEdit1", 8, 20, 65, 26},
    {"wbNeu", "Label2", 104, 4, kAny, kAny},
    {"wbNeu", "SpinEdit2", 104, 20, 65, 26},
    {"wbNeu", "BitBtn1", 8, 52, 89, 26},
    {"wbNeu", "BitBtn2", 104, 52, 89, 26},
};

class PlacesTest : public EditorFixture {
protected:
    // Both sides are compared as text so that a failure prints the two places in readable form:
    // btnOk of the glyph list gives "4,4 26 x 26".
    static std::string Text(const QRect &r)
    {
        return std::to_string(r.left()) + "," + std::to_string(r.top()) + " " + std::to_string(r.width()) + " x " +
               std::to_string(r.height());
    }

    // The places of one shown form: every row of the table that names it.
    static void ExpectPlaces(QWidget &form)
    {
        // The form's objectName picks the rows, so it has to match the table's first column
        // exactly. The form must be laid out before the call, as the geometry is read as it
        // stands.
        const std::string formName = form.objectName().toStdString();
        int rows = 0;
        for (const Place &place : kPlaces) {
            if (formName != place.form)
                continue;
            ++rows;
            SCOPED_TRACE(formName + "." + place.name);
            const QList<QWidget *> found = form.findChildren<QWidget *>(QString::fromLatin1(place.name));
            // With no match first() would have nothing to return, and with two the wrong control
            // might be measured. The assertion leaves this function only: the remaining rows of
            // the form go unchecked, but the calling test runs on.
            ASSERT_EQ(found.size(), 1) << "one control of that name";
            const QRect bounds = found.first()->geometry();
            // A size given as kAny is replaced by the measured one and so equals itself. Grid1
            // with a measured height of 300 is compared as "2,2 271 x 300" on both sides, which
            // still checks its left, top and width.
            const auto given = [](int value, int actual) { return value == kAny ? actual : value; };
            EXPECT_EQ(Text(bounds), Text(QRect(place.left, given(place.top, bounds.top()),
                                               given(place.width, bounds.width()),
                                               given(place.height, bounds.height()))));
        }
        // A form whose objectName matches no row would otherwise pass without one control having
        // been compared.
        EXPECT_GT(rows, 0) << formName;
    }

    // Shows a page so its layout is settled, as the user sees it.
    static void ShowPage(TwbPictavo &form, int page)
    {
        // The page is changed first, then the waiting events run, and last the resizes still
        // pending are delivered. Geometry read before the end of these steps may be that of an
        // unfinished layout.
        form.NBook->SetPageIndex(page);
        QApplication::processEvents();
        vcl::SendPendingResizes(&form);
    }
};

TEST_F(PlacesTest, TheEditorWindowPlacesEveryControl)
{
    RunEditor(0, [](TwbPictavo &form) {
        // The tools bar docks left when the window is created; its designed
        // places are those along the top under the command bar.
        form.PaintEditor->DockBar2->SetDockPosition(vcl::dkTop);
        // ExpectPlaces measures the controls of all three pages in one pass, so each page has to
        // have been shown before it is called.
        for (int page = 0; page < 3; ++page)
            ShowPage(form, page);
        ExpectPlaces(form);
        // Ends the window's modal run as a cancel without clicking a button; the checks are done
        // by then.
        form.SetModalResult(vcl::mrCancel);
    });
}

TEST_F(PlacesTest, TheGlyphListColumnsFitTheDesignedGrid)
{
    RunEditor(0, [](TwbPictavo &form) {
        ShowPage(form, 0);
        // Two columns of 124 take 248 of the 271 pixels that the table gives Grid1, so a third
        // would not fit.
        EXPECT_EQ(form.GlyphList->Grid1->ColCount(), 2);
        EXPECT_EQ(form.GlyphList->Grid1->DefaultColWidth(), 124);
        form.SetModalResult(vcl::mrCancel);
    });
}

TEST_F(PlacesTest, TheDialogsPlaceEveryControl)
{
    // Declared before the dialogs so that it is destroyed after them. A QWidget deletes the
    // children it still has, and a dialog deleted that way would be deleted a second time by its
    // unique_ptr.
    QWidget owner;
    std::unique_ptr<vcl::TForm> dialogs[] = {std::make_unique<TwbDir>(&owner, "C:\\"),
                                             std::make_unique<TdlgOptions>(&owner),
                                             std::make_unique<TwbNeu>(&owner)};
    for (const std::unique_ptr<vcl::TForm> &dialog : dialogs) {
        // The dialogs are shown without a modal run, which would not return until someone closed
        // them. The events are processed before measuring so that the layout has been applied.
        dialog->show();
        QApplication::processEvents();
        ExpectPlaces(*dialog);
        dialog->hide();
    }
}

} // namespace
