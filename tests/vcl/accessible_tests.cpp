// What a screen reader is told of the controls Qt has no interface for.
#include "vcl/accessible.h"
#include "vcl/buttons.h"
#include "vcl/colorgrid.h"
#include "vcl/dockbar.h"
#include "vcl/drawgrid.h"
#include "vcl/label.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

// SetUp runs before each test of this fixture, so InstallAccessibility is called several times in
// one process. The interface that Of returns belongs to Qt's accessibility cache: a test may ask
// for it repeatedly but must not delete it.
class Accessible : public ::testing::Test {
protected:
    void SetUp() override { InstallAccessibility(); }
    static QAccessibleInterface *Of(QObject *object) { return QAccessible::queryAccessibleInterface(object); }
};

TEST_F(Accessible, TheColourGridListsItsColoursAndSaysWhichAreChosen)
{
    // Both choices start on cell 9, so one description has to name both. Moving the background to
    // 3 splits it, and the list pointer fetched before that change must report the new state.
    TColorGrid grid;
    grid.SetForegroundIndex(9);
    grid.SetBackgroundIndex(9);
    QAccessibleInterface *list = Of(&grid);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 16);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "Black");
    EXPECT_EQ(list->child(15)->text(QAccessible::Name), "White");
    EXPECT_EQ(list->child(9)->text(QAccessible::Description), "drawing and background colour");
    grid.SetBackgroundIndex(3);
    EXPECT_EQ(list->child(9)->text(QAccessible::Description), "drawing colour");
    EXPECT_EQ(list->child(3)->text(QAccessible::Description), "background colour");
    EXPECT_TRUE(list->child(3)->state().selected);
    EXPECT_FALSE(list->child(4)->state().selected);
    EXPECT_EQ(list->indexOfChild(list->child(7)), 7);
}

// The role follows the group the button is in.
TEST_F(Accessible, SpeedButtonsAreRadioButtonsInAOneOfGroupAndNamedByTheirHints)
{
    // Two buttons under one parent, so that index 1 joins them. A button is a plain button while
    // ungrouped, a radio button in the group, and a check box once the group may be all up.
    QWidget bar;
    TSpeedButton *buttons[] = {new TSpeedButton(&bar), new TSpeedButton(&bar)};
    buttons[0]->SetHint("Draw line");
    EXPECT_EQ(Of(buttons[0])->role(), QAccessible::Button);
    EXPECT_EQ(Of(buttons[0])->text(QAccessible::Name), "Draw line");
    for (TSpeedButton *button : buttons)
        button->SetGroupIndex(1);
    buttons[1]->SetDown(true);
    EXPECT_EQ(Of(buttons[0])->role(), QAccessible::RadioButton);
    EXPECT_TRUE(Of(buttons[1])->state().checked);
    EXPECT_FALSE(Of(buttons[0])->state().checked);
    buttons[0]->SetAllowAllUp(true);
    EXPECT_EQ(Of(buttons[0])->role(), QAccessible::CheckBox);
    // Pressed through the interface, as a screen reader presses it.
    buttons[0]->SetAllowAllUp(false);
    Of(buttons[0])->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(buttons[0]->Down());
}

TEST_F(Accessible, AGridListsItsCellsAndAnnouncesTheCurrentOne)
{
    // The fixed row is left out of the list: 3 columns by 4 - 1 rows give 9 cells, counted row by
    // row. Row 2 is the second free row, so column 1 in it is child (2 - 1) * 3 + 1 = 4.
    TDrawGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    grid.SetColCount(3);
    grid.SetRowCount(4);
    QAccessibleInterface *list = Of(&grid);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->childCount(), 9);
    grid.SetRow(2);
    grid.SetCol(1);
    EXPECT_TRUE(list->child(4)->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);
}

TEST_F(Accessible, AToolbarIsNamedByItsAccessibleNameElseByItsCaption)
{
    TDockSite site;
    TDockBar *bar = new TDockBar(&site, opAutoHide | opAutoSize | opCaption);
    bar->SetCaption("Color");
    EXPECT_EQ(Of(bar)->text(QAccessible::Name), "Color");
    bar->setAccessibleName("Tools");
    EXPECT_EQ(Of(bar)->text(QAccessible::Name), "Tools");
}

TEST_F(Accessible, AStatusTextLabelIsTheStatusBarAndReadsItsCaption)
{
    // Role and name are asked for again after each step, since SetStatusText turns an existing
    // label into the status bar and its later captions must still come through.
    TLabel label;
    label.SetCaption("X: 0 Y: 0");
    EXPECT_EQ(Of(&label)->role(), QAccessible::StaticText) << "a plain label first";
    SetStatusText(&label);
    EXPECT_EQ(Of(&label)->role(), QAccessible::StatusBar);
    label.SetCaption("X: 12 Y: 5");
    EXPECT_EQ(Of(&label)->text(QAccessible::Name), "X: 12 Y: 5");
}

} // namespace
