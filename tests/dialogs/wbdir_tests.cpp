// "Change Directory": the directory list starts at the glyph directory; OK
// hands back the chosen one, every way of cancelling leaves it.
#include "dialog_fixture.h"

#include "editor/dialogs/wbdir.h"
#include "platform/gdi/bmpfile.h"

#include <QImage>

namespace {

// Runs ExecuteDirDialog on the fixture's C: and D: drives, with the answer queued before each call
// because the dialog is modal. The answer works the drive, directory and file lists from inside
// the dialog; afterwards the returned flag and the string passed in tell whether the choice was
// taken. The tests share two kinds of state with the dialog: the current directory that rtl::ChDir
// sets for each drive, and the messages the fixture's recorder collects from the error box.
class WbDir : public DialogFixture {};

TEST_F(WbDir, OkTakesTheChosenDriveAndDirectory)
{
    QImage glyph(2, 2, QImage::Format_RGB32);
    glyph.fill(Qt::red);
    gdi::WriteBmpFile(Host("c/glyphs/one.bmp"), glyph);
    // The same bitmap under a .txt name: the single entry expected below shows that the file list
    // goes by the name, not the contents.
    gdi::WriteBmpFile(Host("c/glyphs/notes.txt"), glyph);
    // D: is set first so that C: ends up as the current drive while D: still remembers D:\sub,
    // which the switch of drive below must bring up.
    rtl::ChDir("D:\\sub");
    rtl::ChDir("C:\\glyphs");
    std::string dir = "C:\\glyphs";
    Answer<TwbDir>([](TwbDir &dialog) {
        EXPECT_EQ(dialog.DirBox->Directory(), "C:\\glyphs");
        EXPECT_EQ(dialog.DriveBox->Drive(), 'C');
        ASSERT_EQ(dialog.FileBox->count(), 1);
        EXPECT_EQ(dialog.FileBox->item(0)->text(), "one.bmp");
        dialog.DriveBox->SetDrive('D');
        EXPECT_EQ(dialog.DirBox->Directory(), "D:\\sub");
        dialog.DirBox->SetDirectory("D:\\sub\\deeper");
        EXPECT_EQ(dialog.FileBox->count(), 1) << "the file list is for orientation only";
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    EXPECT_TRUE(ExecuteDirDialog(&owner_, dir));
    EXPECT_EQ(dir, "D:\\sub\\deeper");
    EXPECT_TRUE(owner_.findChildren<TwbDir *>().isEmpty()); // destroyed after use
    EXPECT_TRUE(errors_.messages.empty());
}

// The keys of a tree view open folders; Enter stays with OK.
TEST_F(WbDir, SpaceAndRightEnterTheSelectedFolderAndLeftGoesUp)
{
    for (const char *folder : {"c/glyphs/a/b", "c/glyphs/z"})
        QDir().mkpath(QString::fromStdString(Host(folder)));
    std::string dir = "C:\\glyphs";
    Answer<TwbDir>([](TwbDir &dialog) {
        vcl::TDirectoryListBox &box = *dialog.DirBox;
        box.setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(box.hasFocus(), 10000);
        // Takes the first line whose text ends in the name, ignoring whatever stands before it.
        const auto select = [&box](const QString &name) {
            const QList<QListWidgetItem *> lines = box.findItems(name, Qt::MatchEndsWith);
            ASSERT_FALSE(lines.isEmpty()) << name.toStdString();
            box.setCurrentItem(lines.first());
        };
        struct Step {
            const char *select; // a line to select first, or none
            Qt::Key key;
            const char *directory;
        };
        // Each step starts in the directory the one before it reached, so the order matters: down
        // into a and b, up twice to C:\glyphs, then into z.
        const Step steps[] = {
            {"a", Qt::Key_Space, "C:\\glyphs\\a"},
            {"b", Qt::Key_Right, "C:\\glyphs\\a\\b"},
            {nullptr, Qt::Key_Left, "C:\\glyphs\\a"},
            {nullptr, Qt::Key_Left, "C:\\glyphs"},
            {"z", Qt::Key_Right, "C:\\glyphs\\z"},
        };
        for (const Step &step : steps) {
            if (step.select)
                select(QString::fromLatin1(step.select));
            QTest::keyClick(&box, step.key);
            EXPECT_EQ(box.Directory(), step.directory);
        }
        // The list now stands at C:\glyphs\z with its parent selected; if Enter opened the
        // selected line, the result would be C:\glyphs.
        select(QStringLiteral("glyphs"));
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_TRUE(ExecuteDirDialog(&owner_, dir));
    EXPECT_EQ(dir, "C:\\glyphs\\z") << "Enter pressed OK on the folder entered, not the one selected";
}

class WbDirCancel : public DialogFixture, public ::testing::WithParamInterface<Leave> {};

TEST_P(WbDirCancel, LeavesTheDirectory)
{
    std::string dir = "C:\\glyphs";
    Answer<TwbDir>([leave = GetParam()](TwbDir &dialog) {
        // Moves away from the starting directory first, so an unchanged string afterwards proves
        // that the choice was dropped.
        dialog.DirBox->SetDirectory("D:\\sub");
        LeaveBy(leave, dialog, dialog.btnCancel);
    });
    EXPECT_FALSE(ExecuteDirDialog(&owner_, dir));
    EXPECT_EQ(dir, "C:\\glyphs");
    EXPECT_TRUE(owner_.findChildren<TwbDir *>().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, WbDirCancel, ::testing::Values(Leave::CancelButton, Leave::Escape, Leave::CloseBox));

TEST_F(WbDir, DirectoryThatCannotBeEnteredIsReportedAndTheDialogStays)
{
    std::string dir = "C:\\gone";
    Answer<TwbDir>([this](TwbDir &dialog) {
        // The message is already there when the answer starts, so the error comes from opening the
        // dialog and not from anything done in it.
        EXPECT_EQ(errors_.messages.size(), 1u);
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(ExecuteDirDialog(&owner_, dir));
    EXPECT_EQ(dir, "C:\\gone");
}

TEST_F(WbDir, AMissingGlyphDirectoryShowsTheDrivesCurrentDirectoryAndOkTakesIt)
{
    rtl::ChDir("D:\\sub");
    rtl::ChDir("C:\\glyphs");
    // Each row pairs a stored directory that cannot be entered with the one shown instead. "gone"
    // names no drive, so it falls back to the current one, C:, and its directory C:\glyphs.
    const struct {
        const char *glyphDir;
        const char *shown;
    } cases[] = {
        {"C:\\gone", "C:\\glyphs"},
        {"D:\\gone\\deeper", "D:\\sub"}, // the stored folder's drive
        {"Q:\\unmapped", "C:\\glyphs"},    // no such drive: the current one
        {"gone", "C:\\glyphs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.glyphDir);
        // Both resets keep the rows independent: the count of one message starts from zero, and C:
        // is current again after the row that ends on D:, as the two rows below it expect.
        errors_.messages.clear();
        rtl::ChDir("C:\\glyphs");
        std::string dir = c.glyphDir;
        Answer<TwbDir>([&](TwbDir &dialog) {
            EXPECT_EQ(errors_.messages.size(), 1u) << "the error box still comes";
            EXPECT_EQ(dialog.DirBox->Directory(), c.shown);
            EXPECT_GT(dialog.DirBox->count(), 0) << "never an empty list";
            EXPECT_EQ(dialog.DriveBox->Drive(), c.shown[0]);
            QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        });
        EXPECT_TRUE(ExecuteDirDialog(&owner_, dir));
        EXPECT_EQ(dir, c.shown);
    }
}

TEST_F(WbDir, TheFileListShowsTheDirectoryCurrentWhenTheDialogWasMade)
{
    QImage glyph(2, 2, QImage::Format_RGB32);
    glyph.fill(Qt::red);
    // The only bitmap lies in C:\glyphs while the dialog is asked for D:\sub, so one.bmp in the
    // list can only come from the current directory.
    gdi::WriteBmpFile(Host("c/glyphs/one.bmp"), glyph);
    rtl::ChDir("C:\\glyphs");
    std::string dir = "D:\\sub";
    Answer<TwbDir>([](TwbDir &dialog) {
        EXPECT_EQ(dialog.DirBox->Directory(), "D:\\sub");
        ASSERT_EQ(dialog.FileBox->count(), 1);
        EXPECT_EQ(dialog.FileBox->item(0)->text(), "one.bmp");
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(ExecuteDirDialog(&owner_, dir));
}

TEST_F(WbDir, ADriveThatCannotBeReadIsReportedAndTheListStays)
{
    // E: has a letter in the map, but its host folder is one the fixture does not create, so
    // selecting the drive fails when it is read.
    rtl::Drives::SetMap({{'C', Host("c")}, {'E', Host("missing")}});
    std::string dir = "C:\\glyphs";
    Answer<TwbDir>([this](TwbDir &dialog) {
        dialog.DriveBox->SetDrive('E');
        EXPECT_EQ(errors_.messages.size(), 1u);
        EXPECT_EQ(dialog.DirBox->Directory(), "C:\\glyphs");
        EXPECT_TRUE(dialog.isVisible());
        // OK after the failed switch must still hand back the directory the list kept.
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    EXPECT_TRUE(ExecuteDirDialog(&owner_, dir));
    EXPECT_EQ(dir, "C:\\glyphs");
}

} // namespace
