/*
 * Checks DOS-style file search against a small folder tree made on the host, through FindFirst,
 * FindNext and FindClose as well as the name-only listing FindNames. The fixture's constructor
 * builds the tree on drive C, and Search runs one search to its end, so a table row can state
 * path, mask and the exact ordered matches. Paths without a folder depend on the current folder,
 * so the tests that use them call ChDir first. MatchesPattern is tested by itself, without files.
 */
#include "platform/rtl/drives.h"
#include "platform/rtl/findfile.h"
#include "tests/support/sandbox.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Matches = std::vector<std::pair<std::string, int>>;

// Hands back through `result` the code of FindFirst only, not the FindNext code that ends the
// loop. A failed FindFirst gives an empty list, so a caller that must tell "nothing there" from
// "no such folder" has to pass `result`.
Matches Search(const std::string &path, int mask, int *result = nullptr)
{
    Matches matches;
    rtl::TSearchRec rec;
    int found = rtl::FindFirst(path, mask, rec);
    if (result)
        *result = found;
    // The record is read only after a call that returned 0, so a failed search never adds a
    // leftover name.
    for (; found == 0; found = rtl::FindNext(rec))
        matches.emplace_back(rec.Name, rec.Attr);
    // Reached after a failed FindFirst too, so FindClose must accept a record whose search found
    // nothing.
    rtl::FindClose(rec);
    return matches;
}

class FindFile : public support::Sandbox {
protected:
    FindFile()
    {
        // The entries differ in what decides the attribute byte: a leading dot for hidden, missing
        // write permission for read-only, and the type of the entry or of a link's target. A new
        // entry here changes the expected lists of several tests.
        const std::string glyphs = DriveC() + "/glyphs";
        ::mkdir(glyphs.c_str(), 0755);
        for (const char *file : {"ok.bmp", "UPPER.BMP", ".hidden.bmp", "ro.bmp", "note.txt", "noext"})
            support::WriteText(glyphs + "/" + file, "x");
        ::chmod((glyphs + "/ro.bmp").c_str(), 0444);
        ::mkdir((glyphs + "/x.bmp").c_str(), 0755);
        ::mkdir((glyphs + "/sub").c_str(), 0555);
        ::mkfifo((glyphs + "/p.bmp").c_str(), 0644);
        ::symlink("ok.bmp", (glyphs + "/link.bmp").c_str());
        ::symlink("nowhere.bmp", (glyphs + "/dead.bmp").c_str());
        ::mkdir((DriveC() + "/empty").c_str(), 0755);
    }
};

// The mask adds hidden entries and folders; it does not filter out the rest. Mask 0 still lists
// ro.bmp and the entries with attribute 0, but drops .hidden.bmp and x.bmp. A live link shows its
// target's attributes, while a dead link and a pipe show 0. faVolumeID alone matches nothing.
TEST_F(FindFile, AttributeBytesAndTheMask)
{
    const int hidden = rtl::faHidden, archive = rtl::faArchive, dir = rtl::faDirectory, ro = rtl::faReadOnly;
    // Order counts in the comparison, and the lists are in byte order: the dot first, then
    // capitals, then small letters.
    const struct {
        int mask;
        Matches matches;
    } cases[] = {
        {rtl::faAnyFile,
            {{".hidden.bmp", hidden | archive}, {"UPPER.BMP", archive}, {"dead.bmp", 0}, {"link.bmp", archive},
                {"ok.bmp", archive}, {"p.bmp", 0}, {"ro.bmp", ro | archive}, {"x.bmp", dir}}},
        {0, {{"UPPER.BMP", archive}, {"dead.bmp", 0}, {"link.bmp", archive}, {"ok.bmp", archive}, {"p.bmp", 0},
                {"ro.bmp", ro | archive}}},
        {rtl::faReadOnly | rtl::faArchive,
            {{"UPPER.BMP", archive}, {"dead.bmp", 0}, {"link.bmp", archive}, {"ok.bmp", archive}, {"p.bmp", 0},
                {"ro.bmp", ro | archive}}},
        {rtl::faDirectory,
            {{"UPPER.BMP", archive}, {"dead.bmp", 0}, {"link.bmp", archive}, {"ok.bmp", archive}, {"p.bmp", 0},
                {"ro.bmp", ro | archive}, {"x.bmp", dir}}},
        {rtl::faHidden,
            {{".hidden.bmp", hidden | archive}, {"UPPER.BMP", archive}, {"dead.bmp", 0}, {"link.bmp", archive},
                {"ok.bmp", archive}, {"p.bmp", 0}, {"ro.bmp", ro | archive}}},
        {rtl::faVolumeID, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Search("C:\\glyphs\\*.bmp", c.mask), c.matches) << "mask " << c.mask;
}

TEST_F(FindFile, PatternsAndFolders)
{
    // Needed by the rows "u*.bmp" and "C:u*.bmp", which name no folder, and it makes C the current
    // drive for the row that starts with a backslash.
    rtl::ChDir("C:\\glyphs");
    const int archive = rtl::faArchive;
    // "*.*" also matches names without a dot, such as noext and sub. The folder sub has mode 0555
    // and so gets 0x11, read-only (0x01) plus directory (0x10); ro.bmp gets 0x21 in the same way.
    // A path that ends in a backslash has no pattern and finds nothing.
    const struct {
        const char *path;
        int mask;
        Matches matches;
    } cases[] = {
        {"C:\\glyphs\\*.*", rtl::faDirectory,
            {{"UPPER.BMP", archive}, {"dead.bmp", 0}, {"link.bmp", archive}, {"noext", archive},
                {"note.txt", archive}, {"ok.bmp", archive}, {"p.bmp", 0}, {"ro.bmp", 0x21}, {"sub", 0x11},
                {"x.bmp", 0x10}}},
        {"C:\\GLYPHS\\*.bmp", 0, // folders match without regard to case, as files do
            {{"UPPER.BMP", archive}, {"dead.bmp", 0}, {"link.bmp", archive}, {"ok.bmp", archive}, {"p.bmp", 0},
                {"ro.bmp", 0x21}}},
        {"c:/glyphs/../glyphs//OK.BMP", 0, {{"ok.bmp", archive}}},
        {"u*.bmp", 0, {{"UPPER.BMP", archive}}},
        {"C:u*.bmp", 0, {{"UPPER.BMP", archive}}},
        {"\\glyphs\\n*", 0, {{"noext", archive}, {"note.txt", archive}}},
        {"C:\\empty\\*.bmp", rtl::faAnyFile, {}},
        {"C:\\glyphs\\", rtl::faAnyFile, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Search(c.path, c.mask), c.matches) << c.path;
}

// An existing folder without matches and a folder that cannot be reached give different codes. A
// plain file used as a folder, an unknown drive and a folder name of 260 characters, longer than
// common host file systems allow, all count as a path not found.
TEST_F(FindFile, ResultCodes)
{
    const struct {
        std::string path;
        int result;
    } cases[] = {
        {"C:\\glyphs\\*.bmp", 0},
        {"C:\\empty\\*.bmp", rtl::errNoMoreFiles},
        {"C:\\missing\\*.bmp", rtl::errPathNotFound},
        {"C:\\glyphs\\ok.bmp\\*.bmp", rtl::errPathNotFound},
        {"Q:\\*.bmp", rtl::errPathNotFound},
        {"C:\\" + std::string(260, 'x') + "\\*.bmp", rtl::errPathNotFound},
    };
    for (const auto &c : cases) {
        // Starts at -1 so that a code never stored cannot pass for 0, which means success.
        int result = -1;
        Search(c.path, rtl::faAnyFile, &result);
        EXPECT_EQ(result, c.result) << c.path;
    }
}

// The grid's listing: what FindFirst reports with a nonzero attribute byte
// (links followed to plain files and folders, no pipes or dead links), taken
// from the entries' types instead of a look-up of each.
TEST_F(FindFile, NamesAreTheMatchesWithAnAttribute)
{
    // Three more links join the tree: to a folder, to a pipe and to a hidden file. The first is
    // listed as a folder, the second not at all, and the third is hidden, as its own name starts
    // with a dot.
    const std::string glyphs = DriveC() + "/glyphs";
    ::symlink("x.bmp", (glyphs + "/dirlink.bmp").c_str());
    ::symlink("p.bmp", (glyphs + "/pipelink.bmp").c_str());
    ::symlink(".hidden.bmp", (glyphs + "/.hiddenlink.bmp").c_str());
    rtl::ChDir("C:\\glyphs");
    using Names = std::vector<std::string>;
    const struct {
        const char *path;
        int mask;
        int result;
        Names names;
    } cases[] = {
        {"C:\\glyphs\\*.bmp", rtl::faAnyFile, 0,
            {".hidden.bmp", ".hiddenlink.bmp", "UPPER.BMP", "dirlink.bmp", "link.bmp", "ok.bmp", "ro.bmp", "x.bmp"}},
        {"C:\\glyphs\\*.bmp", 0, 0, {"UPPER.BMP", "link.bmp", "ok.bmp", "ro.bmp"}},
        {"C:\\glyphs\\*.*", rtl::faDirectory, 0,
            {"UPPER.BMP", "dirlink.bmp", "link.bmp", "noext", "note.txt", "ok.bmp", "ro.bmp", "sub", "x.bmp"}},
        {"C:\\glyphs\\*.bmp", rtl::faHidden, 0,
            {".hidden.bmp", ".hiddenlink.bmp", "UPPER.BMP", "link.bmp", "ok.bmp", "ro.bmp"}},
        {"C:\\glyphs\\*.bmp", rtl::faVolumeID, rtl::errNoMoreFiles, {}},
        {"u*.bmp", 0, 0, {"UPPER.BMP"}},
        {"C:\\glyphs\\p*.bmp", rtl::faAnyFile, rtl::errNoMoreFiles, {}}, // a pipe and a link to it only
        {"C:\\empty\\*.bmp", rtl::faAnyFile, rtl::errNoMoreFiles, {}},
        {"C:\\missing\\*.bmp", rtl::faAnyFile, rtl::errPathNotFound, {}},
        {"Q:\\*.bmp", 0, rtl::errPathNotFound, {}},
    };
    for (const auto &c : cases) {
        // A leftover entry proves that FindNames empties the list it is given, also when it
        // returns an error.
        Names names{"left over"};
        const int listed = rtl::FindNames(c.path, c.mask, names);
        // The order of FindNames is not part of the check, whereas the names from Search are
        // compared below as they come.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.path << " mask " << c.mask;
        // The code follows the filtered names. For "p*.bmp" FindFirst would find the pipe with
        // attribute 0, yet FindNames has nothing to list and returns errNoMoreFiles.
        EXPECT_EQ(listed, c.result) << c.path << " mask " << c.mask;
        // The same names as the search with its attribute bytes.
        Names searched;
        for (const auto &[name, attr] : Search(c.path, c.mask))
            if (attr != 0)
                searched.push_back(name);
        EXPECT_EQ(searched, c.names) << c.path << " mask " << c.mask;
    }
}

// A folder that exists but refuses reading counts as empty, so the code is errNoMoreFiles and not
// errPathNotFound.
TEST_F(FindFile, AFolderThatCannotBeReadHasNoMatches)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string locked = DriveC() + "/locked";
    ::mkdir(locked.c_str(), 0755);
    support::WriteText(locked + "/a.bmp", "x");
    ::chmod(locked.c_str(), 0);
    int result = -1;
    EXPECT_EQ(Search("C:\\locked\\*.bmp", rtl::faAnyFile, &result), Matches{});
    EXPECT_EQ(result, rtl::errNoMoreFiles);
    ::chmod(locked.c_str(), 0755);
}

TEST_F(FindFile, AFolderOf255CharactersCanBeSearched)
{
    // "C:\" and 252 letters make a folder path of 3 + 252 = 255 characters; the pattern comes on
    // top of that.
    const std::string name(252, 'f');
    ASSERT_EQ(::mkdir((DriveC() + "/" + name).c_str(), 0755), 0);
    support::WriteText(DriveC() + "/" + name + "/a.bmp", "x");
    EXPECT_EQ(Search("C:\\" + name + "\\*.bmp", rtl::faAnyFile), (Matches{{"a.bmp", rtl::faArchive}}));
}

// "*.*" accepts a name without a dot, and "read.*" accepts "read" but not "readme". "?" stands for
// exactly one character, and an empty pattern does not match "x".
TEST(MatchesPattern, WildcardsWithoutRegardToCase)
{
    // The row with two-byte UTF-8 letters shows that case is ignored beyond ASCII. Its literals
    // are split because the "be" of "ber" would otherwise be read as more hex digits of the
    // escape.
    const struct {
        const char *name;
        const char *pattern;
        bool matches;
    } cases[] = {
        {"PIC.BMP", "*.bmp", true},
        {"pic.bmpx", "*.bmp", false},
        {"readme", "*.*", true},
        {"readme", "read.*", false},
        {"read", "read.*", true},
        {"a.b.c", "*.c", true},
        {"a", "?", true},
        {"ab", "?", false},
        {"", "?", false},
        {"abc", "a*c", true},
        {"abc", "a*d", false},
        {"aXbXc", "a*b*c", true},
        {"\xc3\x9c" "ber.bmp", "\xc3\xbc" "ber.*", true},
        {"x", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rtl::MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

} // namespace
