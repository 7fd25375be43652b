// "New": starts at 40 x 20 on every use and hands back what was entered.
#include "dialog_fixture.h"

#include "editor/dialogs/wbneu.h"

namespace {

// Runs ExecuteNewDialog with an answer queued before each call, since the dialog is modal.
// SpinEdit1 supplies the width and SpinEdit2 the height; both reach the caller's variables when
// the call returns true, and a cancelled call leaves them alone.
class WbNeu : public DialogFixture {};

TEST_F(WbNeu, StartsAtFortyByTwentyEveryTime)
{
    int width = 0;
    int height = 0;
    Answer<TwbNeu>([](TwbNeu &dialog) {
        EXPECT_EQ(dialog.SpinEdit1->Value(), 40);
        EXPECT_EQ(dialog.SpinEdit2->Value(), 20);
        dialog.SpinEdit1->SetValue(70);
        dialog.SpinEdit2->SetValue(0); // an empty height is allowed
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    EXPECT_TRUE(ExecuteNewDialog(&owner_, width, height));
    EXPECT_EQ(width, 70);
    EXPECT_EQ(height, 0);

    // The variables now hold 70 and 0, yet Enter on the untouched fields must give 40 x 20:
    // neither the caller's values nor the last entry carries over.
    Answer<TwbNeu>([](TwbNeu &dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    EXPECT_TRUE(ExecuteNewDialog(&owner_, width, height));
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 20);
    EXPECT_TRUE(owner_.findChildren<TwbNeu *>().isEmpty());
}

TEST_F(WbNeu, LabelsFocusTheirFields)
{
    int width = 0;
    int height = 0;
    Answer<TwbNeu>([](TwbNeu &dialog) {
        // The height goes first because the dialog opens with the focus in the width field; this
        // way both keys have to move it.
        QTest::keyClick(&dialog, Qt::Key_H, Qt::AltModifier);
        EXPECT_TRUE(dialog.SpinEdit2->hasFocus());
        QTest::keyClick(&dialog, Qt::Key_W, Qt::AltModifier);
        EXPECT_TRUE(dialog.SpinEdit1->hasFocus());
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    });
    EXPECT_FALSE(ExecuteNewDialog(&owner_, width, height));
}

// Typing replaces the value the field opens with, also after its label's key.
TEST_F(WbNeu, TypingReplacesTheValueTheFieldOpensWith)
{
    int width = 0;
    int height = 0;
    Answer<TwbNeu>([](TwbNeu &dialog) {
        QTRY_VERIFY_WITH_TIMEOUT(dialog.SpinEdit1->hasFocus(), 10000);
        // Nothing is cleared before typing: without the opening 40 being replaced, the digits
        // would join it, as in 1640 or 4016.
        QTest::keyClicks(dialog.SpinEdit1, "16");
        QTest::keyClick(&dialog, Qt::Key_H, Qt::AltModifier);
        QTest::keyClicks(dialog.SpinEdit2, "8");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(ExecuteNewDialog(&owner_, width, height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
}

class WbNeuCancel : public DialogFixture, public ::testing::WithParamInterface<Leave> {};

TEST_P(WbNeuCancel, LeavesTheSize)
{
    // 16 differs from the opening 40 and 20 and from the 99 entered below, so a value leaking out
    // of the dialog would show.
    int width = 16;
    int height = 16;
    Answer<TwbNeu>([leave = GetParam()](TwbNeu &dialog) {
        dialog.SpinEdit1->SetValue(99);
        LeaveBy(leave, dialog, dialog.BitBtn2);
    });
    EXPECT_FALSE(ExecuteNewDialog(&owner_, width, height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
}

INSTANTIATE_TEST_SUITE_P(Ways, WbNeuCancel, ::testing::Values(Leave::CancelButton, Leave::Escape, Leave::CloseBox));

} // namespace
