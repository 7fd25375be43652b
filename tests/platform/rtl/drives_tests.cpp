/*
 * Checks the translation between drive-letter paths and host folders in both directions, along
 * with the current directory kept for each drive. The drive map and those directories are state
 * shared by the rtl calls: ChDir changes what ToHostPath, GetDir and CurrentHostDir answer next,
 * so the order of calls within a test matters. The fixture builds real folders below its root
 * because ChDir accepts only existing ones. Later tests replace the map, or reload it from the
 * environment and the settings file.
 */
#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace {

using support::EnvironmentGuard;

// Within this namespace plain `Drives` means the fixture, so the class under test has to be
// written rtl::Drives.
class Drives : public support::Sandbox {
protected:
    Drives()
    {
        // mkdir makes one level at a time, so glyphs has to come before glyphs/icons.
        for (const char *folder : {"/c/glyphs", "/c/glyphs/icons", "/d/work"})
            ::mkdir((Root() + folder).c_str(), 0755);
    }
};

TEST_F(Drives, SystemPathsToHostPaths)
{
    // The cases without a leading backslash, such as "C:", "ok.bmp" and "", resolve against this
    // directory. Surplus ".." parts stop at the drive's folder, so "C:\..\..\escape" becomes
    // /escape inside it.
    rtl::ChDir("C:\\glyphs");
    const struct {
        const char *system;
        std::string host;
    } cases[] = {
        {"C:\\glyphs\\\\ok.bmp", DriveC() + "/glyphs/ok.bmp"},
        {"c:/glyphs/ok.bmp", DriveC() + "/glyphs/ok.bmp"},
        {"C:\\", DriveC()},
        {"C:", DriveC() + "/glyphs"},
        {"ok.bmp", DriveC() + "/glyphs/ok.bmp"},
        {"\\ok.bmp", DriveC() + "/ok.bmp"},
        {"icons\\..\\.\\ok.bmp", DriveC() + "/glyphs/ok.bmp"},
        {"C:\\..\\..\\escape", DriveC() + "/escape"},
        {"D:work", DriveD() + "/work"},
        {"", DriveC() + "/glyphs"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rtl::ToHostPath(c.system), c.host) << c.system;
    EXPECT_THROW(rtl::ToHostPath("Q:\\ok.bmp"), rtl::EInOutError);
    // "C:\" and 253 letters make 256 characters, one over the limit.
    EXPECT_THROW(rtl::ToHostPath("C:\\" + std::string(253, 'x')), rtl::ETextTooLong);
}

TEST_F(Drives, APathHoldingANulNamesNoFolder)
{
    rtl::ChDir("C:\\glyphs");
    using namespace std::string_literals;
    // The s suffix keeps the full length, NUL included; a plain literal turned into a string would
    // end at the first NUL.
    for (const std::string &path : {"C:\\..\0"s, "C:\\glyphs\\..\0\\x"s, "..\0"s, "icons\0.bmp"s, "\0"s}) {
        // The sizes 6, 15, 3, 10 and 1 all differ, so the size tells which path failed without
        // printing a NUL.
        SCOPED_TRACE(path.size());
        EXPECT_THROW(rtl::ToHostPath(path), rtl::EInOutError);
        EXPECT_THROW(rtl::ChDir(path), rtl::EInOutError);
        EXPECT_EQ(rtl::CurrentHostDir(), DriveC() + "/glyphs") << "the directory stays";
        EXPECT_EQ(rtl::GetCurrentDir(), "C:\\glyphs");
    }
}

TEST_F(Drives, HostPathsToSystemPaths)
{
    // E lies inside C, so a host path below glyphs matches both drives.
    rtl::Drives::SetMap({{'C', DriveC()}, {'E', DriveC() + "/glyphs/"}, {'D', DriveD()}});
    const struct {
        std::string host;
        const char *system;
    } cases[] = {
        {DriveC() + "/ok.bmp", "C:\\ok.bmp"},
        {DriveC() + "/glyphs/icons/ok.bmp", "E:\\icons\\ok.bmp"}, // the longest folder wins
        {DriveC() + "/glyphs", "E:\\"},
        {DriveC() + "//x/../y.bmp", "C:\\y.bmp"},
        {DriveC() + "x", ""},
        {"/elsewhere/ok.bmp", ""},
    };
    // A folder matches only at a path boundary: the drive C folder's name with an "x" appended
    // begins with the same text but is a different folder, and gives the empty string.
    for (const auto &c : cases)
        EXPECT_EQ(rtl::ToSystemPath(c.host), c.system) << c.host;
}

TEST_F(Drives, EachDriveKeepsItsCurrentDirectory)
{
    // The steps build on each other: each row starts from the directories the row before left, so
    // rows can't be reordered or removed on their own.
    const struct {
        const char *path;
        bool fails;
        const char *current;
        const char *onC;
        const char *onD;
    } steps[] = {
        {"C:\\glyphs", false, "C:\\glyphs", "C:\\glyphs", "D:\\"},
        {"D:\\work", false, "D:\\work", "C:\\glyphs", "D:\\work"},
        {"C:", false, "C:\\glyphs", "C:\\glyphs", "D:\\work"},  // a bare drive keeps its directory
        {"", false, "C:\\glyphs", "C:\\glyphs", "D:\\work"},    // empty text changes nothing
        {"icons", false, "C:\\glyphs\\icons", "C:\\glyphs\\icons", "D:\\work"},
        {"..\\missing", true, "C:\\glyphs\\icons", "C:\\glyphs\\icons", "D:\\work"},
        {"D:\\missing", true, "D:\\work", "C:\\glyphs\\icons", "D:\\work"}, // the drive changed first
        {"Q:\\glyphs", true, "D:\\work", "C:\\glyphs\\icons", "D:\\work"},  // unmapped: nothing changes
        {"Q:", true, "D:\\work", "C:\\glyphs\\icons", "D:\\work"},
        {"c:/glyphs//", false, "C:\\glyphs", "C:\\glyphs", "D:\\work"},
        {"\\", false, "C:\\", "C:\\", "D:\\work"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.path);
        if (step.fails)
            EXPECT_THROW(rtl::ChDir(step.path), rtl::EInOutError);
        else
            EXPECT_NO_THROW(rtl::ChDir(step.path));
        EXPECT_EQ(rtl::GetCurrentDir(), step.current);
        // GetDir counts drives from 1 for A, so 3 is C and 4 is D.
        EXPECT_EQ(rtl::GetDir(3), step.onC);
        EXPECT_EQ(rtl::GetDir(4), step.onD);
    }
    EXPECT_EQ(rtl::GetDir(1), "A:\\") << "an unmapped drive reports its root";
}

TEST_F(Drives, CurrentHostDirFollowsTheCurrentDirectory)
{
    EXPECT_EQ(rtl::CurrentHostDir(), DriveC());
    rtl::ChDir("D:\\work");
    EXPECT_EQ(rtl::CurrentHostDir(), DriveD() + "/work");
    // Without a backslash after the colon the path is relative to C's own directory, still the
    // root here because the change to D left it alone.
    rtl::ChDir("C:glyphs");
    EXPECT_EQ(rtl::CurrentHostDir(), DriveC() + "/glyphs");
}

TEST_F(Drives, AFullPathOver255CharactersIsRefused)
{
    // Each name is short enough alone; together they name a path of 256.
    const std::string outer(200, 'o');
    // "C:\" is 3 characters, the outer name 200, the separator 1 and this name 51: 255 in all. One
    // more letter makes 256.
    const std::string inner(51, 'i');
    ASSERT_EQ(::mkdir((DriveC() + "/" + outer).c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((DriveC() + "/" + outer + "/" + inner).c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((DriveC() + "/" + outer + "/" + inner + "x").c_str(), 0755), 0);
    rtl::ChDir("C:\\" + outer);
    EXPECT_NO_THROW(rtl::ChDir(inner)) << "255 characters in all";
    rtl::ChDir("..");
    EXPECT_THROW(rtl::ChDir(inner + "x"), rtl::ETextTooLong);
    EXPECT_EQ(rtl::GetCurrentDir(), "C:\\" + outer) << "the directory stays";
    EXPECT_THROW(rtl::ToHostPath(inner + "x"), rtl::ETextTooLong);
    EXPECT_THROW(rtl::ToHostPath("C:" + inner + "x"), rtl::ETextTooLong);
    // The limit applies to the resolved path: the long name is cancelled by "..", which leaves
    // only the outer folder.
    EXPECT_EQ(rtl::ToHostPath(inner + "x\\.."), DriveC() + "/" + outer);
}

TEST_F(Drives, AFileIsNotAFolder)
{
    support::WriteText(DriveC() + "/file.bmp", "x");
    EXPECT_THROW(rtl::ChDir("C:\\file.bmp"), rtl::EInOutError);
    EXPECT_EQ(rtl::GetCurrentDir(), "C:\\");
}

TEST_F(Drives, DefaultMapAndTheDrivesSection)
{
    const EnvironmentGuard home("HOME", (Root() + "/home").c_str());
    rtl::Drives::Reset();
    EXPECT_EQ(rtl::Drives::Map(), (std::map<char, std::string>{{'C', Root() + "/home"}, {'Z', "/"}}));

    // Only the drives section counts. Letters may be in either case, spaces around "=" and a
    // trailing slash are dropped, and "z=" removes the default Z. The relative folder, the
    // two-letter name and the line without "=" are ignored, so the last line leaves D as it was.
    support::WriteText(WinDir() + "/PICTAVO.INI", "[Other]\nD=/ignored\n[drives]\nd = " + DriveD()
        + "/work/\nz=\nE=relative/folder\nXY=/too/long\nc=" + DriveC() + "\nD\n");
    rtl::Drives::Reset();
    EXPECT_EQ(rtl::Drives::Map(), (std::map<char, std::string>{{'C', DriveC()}, {'D', DriveD() + "/work"}}));
    EXPECT_EQ(rtl::GetCurrentDir(), "C:\\");
}

TEST_F(Drives, WithoutDriveCTheFirstDriveIsCurrent)
{
    // The lower-case letter is stored as D, as the next line shows.
    rtl::Drives::SetMap({{'d', DriveD()}});
    EXPECT_EQ(rtl::GetCurrentDir(), "D:\\");
    EXPECT_EQ(rtl::ToHostPath("work"), DriveD() + "/work");
}

TEST_F(Drives, WindowsDirectory)
{
    const std::string root = Root();
    const struct {
        const char *windir;
        const char *config;
        std::string expected;
    } cases[] = {
        {"/win/dows/", "/config", "/win/dows"},
        {"", "/config", "/config/pictavo"},
        {nullptr, "relative", root + "/.config/pictavo"},
        {nullptr, nullptr, root + "/.config/pictavo"},
    };
    // The last two cases fall back to .config in this folder, as a relative or unset configuration
    // folder is passed over. An empty windir counts as unset too.
    const EnvironmentGuard home("HOME", root.c_str());
    for (const auto &c : cases) {
        // A null value stands for an unset variable, which is why the message below tests it
        // before printing.
        const EnvironmentGuard windir("PICTAVO_WINDIR", c.windir);
        const EnvironmentGuard config("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(rtl::WindowsDirectory(), c.expected) << (c.windir ? c.windir : "(unset)");
    }
}

} // namespace
