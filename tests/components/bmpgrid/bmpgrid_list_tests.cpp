// The grid's list: its sources, the directory scan, row counts and the
// read-back of the selected entry.
#include "grid_fixture.h"

#include "platform/rtl/drives.h"
#include "platform/rtl/stringlist.h"

#include <QMessageBox>
#include <sys/stat.h>

namespace {

// A small valid bitmap for tests that look at file names and do not care about the picture.
const Picture kGlyph = {"RG", "GR"};

// A copy of the current list in its own order. No list gives an empty result as well, so a test
// that must tell the two apart checks FileList itself.
std::vector<std::string> Entries(const TBmpGrid &grid)
{
    return grid.FileList() ? std::vector<std::string>(grid.FileList()->begin(), grid.FileList()->end())
                           : std::vector<std::string>();
}

class BmpGridList : public GridFixture {};

TEST_F(BmpGridList, StartsOnDriveCWithTheInternalList)
{
    // Starts away from drive C, so the checks below show that constructing the grid changes the
    // current drive for the whole program.
    rtl::ChDir("D:\\sub");
    TBmpGrid grid;
    EXPECT_EQ(grid.Directory(), "C:");
    EXPECT_EQ(rtl::GetDir(0), "C:\\");
    EXPECT_TRUE(grid.UseInternalList());
    EXPECT_FALSE(grid.InitFileList());
    EXPECT_FALSE(grid.FitToWidth());
    ASSERT_NE(grid.FileList(), nullptr);
    EXPECT_EQ(grid.FileList()->Count(), 0);
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.DefaultColWidth(), 64);
    EXPECT_EQ(grid.DefaultRowHeight(), 24);
    EXPECT_EQ(grid.GridLineWidth(), 1);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.FixedRows(), 0);
    EXPECT_EQ(grid.FileIndex(), 0);
    EXPECT_EQ(grid.Width(), 255);
    EXPECT_EQ(grid.Color(), gdi::clSilver);
    // The options before the first painting. Row selection is still missing, as it is a painting
    // that brings the options in line with the column count.
    EXPECT_EQ(grid.Options(), vcl::goFixedVertLine | vcl::goFixedHorzLine | vcl::goHorzLine |
                                  vcl::goDrawFocusSelected | vcl::goThumbTracking);
    EXPECT_EQ(grid.FileName(), "");
    // There is no picture object yet. After an entry has been read, a failed one leaves an empty
    // object instead, as FileNameReadsTheSelectedCell shows.
    EXPECT_EQ(grid.Bitmap(), nullptr);
}

struct RowCountCase {
    int cols;
    int entries;
    int rows;
};

class BmpGridRowCount : public GridFixture, public ::testing::WithParamInterface<RowCountCase> {};

TEST_P(BmpGridRowCount, FollowsTheLayout)
{
    const RowCountCase c = GetParam();
    rtl::TStringList list;
    AddNumbered(list, c.entries);
    TBmpGrid grid;
    // The column count is set before the list is attached, because attaching counts the rows and a
    // later change of columns does not.
    grid.SetColCount(c.cols);
    grid.SetUseInternalList(false);
    grid.SetExtFileList(&list);
    EXPECT_EQ(grid.RowCount(), c.rows);
}

// With one or two columns there is a row per entry, and one row for an empty list. With three or
// more the count is entries / columns + 1, so 17 and 16 entries in 8 columns both give 3, the
// latter with an empty last row.
INSTANTIATE_TEST_SUITE_P(Layouts, BmpGridRowCount,
                         ::testing::Values(RowCountCase{8, 16, 3}, RowCountCase{8, 17, 3}, RowCountCase{8, 0, 1},
                                           RowCountCase{2, 5, 5}, RowCountCase{2, 0, 1}, RowCountCase{1, 3, 3},
                                           RowCountCase{3, 2, 1}));

TEST_F(BmpGridList, ScansSortedWithDirectoryPrefix)
{
    WriteGlyph("c/glyphs/b.bmp", kGlyph);
    WriteGlyph("c/glyphs/A.BMP", kGlyph);
    WriteGlyph("c/glyphs/c.txt", kGlyph);
    TBmpGrid grid;
    grid.SetDirectory("C:\\glyphs");
    grid.SetInitFileList(true);
    // The extension matches in either case and c.txt is left out. Case is ignored in sorting too.
    EXPECT_EQ(Entries(grid), (std::vector<std::string>{"C:\\glyphs\\A.BMP", "C:\\glyphs\\b.bmp"}));
    EXPECT_EQ(grid.RowCount(), 2);
}

TEST_F(BmpGridList, AddFileFollowsTheListsOwnRule)
{
    TBmpGrid grid;
    // The fourth entry equals the first but for its case, so three remain. Plain byte order would
    // have put AA.bmp first.
    for (const char *entry : {"C:\\g\\ab.bmp", "C:\\g\\a_b.bmp", "C:\\g\\AA.bmp", "c:\\G\\AB.BMP"})
        grid.AddFile(entry);
    // The platform's word order: punctuation before letters, case ignored, a
    // text equal but for its case is not added again.
    EXPECT_EQ(Entries(grid), (std::vector<std::string>{"C:\\g\\a_b.bmp", "C:\\g\\AA.bmp", "C:\\g\\ab.bmp"}));
    EXPECT_EQ(grid.RowCount(), 3);

    grid.SetUseInternalList(false);
    grid.AddFile("C:\\g\\ab.bmp"); // no list: nothing happens
    EXPECT_EQ(grid.FileList(), nullptr);

    rtl::TStringList list;
    grid.SetColCount(3);
    grid.SetExtFileList(&list);
    for (const char *entry : {"C:\\g\\b.bmp", "C:\\g\\a.bmp", "C:\\g\\b.bmp"})
        grid.AddFile(entry);
    // An attached list that is not sorted keeps the order of adding and its duplicates.
    EXPECT_EQ(Entries(grid), (std::vector<std::string>{"C:\\g\\b.bmp", "C:\\g\\a.bmp", "C:\\g\\b.bmp"}));
    // AddFile recounts the rows: 3 entries in 3 columns give 3 / 3 + 1 = 2.
    EXPECT_EQ(grid.RowCount(), 2);
}

TEST_F(BmpGridList, SameDirectoryTextDoesNotRescan)
{
    WriteGlyph("c/glyphs/a.bmp", kGlyph);
    TBmpGrid grid;
    // Switched on first, so that the directory write below scans at once.
    grid.SetInitFileList(true);
    grid.SetDirectory("C:\\glyphs");
    // This file appears after the scan. Writing the same directory text again does not find it,
    // and ReadFileList does.
    WriteGlyph("c/glyphs/b.bmp", kGlyph);
    grid.SetDirectory("C:\\glyphs");
    EXPECT_EQ(Entries(grid), std::vector<std::string>{"C:\\glyphs\\a.bmp"});
    grid.ReadFileList();
    EXPECT_EQ(Entries(grid), (std::vector<std::string>{"C:\\glyphs\\a.bmp", "C:\\glyphs\\b.bmp"}));
}

TEST_F(BmpGridList, TooLongDirectoryIsRefusedNotCut)
{
    WriteGlyph("c/glyphs/g.bmp", kGlyph);
    // The first 255 characters of the long text name this folder.
    const std::string deep = std::string(252, 'd');
    ASSERT_TRUE(QDir(QString::fromStdString(Host("c"))).mkdir(QString::fromStdString(deep)));
    // This folder exists, so its length is the one reason to refuse it: C:\glyphs has 9
    // characters, and with a backslash and 246 more the path comes to 256, one over the limit.
    ASSERT_TRUE(QDir(QString::fromStdString(Host("c/glyphs"))).mkdir(QString(246, 'r')));
    const std::string refused[] = {
        "C:\\" + deep + "\\cut off",
        std::string(246, 'r'), // fits by itself, but not after C:\glyphs
    };
    for (const std::string &written : refused) {
        SCOPED_TRACE(written.size());
        TBmpGrid grid;
        grid.SetInitFileList(true);
        grid.SetDirectory("C:\\glyphs");
        // A refused write must leave the directory text, the current directory and the entries as
        // the write before it set them, and show no error box.
        grid.SetDirectory(written);
        EXPECT_EQ(grid.Directory(), "C:\\glyphs");
        EXPECT_EQ(rtl::GetDir(0), "C:\\glyphs");
        EXPECT_EQ(Entries(grid), std::vector<std::string>{"C:\\glyphs\\g.bmp"});
        EXPECT_TRUE(errors_.messages.empty());
    }
}

TEST_F(BmpGridList, DirectoryOf255CharactersIsEntered)
{
    const std::string name = std::string(252, 'd');
    ASSERT_TRUE(QDir(QString::fromStdString(Host("c"))).mkdir(QString::fromStdString(name)));
    const std::string full = "C:\\" + name;
    TBmpGrid grid;
    grid.SetDirectory(full);
    EXPECT_EQ(grid.Directory(), full);
    EXPECT_EQ(rtl::GetDir(0), full);
}

struct DirectoryCase {
    // Also the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    const char *written;
    const char *directory; // as the grid holds it afterwards
    // The grid puts the directory text, a backslash and the file name together as they are. An
    // empty directory therefore gives \root.bmp, and a trailing backslash is doubled.
    const char *entry;     // the one file listed
    const char *current;   // the current directory afterwards
};

class BmpGridDirectory : public GridFixture, public ::testing::WithParamInterface<DirectoryCase> {};

// Before each write: C:\glyphs is the current directory and D:'s own is \sub.
TEST_P(BmpGridDirectory, EntersOrFallsBack)
{
    const DirectoryCase c = GetParam();
    WriteGlyph("c/glyphs/g.bmp", kGlyph);
    WriteGlyph("c/root.bmp", kGlyph);
    WriteGlyph("d/droot.bmp", kGlyph);
    WriteGlyph("d/sub/dsub.bmp", kGlyph);
    TBmpGrid grid;
    grid.SetInitFileList(true);
    // This sets D:'s own directory. The next write makes C:\glyphs current again without changing
    // it.
    rtl::ChDir("D:\\sub");
    grid.SetDirectory("C:\\glyphs");
    grid.SetDirectory(c.written);
    EXPECT_EQ(grid.Directory(), c.directory);
    EXPECT_EQ(Entries(grid), std::vector<std::string>{c.entry});
    EXPECT_EQ(rtl::GetDir(0), c.current);
    // Drives are numbered from A as 1, so 4 is D. The bare D: case lists the root, yet D:'s own
    // directory has to stay \sub.
    EXPECT_EQ(rtl::GetDir(4), "D:\\sub"); // D:'s own directory is never lost
    EXPECT_TRUE(errors_.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Writes, BmpGridDirectory,
    ::testing::Values(
        DirectoryCase{"MissingFolder", "C:\\nothere", "C:\\glyphs", "C:\\glyphs\\g.bmp", "C:\\glyphs"},
        DirectoryCase{"MissingDrive", "Q:\\glyphs", "C:\\glyphs", "C:\\glyphs\\g.bmp", "C:\\glyphs"},
        // The named drive stays current: the fallback is its directory.
        DirectoryCase{"MissingFolderOnOtherDrive", "D:\\nothere", "D:\\sub", "D:\\sub\\dsub.bmp", "D:\\sub"},
        DirectoryCase{"BareDriveListsItsRoot", "D:", "D:", "D:\\droot.bmp", "D:\\sub"},
        DirectoryCase{"EmptyListsRootOfCurrentDrive", "", "", "\\root.bmp", "C:\\glyphs"},
        DirectoryCase{"TrailingBackslashKept", "D:\\sub\\", "D:\\sub\\", "D:\\sub\\\\dsub.bmp", "D:\\sub"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BmpGridList, ListsFoldersButNotFilesWithoutAttributes)
{
    WriteGlyph("c/glyphs/plain.bmp", kGlyph);
    WriteGlyph("c/glyphs/.hidden.bmp", kGlyph);
    QDir(QString::fromStdString(Host("c/glyphs"))).mkdir("folder.bmp");
    // A pipe is neither a plain file nor a folder, and the scan must skip it despite its matching
    // name. The assertion makes sure that it exists, or its absence from the list would prove
    // nothing.
    ASSERT_EQ(::mkfifo(Host("c/glyphs/pipe.bmp").c_str(), 0600), 0);
    TBmpGrid grid;
    grid.SetDirectory("C:\\glyphs");
    grid.SetInitFileList(true);
    EXPECT_EQ(Entries(grid), (std::vector<std::string>{"C:\\glyphs\\.hidden.bmp", "C:\\glyphs\\folder.bmp",
                                                       "C:\\glyphs\\plain.bmp"}));
}

TEST_F(BmpGridList, ExternalListRefusedWhileInternal)
{
    rtl::TStringList list;
    list.Add("C:\\glyphs\\x.bmp");
    TBmpGrid grid;
    rtl::TStringList *internal = grid.FileList();
    std::string message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // The handler has to be in place before SetExtFileList, which does not return until the box it
    // opens is closed.
    support::OnNextModalOf<QMessageBox>([&](QMessageBox *box) {
        message = box->text().toStdString();
        icon = box->icon();
        buttons = box->standardButtons();
        box->accept();
    });
    grid.SetExtFileList(&list);
    EXPECT_EQ(message, "Can not assign ExtFileList");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_EQ(grid.FileList(), internal);
    EXPECT_TRUE(grid.UseInternalList());
    EXPECT_EQ(grid.FileList()->Count(), 0);
    EXPECT_EQ(grid.RowCount(), 1);

    grid.SetUseInternalList(false);
    EXPECT_EQ(grid.FileList(), nullptr);
    grid.SetColCount(8);
    // With the entry added at the top the list holds 9, which in 8 columns gives 9 / 8 + 1 = 2
    // rows.
    AddNumbered(list, 8);
    grid.SetExtFileList(&list);
    EXPECT_EQ(grid.FileList(), &list);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(list.Count(), 9); // InitFileList off: the owner's entries stay

    // The list already attached: no rebuild, so no recount either.
    AddNumbered(list, 8, "more");
    // The list now holds 17 entries, and a recount would give 3 rows. The same pointer is ignored,
    // so an owner who adds entries directly has to call UpdateRowCount.
    grid.SetExtFileList(&list);
    EXPECT_EQ(grid.RowCount(), 2);
    grid.SetExtFileList(nullptr);
    EXPECT_EQ(grid.FileList(), nullptr);
}

TEST_F(BmpGridList, DetachingClearsTheInternalList)
{
    WriteGlyph("c/glyphs/a.bmp", kGlyph);
    TBmpGrid grid;
    grid.SetDirectory("C:\\glyphs");
    grid.SetInitFileList(true);
    rtl::TStringList *internal = grid.FileList();
    ASSERT_EQ(internal->Count(), 1);
    grid.SetUseInternalList(false);
    // The internal list is emptied but not destroyed, so the pointer taken earlier can still be
    // used here.
    EXPECT_EQ(internal->Count(), 0);
    EXPECT_EQ(grid.FileName(), "");
    EXPECT_EQ(grid.Bitmap(), nullptr);
    // InitFileList is still on, so going back to the internal list scans the directory again.
    grid.SetUseInternalList(true);
    EXPECT_EQ(Entries(grid), std::vector<std::string>{"C:\\glyphs\\a.bmp"});
}

TEST_F(BmpGridList, ScanFillsAnAttachedList)
{
    WriteGlyph("c/glyphs/a.bmp", kGlyph);
    rtl::TStringList list;
    // With InitFileList on, attaching a list replaces its content by the scan, and this entry is
    // lost to the owner.
    list.Add("old entry");
    TBmpGrid grid;
    grid.SetDirectory("C:\\glyphs");
    grid.SetUseInternalList(false);
    grid.SetInitFileList(true);
    grid.SetExtFileList(&list);
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), std::vector<std::string>{"C:\\glyphs\\a.bmp"});
}

TEST_F(BmpGridList, FileNameReadsTheSelectedCell)
{
    WriteGlyph("c/glyphs/good.bmp", {"RRR", "GGG"});
    rtl::TStringList list;
    for (const char *entry : {"C:\\glyphs\\good.bmp", "C:\\glyphs\\missing.bmp", "C:\\glyphs\\good.bmp"})
        list.Add(entry);
    TBmpGrid grid;
    grid.SetUseInternalList(false);
    grid.SetExtFileList(&list);

    grid.SetSelection({0, 0, 0, 0});
    EXPECT_EQ(grid.FileName(), "C:\\glyphs\\good.bmp");
    ASSERT_NE(grid.Bitmap(), nullptr);
    // The picture read back has the file's own width of 3, without the extra column that the cell
    // drawing adds.
    EXPECT_EQ(grid.Bitmap()->Width(), 3);

    // The entry that cannot be loaded leaves no picture behind, not the
    // previous entry's.
    grid.SetSelection({0, 1, 0, 1});
    EXPECT_EQ(grid.FileName(), "C:\\glyphs\\missing.bmp");
    EXPECT_EQ(grid.FileIndex(), 1);
    ASSERT_NE(grid.Bitmap(), nullptr);
    EXPECT_TRUE(grid.Bitmap()->Empty());
    EXPECT_TRUE(errors_.messages.empty());

    grid.SetColCount(3);
    // Changing the columns does not recount. Three entries in 3 columns need 3 / 3 + 1 = 2 rows,
    // and the second must exist before a cell in it is selected below.
    grid.UpdateRowCount();
    grid.SetSelection({2, 0, 2, 0});
    EXPECT_EQ(grid.FileName(), "C:\\glyphs\\good.bmp");
    EXPECT_EQ(grid.FileIndex(), 2);
    grid.SetSelection({1, 1, 1, 1}); // past the end of the list
    EXPECT_EQ(grid.FileName(), "");
    // The index is row * 3 + column = 4 and is kept although the last entry has index 2. The name
    // is then empty and the picture cleared.
    EXPECT_EQ(grid.FileIndex(), 4);
    EXPECT_TRUE(grid.Bitmap()->Empty());
}

TEST_F(BmpGridList, WritingFileIndexStoresOnly)
{
    rtl::TStringList list;
    AddNumbered(list, 4);
    TBmpGrid grid;
    grid.SetUseInternalList(false);
    grid.SetExtFileList(&list);
    grid.SetSelection({0, 2, 0, 2});
    // A deep copy, so that the second painting cannot change the pixels it is compared with.
    const QImage pixels = Painted(grid).Image().copy();
    const vcl::TGridRect selection = grid.Selection();
    // The stored number now disagrees with the selection in row 2. Neither the selection nor the
    // painting follows it, and FileName still reads the selected cell.
    grid.SetFileIndex(0);
    EXPECT_EQ(grid.FileIndex(), 0);
    EXPECT_EQ(grid.Selection(), selection);
    EXPECT_EQ(Painted(grid).Image(), pixels);
    EXPECT_EQ(grid.FileName(), "C:\\glyphs\\2.bmp");
}

} // namespace
