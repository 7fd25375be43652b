/*
 * Drives the small controls as a user or a form would and checks what they report, hold and paint.
 * Keyboard and focus tests show a window, activate it and wait for the focus first, because key
 * and shortcut handling depends on it. Paint tests compare pixels, either of a grab, which renders
 * the control afresh, or of the screen, which shows what earlier repaints left there. Where a test
 * needs a control's state in the middle of an action, it hooks a callback, an event filter or a
 * modal driver beforehand and checks afterwards what that recorded.
 */
#include "tests/support/ascii_picture.h"
#include "tests/support/modal_driver.h"
#include "vcl/buttons.h"
#include "vcl/colorgrid.h"
#include "vcl/cursor.h"
#include "vcl/focusmark.h"
#include "vcl/image.h"
#include "vcl/keyblock.h"
#include "vcl/label.h"
#include "vcl/listbox.h"
#include "vcl/messagebox.h"
#include "vcl/scrollbar.h"
#include "vcl/spinedit.h"
#include "vcl/splitter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QSplitterHandle>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>


using namespace vcl;

namespace {

TEST(SpinEdit, ValueReadsTextThatIsNoNumberAsTheMinimum)
{
    TSpinEdit spin;
    spin.SetMinValue(24);
    spin.SetMaxValue(50);
    // A value other than the minimum, so that unreadable text falling back to the last good value
    // would be noticed.
    spin.SetValue(30);
    struct Case {
        const char *text;
        int value;
    };
    // Text that is no number reads as 24, a number above the range as its upper end 50, and
    // surrounding blanks are ignored.
    for (const Case c : {Case{"", 24}, Case{"abc", 24}, Case{"33", 33}, Case{"99", 50}, Case{" 41 ", 41}}) {
        // Sets the text in the inner field directly, which gets letters in without relying on what
        // the spin box lets a user type.
        spin.findChild<QLineEdit *>()->setText(c.text);
        EXPECT_EQ(spin.Value(), c.value) << c.text;
    }
}

// As the user does it: select the text, type, and leave the field or press
// Enter in it; what is read while typing is already in range.
TEST(SpinEdit, LeavingTheFieldOrEnterBringsTheTextIntoRange)
{
    QWidget form;
    auto *spin = new TSpinEdit(&form);
    // A second field to take the focus, so that the first one can be left.
    auto *next = new QLineEdit(&form);
    next->move(0, 40);
    spin->SetMinValue(2);
    spin->SetMaxValue(20);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct Case {
        const char *typed;
        int start;
        const char *shown;
    };
    // Both ways of finishing must give the same result, so each runs through all the cases.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"leave", [&] { next->setFocus(); }},
        {"Enter", [&] { QTest::keyClick(spin, Qt::Key_Return); }},
    };
    for (const auto &[way, finish] : ways) {
        // The case that starts at 2 empties a field whose value is already the minimum: the value
        // does not change, but the text must still come back as "2". The long number does not fit
        // in 32 bits and still has to end at 20, and "1" is raised to 2.
        for (const Case c : {Case{"", 7, "2"}, Case{"-", 7, "2"}, Case{"99", 7, "20"}, Case{"1", 7, "2"},
                             Case{"12", 7, "12"}, Case{"", 2, "2"}, Case{"-5", 7, "2"},
                             Case{"1234567890123", 7, "20"}}) {
            spin->SetValue(c.start);
            spin->setFocus();
            ASSERT_TRUE(spin->hasFocus());
            // Clears the field by keys, so what is typed next is the whole text.
            QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(spin, Qt::Key_Backspace);
            QTest::keyClicks(spin, c.typed);
            // Read before finish runs: the field may still show "99" while Value already answers
            // 20. The text itself is brought into line by the finish step, checked next.
            EXPECT_EQ(spin->Value(), QString(c.shown).toInt()) << way << " \"" << c.typed << '"';
            finish();
            EXPECT_EQ(spin->text(), c.shown) << way << " \"" << c.typed << '"';
            EXPECT_EQ(spin->Value(), QString(c.shown).toInt()) << way << " \"" << c.typed << '"';
        }
    }
}

TEST(ColorGrid, LeftClickChoosesForegroundRightClickBackground)
{
    TColorGrid grid;
    grid.SetGridOrdering(go16x1);
    // 160 pixels for 16 cells make 10 per cell, so x = 95 falls in cell 9 and x = 125 in cell 12.
    grid.resize(160, 10);
    int changes = 0;
    grid.OnChange = [&](TObject *sender) {
        EXPECT_EQ(sender, &grid);
        ++changes;
    };
    EXPECT_EQ(grid.ForegroundColor(), gdi::clBlack);
    EXPECT_EQ(grid.BackgroundIndex(), 15);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(95, 5)); // cell 9
    EXPECT_EQ(grid.ForegroundColor(), gdi::clRed);
    QTest::mouseClick(&grid, Qt::RightButton, {}, QPoint(125, 5)); // cell 12
    EXPECT_EQ(grid.BackgroundColor(), gdi::clBlue);
    // Red is the foreground already, so this third click must not reach OnChange and the count
    // stays at 2.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(95, 5)); // no change
    EXPECT_EQ(changes, 2);
    // Column 159 is the last one inside. 160 lies just past the edge and answers -1 instead of
    // being pulled back to cell 15.
    EXPECT_EQ(grid.ColorIndexAt(159, 9), 15);
    EXPECT_EQ(grid.ColorIndexAt(160, 5), -1);
}

TEST(ColorGrid, MarksBothChoices)
{
    TColorGrid grid;
    grid.SetGridOrdering(go16x1);
    // 400 / 16 gives cells 25 pixels wide, on which the rectangles in marked rely.
    grid.resize(400, 26);
    grid.SetForegroundIndex(9);
    const QImage shown = grid.grab().toImage();
    // A cell is marked when a pixel inside it differs from its plain colour. The rectangle keeps 2
    // pixels clear of the cell's edges, so borders do not count: cell 9 is searched from x = 227
    // to 247.
    const auto marked = [&](int index) {
        const QRect cell(index * 25 + 2, 2, 21, 22);
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                if (gdi::FromQRgb(shown.pixel(x, y)) != TColorGrid::ColorOf(index))
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(marked(9));   // FG
    EXPECT_TRUE(marked(15));  // BG
    // Cells without a choice must be plain, or the two checks above would prove nothing.
    EXPECT_FALSE(marked(0));
    EXPECT_FALSE(marked(1));
}

// A one-row colour grid as on the paint editor, shown with the focus.
struct FocusedColorGrid {
    // Declared before the grid, which is created as its child and deleted with it.
    QWidget window;
    TColorGrid *grid = new TColorGrid(&window);

    // The foreground is set before the focus arrives, since the focus mark starts on that cell.
    // The width of 400 keeps cells at 25 pixels, which the pixel checks count on.
    explicit FocusedColorGrid(int foreground = 2)
    {
        window.resize(420, 40);
        grid->SetGridOrdering(go16x1);
        grid->setGeometry(10, 4, 400, 26);
        grid->SetForegroundIndex(foreground);
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus(Qt::TabFocusReason);
        // Focus may arrive some time after the request, so keys sent before this wait could miss
        // the grid.
        QTRY_VERIFY_WITH_TIMEOUT(grid->hasFocus(), 10000);
    }
};

// From the keyboard as with the mouse: the arrows move the focus mark, Space
// takes its colour as the foreground, Shift+Space as the background, and
// Enter is left to the form.
TEST(ColorGrid, ArrowsMoveTheMarkAndSpaceChoosesLikeTheClicks)
{
    FocusedColorGrid shown;
    TColorGrid *grid = shown.grid;
    int changes = 0;
    grid->OnChange = [&](TObject *) { ++changes; };
    EXPECT_EQ(grid->FocusIndex(), 2) << "the mark starts on the drawing colour";
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int focus, foreground, background;
    };
    // Each row holds the full state after its key, so a key that changes more than it should is
    // caught too. The arrows move the mark alone; the two Space rows are the ones that alter a
    // choice.
    const Step steps[] = {
        {Qt::Key_Right, {}, 3, 2, 15},
        {Qt::Key_Right, {}, 4, 2, 15},
        {Qt::Key_Space, {}, 4, 4, 15},
        {Qt::Key_Left, {}, 3, 4, 15},
        {Qt::Key_Down, {}, 4, 4, 15}, // one row: down goes along it
        {Qt::Key_Home, {}, 0, 4, 15},
        {Qt::Key_Left, {}, 0, 4, 15}, // stays at the edge
        {Qt::Key_Space, Qt::ShiftModifier, 0, 4, 0},
        {Qt::Key_End, {}, 15, 4, 0},
        {Qt::Key_Right, {}, 15, 4, 0},
    };
    for (const Step &step : steps) {
        QTest::keyClick(grid, step.key, step.modifiers);
        EXPECT_EQ(grid->FocusIndex(), step.focus) << step.key;
        EXPECT_EQ(grid->ForegroundIndex(), step.foreground) << step.key;
        EXPECT_EQ(grid->BackgroundIndex(), step.background) << step.key;
    }
    // The two Space presses, and none of the eight moves.
    EXPECT_EQ(changes, 2);
    // Sent by hand because the test has to look at the event afterwards. Neither the grid nor the
    // plain window above it takes the key, so it comes back unaccepted.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(grid, &enter);
    EXPECT_FALSE(enter.isAccepted()) << "Enter goes on to the form";
}

// The focus mark on any of the 16 colours stands out from the cell.
TEST(ColorGrid, TheFocusMarkContrastsWithEveryColour)
{
    FocusedColorGrid shown(0);
    TColorGrid *grid = shown.grid;
    for (int index = 0; index < 16; ++index) {
        // Keeps both choice marks off the measured cell, so the contrast found there comes from
        // the focus mark: cell 0 puts the foreground on 1, and cell 15 puts the background on 14.
        grid->SetForegroundIndex(index == 0 ? 1 : 0); // the choice marks elsewhere
        grid->SetBackgroundIndex(index == 15 ? 14 : 15);
        grid->clearFocus();
        grid->setFocus(Qt::TabFocusReason);
        // Home gives a known start whatever cell the last round ended on; as many steps right as
        // the index then reach the cell.
        QTest::keyClick(grid, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(grid, Qt::Key_Right);
        const QImage shown = grid->grab().toImage();
        const QColor cell = gdi::ToQColor(TColorGrid::ColorOf(index));
        // 1 is the ratio of a colour to itself, so it stands for no mark found. For cell 2 the
        // scan covers x = 51 to 57 at half the height of 26, and the strongest pixel counts.
        double best = 1;
        // Along the middle of the cell's left half, across the ring.
        for (int x = index * 25 + 1; x < index * 25 + 8; ++x)
            best = std::max(best, ContrastRatio(shown.pixelColor(x, 13), cell));
        EXPECT_GE(best, 3.0) << TColorGrid::ColorName(index);
    }
}

TEST(ColorGrid, StandardColoursInTheirOrder)
{
    // The other tests rely on this order: cell 9 is clRed and cell 12 is clBlue, with the dark
    // colours before the bright ones.
    const gdi::TColor expected[16] = {gdi::clBlack, gdi::clMaroon, gdi::clGreen,  gdi::clOlive,   gdi::clNavy, gdi::clPurple,
                                      gdi::clTeal,  gdi::clGray,   gdi::clSilver, gdi::clRed,     gdi::clLime, gdi::clYellow,
                                      gdi::clBlue,  gdi::clFuchsia, gdi::clAqua,  gdi::clWhite};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(TColorGrid::ColorOf(i), expected[i]) << i;
}

TEST(Splitter, PositionIsTheFirstPanesSizeAlsoBeforeItIsShown)
{
    TSplitter split(Qt::Vertical);
    split.resize(100, 400);
    // Set before there is any layout: the position has to be reported at once and still hold when
    // the panes get their real sizes.
    split.SetPosition(220);
    EXPECT_EQ(split.Position(), 220);
    split.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(split.Section1()->height(), 220);
    // Shrinking the splitter must not touch the first pane; the second gives up the 100 pixels and
    // keeps what remains after the handle.
    split.resize(100, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(split.Section1()->height(), 220);
    EXPECT_EQ(split.Section2()->height(), 300 - 220 - split.handleWidth());
}

// A move that enlarges the second pane gives it its new size first, so what
// the first pane's controls draw into it on their resize fills it.
TEST(Splitter, AMoveThatEnlargesTheSecondPaneSizesItFirst)
{
    TSplitter split(Qt::Vertical);
    split.resize(100, 400);
    split.SetPosition(300);
    split.show();
    QCoreApplication::processEvents();
    // Fills the first pane, so its resize event comes while the splitter is being moved. That is
    // the moment at which the second pane's size has to be right already.
    auto *content = new QWidget(split.Section1());
    vcl::detail::SetAlign(content, alClient);
    content->show();
    QCoreApplication::processEvents();
    // Stays at -1 if no resize event arrives, which then fails the comparison.
    int secondSeen = -1;
    struct Watch : QObject {
        std::function<void()> onResize;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize)
                onResize();
            // Lets the event go on to the widget; the filter just looks.
            return false;
        }
    } watch;
    // Records the second pane's height during the content's resize, not after the move is over,
    // when either order would give the same number.
    watch.onResize = [&] { secondSeen = split.Section2()->height(); };
    content->installEventFilter(&watch);
    // Both steps shrink the first pane, 300 to 200 to 120, and so enlarge the second one.
    for (const int position : {200, 120}) {
        split.SetPosition(position);
        QCoreApplication::processEvents();
        EXPECT_EQ(secondSeen, 400 - position - split.handleWidth()) << position;
    }
    // The bar dragged up by the mouse.
    QSplitterHandle *bar = split.handle(1);
    const QPoint from = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    // The move is built by hand so that it states the left button as held, which makes it a drag.
    // It goes 40 pixels up from the last position, 120, hence the 80 expected below.
    QMouseEvent drag(QEvent::MouseMove, QPointF(from - QPoint(0, 40)), bar->mapToGlobal(QPointF(from - QPoint(0, 40))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &drag);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, from - QPoint(0, 40));
    EXPECT_EQ(split.Section1()->height(), 80);
    EXPECT_EQ(secondSeen, split.Section2()->height());
}

// While a gesture runs its window's keys wait; other windows keep theirs,
// and a box opened over the window (it loses the activation) ends the wait.
TEST(KeyBlock, SwallowsTheWindowsKeysAndShortcutsUntilItIsDeactivated)
{
    QWidget window, other;
    auto *edit = new QLineEdit(&window);
    auto *otherEdit = new QLineEdit(&other);
    int shortcuts = 0;
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), &window);
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcuts; });
    window.show();
    other.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), 10000);
    {
        // The block is limited to this scope. The focus was awaited before it, so the keys below
        // would reach the field if they were not swallowed.
        TKeyBlock block(&window);
        QTest::keyClick(edit, Qt::Key_X);
        QTest::keyClick(edit, Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "");
        EXPECT_EQ(shortcuts, 0);
        // The other window's field gets its key while the block is running.
        QTest::keyClick(otherEdit, Qt::Key_Y);
        EXPECT_EQ(otherEdit->text(), "y");
        // Stands in for a box opening over the window. The guard still exists afterwards, yet the
        // next key gets through, and the text is "z" alone: the swallowed x was dropped and not
        // held back.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&window, &deactivate);
        QTest::keyClick(edit, Qt::Key_Z);
        EXPECT_EQ(edit->text(), "z");
    }
    // The same shortcut that was swallowed above works again after the guard is gone.
    QTest::keyClick(edit, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(shortcuts, 1);
}

TEST(ScrollBar, LoweringTheMaximumMovesThePositionAndReportsIt)
{
    TScrollBar bar;
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.SmallChange(), 1);
    EXPECT_EQ(bar.LargeChange(), 1);
    bar.SetMax(40);
    bar.SetPosition(30);
    int changes = 0;
    // Hooked after the setup, so the one change counted is that made by SetMax, which pulls the
    // position from 30 down to 10.
    bar.OnChange = [&](TObject *) { ++changes; };
    bar.SetMax(10);
    EXPECT_EQ(bar.Position(), 10);
    EXPECT_EQ(changes, 1);
    // Turning the bar also has to give it the width of an upright one.
    bar.SetKind(sbVertical);
    EXPECT_EQ(bar.width(), TScrollBar::Thickness());
}

// A step repaints only around the slider; the screen must still show what a
// whole repaint shows, at every position, the ends and jumps included.
TEST(ScrollBar, TheScreenShowsTheBarAsAWholeRepaintWouldAfterEveryStep)
{
    for (TScrollBarKind kind : {sbHorizontal, sbVertical}) {
        QWidget window;
        window.resize(240, 240);
        auto *bar = new TScrollBar(&window);
        bar->SetKind(kind);
        bar->SetBounds(10, 10, kind == sbHorizontal ? 200 : TScrollBar::Thickness(),
                       kind == sbHorizontal ? TScrollBar::Thickness() : 200);
        bar->SetMax(30);
        bar->SetPosition(15);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        // Single steps both ways, jumps such as 16 to 29 and 28 to 3, and both ends, 30 and 0. A
        // partial repaint that misses part of the slider's old or new place leaves traces that
        // show up in one of these.
        const int positions[] = {16, 17, 16, 29, 30, 29, 28, 3, 1, 0, 1, 2, 27, 26};
        for (int position : positions) {
            bar->SetPosition(position);
            QApplication::processEvents();
            // Takes what the window really shows, including anything an earlier step left behind.
            // Events have been processed first so that the pending repaint is done.
            const QImage shown = window.screen()
                                     ->grabWindow(window.winId(), bar->x(), bar->y(), bar->width(), bar->height())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            // A grab paints the whole bar anew and serves as the reference. Both images get the
            // same format, so the comparison is about colours and not about storage.
            const QImage whole = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(shown.size(), whole.size());
            EXPECT_TRUE(shown == whole) << "kind " << kind << ", position " << position;
        }
    }
}

TEST(ListBox, FollowsItsItemsAndKeepsTheSelectionOnItsText)
{
    TListBox list;
    for (const char *text : {"a", "b", "c"})
        list.Items().Add(text);
    ASSERT_EQ(list.count(), 3);
    // Selects "c". Deleting "a" shifts it from 2 to 1, and the selection has to shift along with
    // the text instead of staying on a row number.
    list.SetItemIndex(2);
    list.Items().Delete(0);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), "b");
    EXPECT_EQ(list.ItemIndex(), 1); // still on "c"
    list.Items().Delete(1);
    EXPECT_EQ(list.ItemIndex(), -1); // the selected text went
    list.Items().Add("d");
    // The list holds b, d before the swap, so row 0 must show d after it.
    list.Items().Exchange(0, 1);
    EXPECT_EQ(list.item(0)->text(), "d");
    list.Items().Clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.ItemIndex(), -1);
}

// A batch shows the lines the list holds, in its order, also when the list
// refuses one of them part way.
TEST(ListBox, SetLinesShowsWhatTheListTook)
{
    TListBox list;
    // An old line with the selection on it: SetLines replaces the contents, and since "old" is
    // gone nothing stays selected.
    list.Items().Add("old");
    list.SetItemIndex(0);
    list.SetLines({"c", "a", "b"});
    ASSERT_EQ(list.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.item(i)->text().toStdString(), list.Items()[i]);
    EXPECT_EQ(list.ItemIndex(), -1);
    // Sorting and refusing duplicates make the list throw on the second "z". By then it has taken
    // z and y, held as y, z, and x is not reached; the control must show those two lines although
    // the exception left SetLines early.
    list.Items().SetSorted(true);
    list.Items().SetDuplicates(rtl::dupError);
    EXPECT_THROW(list.SetLines({"z", "y", "z", "x"}), rtl::EStringListError);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), "y");
    EXPECT_EQ(list.item(1)->text(), "z");
}

TEST(Label, AmpersandMarksAMnemonicOnlyWithAFocusControl)
{
    TLabel label;
    // Without a control to jump to, the ampersand is dropped from the shown text. SetFocusControl
    // has to bring it back, so the label must keep the caption as it was given.
    label.SetCaption("&Col count:");
    EXPECT_EQ(label.text(), "Col count:");
    TSpinEdit spin;
    label.SetFocusControl(&spin);
    EXPECT_EQ(label.text(), "&Col count:");
    label.SetCaption("A && B");
    // Caption returns the text as it was set, with both ampersands, whatever is shown.
    EXPECT_EQ(label.Caption(), "A && B");
}

// Alt and the marked letter move the keyboard to the label's control.
TEST(Label, MnemonicFocusesTheFocusControl)
{
    QWidget form;
    auto *label = new TLabel(&form);
    auto *spin = new TSpinEdit(&form);
    auto *other = new QLineEdit(&form);
    spin->move(0, 30);
    other->move(0, 60);
    // Set before the caption here, the other way round from the test above, so both orders are
    // covered.
    label->SetFocusControl(spin);
    label->SetCaption("Col &height:");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Puts the keyboard elsewhere first, so that the focus on the spin box can come from Alt+H
    // alone.
    other->setFocus();
    QTest::keyClick(other, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(spin->hasFocus());
}

TEST(Label, AutoSizeFitsTheCaptionAndFontFixedSizeKeepsItsBounds)
{
    TLabel fitted;
    fitted.SetCaption("From Bitmap-List:");
    // The width for the caption at the default font is kept, as a larger font must make the label
    // grow by itself.
    const int width = fitted.width();
    fitted.SetFontPixelSize(20);
    EXPECT_GT(fitted.width(), width);
    TLabel fixed;
    // Turned off before the bounds and the long caption are set; the caption needs more than 349
    // pixels or not, the geometry must stay the same.
    fixed.SetAutoSize(false);
    fixed.SetBounds(4, 4, 349, 13);
    fixed.SetCaption("C:\\glyphs\\a very long file name that does not fit.bmp");
    EXPECT_EQ(fixed.geometry(), QRect(4, 4, 349, 13));
}

// A label in a toolbar would take the toolbar's button text colour.
TEST(Label, FontColourShowsAlsoInAToolbar)
{
    QToolBar bar;
    auto *label = new TLabel;
    label->SetCaption("IHI");
    // The colour is set before the label joins the toolbar, so it has to survive the move.
    label->SetFontColor(gdi::clBlue);
    bar.addWidget(label);
    bar.show();
    const QImage shown = label->grab().toImage();
    int bluePixels = 0; // the text's, smoothed at the edges
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            // Adds 1 for each nearly pure blue pixel. Smoothed edge pixels mix with the background
            // and fail the limits, so what counts is the inside of the strokes.
            bluePixels += qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60;
        }
    }
    EXPECT_GT(bluePixels, 10);
}

// Enabled controls show the font colour; disabled ones grey out as the style
// greys them, also when the colour came from their form.
TEST(Control, FontColourLeavesTheDisabledLookToTheStyle)
{
    TControl<QWidget> form;
    gdi::TFont font;
    font.Color = gdi::clRed;
    // The button gets red from its form, while the label has a blue of its own; the disabled look
    // must hold for both.
    form.SetFont(font);
    auto *button = new TBitBtn(&form);
    auto *label = new TLabel(&form);
    label->SetFontColor(gdi::clBlue);
    // The application's palette is the reference for how the style greys a disabled control.
    const QPalette &style = QApplication::palette();
    struct Case {
        QWidget *control;
        QPalette::ColorRole role;
        gdi::TColor color;
    };
    for (const Case c : {Case{button, QPalette::ButtonText, gdi::clRed}, Case{button, QPalette::Text, gdi::clRed},
                         Case{label, QPalette::WindowText, gdi::clBlue}}) {
        // The control is disabled, but the colour groups are named in the calls below, so all
        // three can be read: active and inactive carry the font colour, and disabled must equal
        // the style's.
        c.control->setEnabled(false);
        const QPalette &palette = c.control->palette();
        EXPECT_EQ(gdi::FromQRgb(palette.color(QPalette::Active, c.role).rgb()), c.color) << c.role;
        EXPECT_EQ(gdi::FromQRgb(palette.color(QPalette::Inactive, c.role).rgb()), c.color) << c.role;
        EXPECT_EQ(palette.color(QPalette::Disabled, c.role), style.color(QPalette::Disabled, c.role)) << c.role;
    }
}

// A font given in points reports its size in pixels (96 dots per inch here).
TEST(Control, FontReportsThePixelSizeAlsoOfAFontInPoints)
{
    TLabel label;
    QFont points = label.font();
    points.setPointSize(12);
    label.setFont(points);
    // At 96 dots per inch, 12 points are 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(label.Font().PixelSize, 16);
    gdi::TFont pixels;
    pixels.PixelSize = 20;
    label.SetFont(pixels);
    EXPECT_EQ(label.Font().PixelSize, 20);
}

TEST(Image, StretchesItsPictureByWholePixels)
{
    TImage image;
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, 0xffff0000);
    picture.setPixel(1, 0, 0xff0000ff);
    image.Picture().SetImage(picture);
    // Stretched from 2 by 1 to 6 by 2, each picture pixel becomes a block of 3 by 2. Smooth
    // scaling would mix red and blue at the seam, and those mixtures would match neither letter.
    image.resize(6, 2);
    const QImage shown = image.grab().toImage();
    EXPECT_PICTURE(support::Ascii(shown, QRect(0, 0, 6, 2), {{'r', gdi::clRed}, {'b', gdi::clBlue}}), "rrrbbb\nrrrbbb");
}

// A picture covers the control, so the window behind it is not painted;
// once emptied, the control shows that window again.
TEST(Image, EmptiedItShowsWhatLiesBehindItAgain)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    // Green behind and red in the picture, so one pixel tells which of the two is on the screen.
    palette.setColor(QPalette::Window, Qt::green);
    window.setPalette(palette);
    window.resize(20, 10);
    auto *image = new TImage(&window);
    image->setGeometry(0, 0, 20, 10);
    gdi::TBitmap red;
    // One pixel is enough, since the control stretches it over its whole area, including the point
    // read below.
    QImage picture(1, 1, QImage::Format_RGB32);
    picture.fill(0xffff0000);
    red.SetImage(picture);
    image->SetPicture(red);
    window.show();
    QApplication::processEvents();
    // Reads the screen, because the question is whether the window behind gets painted again; a
    // grab of the control alone would not show that. The mask drops the alpha byte, leaving a
    // plain RGB number.
    const auto onScreen = [&] {
        return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().pixel(5, 5) & RGB_MASK;
    };
    EXPECT_EQ(onScreen(), 0xff0000u);
    // One of two ways to empty the control. The other, SetPicture with an empty bitmap, follows
    // below after the red picture has been put back, so the change is seen in both directions.
    image->Picture().Assign(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(onScreen(), 0x00ff00u);
    image->SetPicture(red);
    QApplication::processEvents();
    EXPECT_EQ(onScreen(), 0xff0000u);
    image->SetPicture(gdi::TBitmap());
    QApplication::processEvents();
    EXPECT_EQ(onScreen(), 0x00ff00u);
}

TEST(Cursor, GuardRestoresThePreviousCursorAlsoAfterAnError)
{
    // The guards restore what they found, so the checks at the end hold only if no other cursor is
    // set at the start.
    ASSERT_EQ(ScreenCursor(), crDefault);
    try {
        TCursorGuard wait(crHourGlass);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // A nested guard: leaving its scope must bring back the hourglass and not the default
            // cursor.
            TCursorGuard move(crSize);
            EXPECT_EQ(ScreenCursor(), crSize);
        }
        EXPECT_EQ(ScreenCursor(), crHourGlass);
        // Leaves the block by an exception, so the outer guard's destructor runs during unwinding
        // and has to restore the cursor there.
        throw rtl::EInOutError("disk full");
    } catch (const rtl::Exception &) {
    }
    EXPECT_EQ(ScreenCursor(), crDefault);
    // Qt keeps override cursors on a stack. A null pointer shows that it is empty, so as many were
    // taken off as were put on.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(MessageDlg, ReturnsTheModalResultOfThePressedButton)
{
    struct Case {
        QMessageBox::StandardButton press;
        TModalResult expected;
    };
    for (const Case c : {Case{QMessageBox::Yes, mrYes}, Case{QMessageBox::No, mrNo}}) {
        QString text;
        // Arranged before MessageDlg, which does not return until the box is closed. The callback
        // notes the text and presses the button while the box is open.
        support::OnNextModalOf<QMessageBox>([&](QMessageBox *box) {
            ASSERT_NE(box, nullptr);
            text = box->text();
            box->button(c.press)->click();
        });
        EXPECT_EQ(MessageDlg("Soll die Liste gelöscht werden?", mtWarning, mbYes | mbNo), c.expected);
        // The text contains an umlaut, so this also checks that the UTF-8 bytes reach the box as
        // the right characters.
        EXPECT_EQ(text, QString::fromUtf8("Soll die Liste gelöscht werden?"));
    }
}

} // namespace
