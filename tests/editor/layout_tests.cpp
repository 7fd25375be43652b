// The window's controls: every button by its name with its hint, the preview
// column's image panels, the fonts and colours of the read-outs.
#include "tests/editor/editor_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace {

using LayoutTest = EditorFixture;

// One row of the table: the object name used for the lookup and the tooltip, compared letter for
// letter. An empty hint means the button must have no tooltip.
struct ButtonCase {
    const char *name;
    const char *hint;
};

TEST_F(LayoutTest, EveryButtonIsThereWithItsHint)
{
    const ButtonCase buttons[] = {
        {"btnOk", "Ok"}, {"btnCancel1", "Cancel"}, {"btnChangeDir", "Change directory"},
        {"btnCopyToFavouriteList", "Add to favourite list"}, {"btnPaint1", "Paint-Editor"},
        {"btnOptions", "Options"}, {"btnZoomP1", "Zoom in"}, {"btnZoomM1", "Zoom out"},
        {"btnSaveAs", "Save bitmap as..."}, {"btnZoomP2", "Zoom in"}, {"btnZoomM2", "Zoom out"},
        {"btnEditButtonBmp", "Edit Bitmap from Button"}, {"btnSaveBtnBmp", "Save bitmap from button"},
        {"btnTest1", ""}, {"btnTest2", ""},
        {"btnFListOk", "Ok"}, {"btnCancel2", "Cancel"}, {"btnUp", "Up"}, {"btnDown", "Down"},
        {"btnClearEntry", "Delete entry"}, {"btnFListClear", "Clear list"}, {"btnPaint2", "Paint-Editor"},
        {"btnOptions2", "Options"},
        {"btnPainterOk", "Ok"}, {"btnCancel3", "Cancel"}, {"btnPntClear", "Clear all"}, {"btnPntNew", "New"},
        {"btnPainterLoad", "Load bitmap"}, {"btnPainterSave", "Save bitmap"}, {"btnPntCopy", "Copy to clipboard"},
        {"btnPntPaste", "Paste from clipboard"}, {"btnPntCut", "Cut to clipboard"}, {"btnPntUndo", "Undo (1x)"},
        {"btnPntGrid", "Grid"}, {"btnPntZoomP", "Zoom in"}, {"btnPntZoomM", "Zoom out"},
        {"btnToolFreihand", "Draw freehand"}, {"btnToolLinie", "Draw line"}, {"btnToolRechteck", "Draw rectangle"},
        {"btnToolRndRect", "Draw roundet rectangle"}, {"btnToolKreis", "Draw circle"}, {"btnToolEimer", "Fill area"},
        {"btnToolSpray", "Spray"}, {"btnToolPipette", "Get Color"}, {"btnToolRadiergummi", "Rubber"},
        {"btnToolMarkieren", "Select area"},
    };
    // The form is only built, never shown, so the hints must be in place after construction. The
    // call is declared first and so is destroyed after the form that was built on it.
    EditorCall call;
    TwbPictavo form(call);
    for (const ButtonCase &c : buttons) {
        QAbstractButton *button = Control<QAbstractButton>(form, c.name);
        // A name that is not found skips its hint check, and the loop still goes through the
        // remaining buttons.
        if (button) {
            EXPECT_EQ(button->toolTip().toStdString(), c.hint) << c.name;
        }
    }
    // These controls are looked up by name alone, as plain widgets, and nothing else about them is
    // compared here.
    for (const char *name : {"Grid1", "Grid2", "Painter1", "PaintBox1", "ColorGrid1", "ListBox1", "Image1",
                             "Image2", "Split1", "Split2", "DockBar1", "DockBar2", "DockBar3", "DockBar4",
                             "DockBar5", "PanelGrid1", "Bevel1"})
        Control<QWidget>(form, name);
}

// The column's controls are in the table of places (places_tests.cpp); the
// panels the images sit in have no names.
TEST_F(LayoutTest, ThePreviewColumnKeepsItsDesignedPlaces)
{
    EditorCall call;
    TwbPictavo form(call);
    // Reached through the images, as the panels cannot be looked up by name. At offset 4 and 137
    // wide, a panel leaves 4 pixels on the right of the column's 145.
    EXPECT_EQ(form.GlyphList->Image1->parentWidget()->geometry(), QRect(4, 52, 137, 74));
    EXPECT_EQ(form.GlyphList->Image2->parentWidget()->geometry(), QRect(4, 250, 137, 74));
    EXPECT_EQ(form.GlyphList->PreviewPanel->width(), 145);
}

TEST_F(LayoutTest, ReadOutsHaveTheirFontsAndColours)
{
    RunEditor(0, [](TwbPictavo &form) {
        EXPECT_EQ(form.lbStatusLine->font().pixelSize(), 11);
        EXPECT_EQ(form.lbXY->font().pixelSize(), 11);
        EXPECT_EQ(form.lbXY->text().toStdString(), "X: 0 Y: 0");
        // The casts give the braced list a single element type, which the loop needs when the
        // labels are declared with classes of their own.
        for (QLabel *zoom : {static_cast<QLabel *>(form.GlyphList->lbZoom1),
                             static_cast<QLabel *>(form.GlyphList->lbZoom2),
                             static_cast<QLabel *>(form.PaintEditor->lbZoom3)}) {
            EXPECT_EQ(zoom->font().pixelSize(), 13);
            EXPECT_EQ(zoom->palette().color(QPalette::WindowText), QColor(Qt::blue)) << zoom->objectName().toStdString();
        }
        // The ampersand marks the letter that works with Alt; Qt returns it as part of the tab's
        // text, so it belongs in the comparison.
        EXPECT_EQ(form.NBook->tabText(0).toStdString(), "&Glyph list");
        EXPECT_EQ(form.NBook->tabText(1).toStdString(), "&Favourite list");
        EXPECT_EQ(form.NBook->tabText(2).toStdString(), "&Paint editor");
        // Three tabs of 141 pixels take 423 and so fit in the notebook's width of 425. Only the
        // first is measured.
        EXPECT_EQ(form.NBook->tabBar()->tabRect(0).size(), QSize(141, 24));
        form.GlyphList->btnCancel1->click();
    });
}

} // namespace

namespace {

TEST_F(LayoutTest, TheFrameHasItsDesignedControls)
{
    // Built without being shown, so the places below are those the constructor gives, before any
    // move made on showing.
    EditorCall call;
    TwbPictavo form(call);
    EXPECT_EQ(form.objectName().toStdString(), "wbPictavo");
    EXPECT_EQ(form.font().pixelSize(), 13);
    // The system menu only.
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                       Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(form.Font().Color, gdi::clBlack);
    // The notebook's 413 pixels and the status panel's 21 add up to 434, the height the shown
    // window must have in the next test.
    EXPECT_EQ(form.NBook->geometry(), QRect(0, 0, 425, 413));
    EXPECT_EQ(form.StatusPanel->Align(), vcl::alBottom);
    EXPECT_EQ(form.StatusPanel->height(), 21);
    EXPECT_EQ(form.StatusPanel->BevelInner(), vcl::bvLowered);
    EXPECT_EQ(form.lbStatusLine->parentWidget(), form.StatusPanel);
    EXPECT_EQ(form.lbStatusLine->geometry(), QRect(4, 4, 349, 13));
    EXPECT_EQ(form.lbStatusLine->text().toStdString(), "");
    EXPECT_EQ(form.lbXY->parentWidget(), form.StatusPanel);
    // Sized to its caption, as the designed 41 x 13 was in the original font.
    EXPECT_EQ(form.lbXY->pos(), QPoint(474, 4)) << "moved only when the window is shown";
    EXPECT_EQ(form.lbXY->height(), 13);
    EXPECT_EQ(form.NBook->PageCount(), 3);
}

TEST_F(LayoutTest, TheStatusPanelRunsAlongTheBottomOfTheShownWindow)
{
    // This one needs the shown window, because the bottom alignment is checked against the form's
    // actual size.
    RunEditor(0, [](TwbPictavo &form) {
        // With a height of 434 the panel starts at 413, exactly where the notebook ends.
        EXPECT_EQ(form.StatusPanel->geometry(), QRect(0, form.height() - 21, form.width(), 21));
        EXPECT_EQ(form.height(), 434);
        form.GlyphList->btnCancel1->click();
    });
}

} // namespace
