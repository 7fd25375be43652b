// "Options": opens on the caller's values, "&Default" fills the defaults,
// OK hands them back, Esc does nothing and Cancel or the close box cancel.
#include "dialog_fixture.h"

#include "editor/dialogs/dlgoptions.h"

#include <QApplication>

// Found by argument lookup, so it lives beside GridOptions.
static bool operator==(const GridOptions &a, const GridOptions &b)
{
    // A field added to GridOptions has to be compared here too, or the tests below would pass with
    // a wrong value in it.
    return a.Grid1ColCount == b.Grid1ColCount && a.Grid1RowHeight == b.Grid1RowHeight &&
           a.Grid2ColCount == b.Grid2ColCount && a.Grid2RowHeight == b.Grid2RowHeight &&
           a.DllLoadMode == b.DllLoadMode;
}

namespace {

// Every field differs from the defaults {2, 24, 8, 24, false} and lies within the bounds, so a
// field that was filled, kept or clamped by mistake shows in the result.
const GridOptions kCurrent{3, 30, 12, 40, true};

class DlgOptions : public DialogFixture {};

TEST_F(DlgOptions, OpensOnTheCallersValuesAndDefaultThenOkHandsBackTheDefaults)
{
    GridOptions options = kCurrent;
    // The answer is queued first because ExecuteOptionsDialog returns only after the dialog has
    // closed; the lambda runs inside that call.
    Answer<TdlgOptions>([](TdlgOptions &dialog) {
        // The numbers of the edits do not follow the order of the fields: 1 and 3 are the first
        // grid's columns and row height, 2 and 4 the second's. {3, 30, 12, 40} therefore reads 3,
        // 12, 30, 40 here.
        EXPECT_EQ(dialog.SpinEdit1->Value(), 3);
        EXPECT_EQ(dialog.SpinEdit2->Value(), 12);
        EXPECT_EQ(dialog.SpinEdit3->Value(), 30);
        EXPECT_EQ(dialog.SpinEdit4->Value(), 40);
        EXPECT_TRUE(dialog.rbStatic->Checked());
        // The user cannot click the load mode, yet Default still changes it: true goes in and
        // false comes back.
        EXPECT_FALSE(dialog.GroupBox1->isEnabled());
        QTest::mouseClick(dialog.btnDefault, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()); // the defaults wait for OK
        QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(ExecuteOptionsDialog(&owner_, options));
    EXPECT_EQ(options, (GridOptions{2, 24, 8, 24, false}));
    EXPECT_TRUE(owner_.findChildren<TdlgOptions *>().isEmpty());
}

TEST_F(DlgOptions, ValuesOutsideTheBoundsComeBackInRange)
{
    // Each number breaks one bound: 1 rises to 2, 60 falls to 50, 30 falls to 20 and 10 rises to
    // 24. OK alone must correct them, as no field is edited.
    GridOptions options{1, 60, 30, 10, false};
    Answer<TdlgOptions>([](TdlgOptions &dialog) { QTest::mouseClick(dialog.btnOk, Qt::LeftButton); });
    EXPECT_TRUE(ExecuteOptionsDialog(&owner_, options));
    EXPECT_EQ(options, (GridOptions{2, 50, 20, 24, false}));
}

TEST_F(DlgOptions, TypedTextIsBroughtIntoRangeWhenTheFieldIsLeft)
{
    GridOptions options = kCurrent;
    Answer<TdlgOptions>([](TdlgOptions &dialog) {
        // Emptying the field first makes the typed text replace the old value. Taking the focus
        // also makes the previously edited field lose it, which is when that field is corrected.
        const auto type = [](vcl::TSpinEdit *edit, const char *text) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, text);
        };
        type(dialog.SpinEdit1, ""); // no number: the minimum
        type(dialog.SpinEdit4, "99");
        // Leaves SpinEdit4, so its 99 becomes 50 before Return is pressed; SpinEdit2 itself keeps
        // its 12.
        dialog.SpinEdit2->setFocus();
        QTest::keyClick(dialog.SpinEdit2, Qt::Key_Return); // presses the default button
    });
    EXPECT_TRUE(ExecuteOptionsDialog(&owner_, options));
    EXPECT_EQ(options, (GridOptions{2, 30, 12, 50, true}));
}

TEST_F(DlgOptions, AcceleratorsPressDefaultAndOk)
{
    GridOptions options = kCurrent;
    Answer<TdlgOptions>([](TdlgOptions &dialog) {
        // A button's accelerator clicks it after a short press animation.
        QTest::keyClick(&dialog, Qt::Key_D, Qt::AltModifier);
        QTest::qWait(200);
        // The field opened on 12, so 8 shows that Default has acted before Alt+O ends the dialog.
        EXPECT_EQ(dialog.SpinEdit2->Value(), 8);
        QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);
    });
    EXPECT_TRUE(ExecuteOptionsDialog(&owner_, options));
    EXPECT_EQ(options, (GridOptions{2, 24, 8, 24, false}));
}

TEST_F(DlgOptions, EscapeDoesNothingThenCancelCancels)
{
    GridOptions options = kCurrent;
    Answer<TdlgOptions>([](TdlgOptions &dialog) {
        // Fills the fields with values other than the caller's; otherwise unchanged options would
        // not show that Cancel discards them.
        QTest::mouseClick(dialog.btnDefault, Qt::LeftButton);
        PressEscape(dialog);
        // Lets a close that Esc might have queued take effect before the dialog is checked for
        // being open.
        QApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(ExecuteOptionsDialog(&owner_, options));
    EXPECT_EQ(options, kCurrent);
}

TEST_F(DlgOptions, CloseBoxCancels)
{
    GridOptions options = kCurrent;
    Answer<TdlgOptions>([](TdlgOptions &dialog) {
        // As above, there must be something to discard, or the last check would prove nothing.
        QTest::mouseClick(dialog.btnDefault, Qt::LeftButton);
        dialog.close();
    });
    EXPECT_FALSE(ExecuteOptionsDialog(&owner_, options));
    EXPECT_EQ(options, kCurrent);
}

} // namespace
