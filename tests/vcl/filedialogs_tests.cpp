/*
 * Drives the file dialogs, the filter translation and the directory, file and drive lists over a
 * drive C: that the fixture fills with a few files. Execute blocks until its dialog closes, so a
 * test first registers the callback that answers the dialog, then calls Execute, then checks what
 * the callback stored. Paths go in and come out in drive-letter form, while the Qt dialog is
 * inspected in host form, and Host converts between the two for comparison.
 */
#include "platform/rtl/drives.h"
#include "tests/support/modal_driver.h"
#include "tests/support/sandbox.h"
#include "vcl/filedialogs.h"
#include "vcl/filelists.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A drive C: of its own with a glyph folder, and a Windows directory of its own.
struct DriveC : support::Sandbox {
    // The Sandbox base is constructed before this member, so Drive('C') can already be asked for
    // here.
    const QString drive = QString::fromStdString(Drive('C'));

    DriveC() : Sandbox("C")
    {
        // Creates glyphs and glyphs/sub in one call. It must come before the files, because
        // QFile::open does not create folders.
        QDir(drive).mkpath("glyphs/sub");
        // B.BMP tests that a mask ignores case, and c.txt is there to be left out.
        for (const char *name : {"glyphs/a.bmp", "glyphs/B.BMP", "glyphs/c.txt"}) {
            QFile file(drive + "/" + name);
            // Opening for writing is enough to create an empty file, which the QFile destructor
            // closes.
            file.open(QIODevice::WriteOnly);
        }
    }

    QString Host(const char *relative) const { return QDir::cleanPath(drive + "/" + relative); }
};

TEST_F(DriveC, SaveDialogOpensInTheMappedFolderAndReturnsASystemPath)
{
    TSaveDialog dialog;
    dialog.Title = "Save selected bitmap";
    dialog.InitialDir = "C:\\glyphs";
    dialog.DefaultExt = "bmp";
    dialog.Filter = "Bitmap|*.bmp";
    dialog.Options = ofOverwritePrompt | ofHideReadOnly;
    QString shownFolder;
    QStringList filters;
    // Starts at the value the test rejects, so a callback that did not run cannot pass as a
    // non-native dialog.
    bool native = true;
    support::OnNextModalOf<QFileDialog>([&](QFileDialog *box) {
        ASSERT_NE(box, nullptr);
        shownFolder = QDir::cleanPath(box->directory().absolutePath());
        filters = box->nameFilters();
        native = !box->testOption(QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(box->windowTitle(), "Save selected bitmap");
        // The name has no extension, so DefaultExt supplies it: "new" in C:\glyphs comes back as
        // C:\glyphs\new.bmp.
        support::ChooseFile(box, "new");
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "C:\\glyphs\\new.bmp");
    EXPECT_EQ(shownFolder, Host("glyphs"));
    EXPECT_EQ(filters, QStringList{"Bitmap (*.bmp)"});
    EXPECT_FALSE(native);
}

// The proposed name is picked in the list when the dialog opens; a name
// typed over it wins, whether or not the name field has the focus.
TEST_F(DriveC, OpenDialogReturnsTheTypedNameOverTheProposedOne)
{
    // Both rounds must give the same result: an unfocused name field could otherwise be
    // overwritten by the list's selection of a.bmp.
    for (const bool focused : {false, true}) {
        TOpenDialog dialog;
        dialog.InitialDir = "C:\\glyphs";
        dialog.Filter = "Bitmap|*.bmp";
        dialog.Options = ofFileMustExist;
        dialog.FileName = "C:\\glyphs\\a.bmp";
        support::OnNextModalOf<QFileDialog>([&](QFileDialog *box) {
            ASSERT_NE(box, nullptr);
            if (focused) {
                box->activateWindow();
                // fileNameEdit is the object name Qt gives the name field of its own widget
                // dialog, so this lookup needs the non-native dialog.
                box->findChild<QLineEdit *>("fileNameEdit")->setFocus();
            }
            support::ChooseFile(box, "B.BMP");
        });
        ASSERT_TRUE(dialog.Execute()) << focused;
        EXPECT_EQ(dialog.FileName, "C:\\glyphs\\B.BMP") << focused;
    }
}

TEST_F(DriveC, CancelledOrUnmappedChoiceLeavesTheFileName)
{
    // No drive letter is mapped to this folder, so a file chosen in it has no system path to
    // return.
    QTemporaryDir elsewhere;
    struct Case {
        const char *what;
        // The second answer captures elsewhere by reference, so the folder is declared before the
        // table and outlives it.
        std::function<void(QFileDialog *)> answer;
    };
    const Case cases[] = {
        {"cancel", [](QFileDialog *box) { box->reject(); }},
        {"outside every drive",
         [&](QFileDialog *box) {
             box->setDirectory(elsewhere.path());
             support::ChooseFile(box, elsewhere.path() + "/x.bmp");
         }},
    };
    for (const Case &c : cases) {
        TOpenDialog dialog;
        dialog.InitialDir = "Q:\\nowhere"; // unmapped: opens on the current directory
        dialog.FileName = "C:\\old.bmp";
        support::OnNextModalOf<QFileDialog>([&](QFileDialog *box) { c.answer(box); });
        // A choice that cannot be expressed as a drive path counts as a cancel: Execute returns
        // false and the old FileName stays whole.
        EXPECT_FALSE(dialog.Execute()) << c.what;
        EXPECT_EQ(dialog.FileName, "C:\\old.bmp") << c.what;
    }
}

TEST(NameFilters, TranslateTheClassLibrarysFilterText)
{
    // The text alternates description and masks between bars. Semicolons between masks become
    // spaces, so "All files|*.bmp;*.dib" turns into "All files (*.bmp *.dib)".
    EXPECT_EQ(NameFiltersOf("Bitmap|*.bmp|All files|*.bmp;*.dib"),
              (QStringList{"Bitmap (*.bmp)", "All files (*.bmp *.dib)"}));
    EXPECT_TRUE(NameFiltersOf("").isEmpty());
}

TEST_F(DriveC, DirectoryListShowsTheTreeAndRefusesAFolderItCannotEnter)
{
    TDirectoryListBox box;
    box.SetDirectory("C:\\glyphs");
    EXPECT_EQ(box.Directory(), "C:\\glyphs");
    // One row for the root, one for each folder down to the current one, then its subfolders. The
    // three files in glyphs add no rows.
    ASSERT_EQ(box.count(), 3);
    // The texts are trimmed so that indentation showing the depth does not matter.
    EXPECT_EQ(box.item(0)->text().trimmed(), "C:\\");
    EXPECT_EQ(box.item(1)->text().trimmed(), "glyphs");
    EXPECT_EQ(box.item(2)->text().trimmed(), "sub");
    // A failed change must leave the old state whole: the box keeps its folder, and so does the
    // process's current directory, which SetDirectory moves along with the box.
    EXPECT_THROW(box.SetDirectory("C:\\missing"), rtl::EInOutError);
    EXPECT_EQ(box.Directory(), "C:\\glyphs");
    EXPECT_EQ(rtl::GetCurrentDir(), "C:\\glyphs");
}

TEST_F(DriveC, FileListShowsTheFilesThatMatchItsMask)
{
    // The list is given no folder of its own and shows the current directory, so this has to come
    // first.
    rtl::ChDir("C:\\glyphs");
    TFileListBox box;
    box.SetMask("*.bmp");
    ASSERT_EQ(box.count(), 2);
    // The order ignores case: by character code, 'B' (66) would come before 'a' (97).
    EXPECT_EQ(box.item(0)->text(), "a.bmp");
    EXPECT_EQ(box.item(1)->text(), "B.BMP");
    box.setCurrentRow(1);
    EXPECT_EQ(box.FileName(), "C:\\glyphs\\B.BMP");
}

TEST_F(DriveC, DriveBoxListsTheMappedDrives)
{
    // D: is mapped to a folder inside C:, which is enough for a second drive letter to be listed.
    rtl::Drives::SetMap({{'C', Drive('C')}, {'D', Drive('C') + "/glyphs"}});
    TDriveComboBox box;
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.Drive(), 'C');
    // A lower-case letter is accepted and reported in upper case, while an unmapped letter such as
    // X leaves the selection alone.
    box.SetDrive('d');
    EXPECT_EQ(box.Drive(), 'D');
    box.SetDrive('X');
    EXPECT_EQ(box.Drive(), 'D');
}

} // namespace
