/*
 * Checks how TIniFile reads and edits a settings file that another program also owns. Most tests
 * write exact bytes into a sandboxed Windows directory, go through the class, and compare either
 * the values returned or the whole file afterwards, so a stray change to a line that was not
 * addressed shows up. Reads are expected to fall back to the caller's default when a key, a number
 * or the file itself cannot be used, whereas a write that cannot be done must throw EInOutError.
 * The later tests make writes fail on purpose and check that the old file survives.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/hostfile.h"
#include "platform/rtl/inifile.h"
#include "platform/rtl/stringlist.h"
#include "tests/platform/rtl/rename_fault.h"
#include "tests/support/sandbox.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using support::ReadText;
using support::WriteText;

// Gives each test the sandbox's directories, and the path that the bare name "DELPHI.INI" is
// expected to resolve to. Tests use that path to prepare and inspect the file without going
// through TIniFile.
class IniFile : public support::Sandbox {
protected:
    std::string IniPath() const { return WinDir() + "/DELPHI.INI"; }
    // Names in the Windows directory, temporary files included.
    std::vector<std::string> WinDirNames() const
    {
        // Directory order is not defined, so this list is only compared as a whole where a single
        // name is expected.
        std::vector<std::string> names;
        DIR *dir = ::opendir(WinDir().c_str());
        while (const dirent *entry = ::readdir(dir)) {
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        }
        ::closedir(dir);
        return names;
    }
};

// One oddity to a line: blanks, quotes, number forms, range limits, and lines whose '=' is absent
// or repeated. The table in the next test gives the expected reading of each.
const char *const kOddValues = "[Pictavo]\n"
                              "Spaces =   padded value   \n"
                              "Quoted=\"quoted\"\n"
                              "Single='single'\n"
                              "Half=\"half\n"
                              "Hex=0x1F\n"
                              "HexUpper=0X7fffFFFF\n"
                              "Dollar=$1F\n"
                              "Mixed=12abc\n"
                              "Empty=\n"
                              "Negative=-7\n"
                              "Plus=+5\n"
                              "Padded=\" 42\"\n"
                              "TooBig=2147483648\n"
                              "Smallest=-2147483648\n"
                              "Exponent=1e3\n"
                              "BareHex=0x\n"
                              "Left Pos=12\n"
                              "NoEquals\n"
                              "Word=true\n"
                              "Equals=a=b\n";

TEST_F(IniFile, ReadsOddValues)
{
    WriteText(IniPath(), kOddValues);
    const rtl::TIniFile ini("DELPHI.INI");
    // The integer column is 99, the default passed in, wherever the text is not a number as a
    // whole: "12abc" does not give 12. 2147483648 is one past the largest 32-bit value and gives
    // 99, while -2147483648 just fits. Only a matching pair of quotes is dropped, so Half keeps
    // its quote, and Padded keeps the blank inside its quotes as text yet still reads as 42. A
    // line without '=' counts as a missing key and gives the default text.
    const struct {
        const char *key;
        std::string text;
        int32_t integer;
    } cases[] = {
        {"Spaces", "padded value", 99},
        {"Quoted", "quoted", 99},
        {"Single", "single", 99},
        {"Half", "\"half", 99},
        {"Hex", "0x1F", 31},
        {"HexUpper", "0X7fffFFFF", 2147483647},
        {"Dollar", "$1F", 31},
        {"Mixed", "12abc", 99},
        {"Empty", "", 99},
        {"Negative", "-7", -7},
        {"Plus", "+5", 5},
        {"Padded", " 42", 42},
        {"TooBig", "2147483648", 99},
        {"Smallest", "-2147483648", INT32_MIN},
        {"Exponent", "1e3", 99},
        {"BareHex", "0x", 99},
        {"Left Pos", "12", 12},
        {"NoEquals", "default", 99},
        {"Missing", "default", 99},
        {"Word", "true", 99},
        {"Equals", "a=b", 99},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ini.ReadString("Pictavo", c.key, "default"), c.text) << c.key;
        EXPECT_EQ(ini.ReadInteger("Pictavo", c.key, 99), c.integer) << c.key;
    }
}

TEST_F(IniFile, BooleansAreIntegers)
{
    WriteText(IniPath(), "[P]\nTwo=2\nZero=0\nWord=true\nEmpty=\n");
    const rtl::TIniFile ini("DELPHI.INI");
    // Word is asked for twice with opposite defaults, which shows that the answer is the default
    // and not a reading of "true". Two shows that any nonzero number, not just 1, can mean true.
    const struct {
        const char *key;
        bool defaultValue;
        bool value;
    } cases[] = {
        {"Two", false, true},   {"Zero", true, false},  {"Word", false, false},
        {"Word", true, true},   {"Empty", true, true},  {"Missing", true, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.ReadBool("P", c.key, c.defaultValue), c.value) << c.key << " default " << c.defaultValue;
}

TEST_F(IniFile, DefaultsAndLongValues)
{
    WriteText(IniPath(), "[P]\nLong=" + std::string(300, 'v') + "\n");
    const rtl::TIniFile ini("DELPHI.INI");
    // A value is cut to 255 characters, here from 300.
    EXPECT_EQ(ini.ReadString("P", "Long", ""), std::string(255, 'v'));
    // The default is treated much like a value from the file: trailing blanks and enclosing quotes
    // go, but leading blanks stay.
    EXPECT_EQ(ini.ReadString("P", "Missing", "  lead and trail  "), "  lead and trail");
    EXPECT_EQ(ini.ReadString("P", "Missing", "'quoted'"), "quoted");
    EXPECT_EQ(ini.ReadString("Nowhere", "Long", "d"), "d");
    // A file that does not exist reads as an empty one; neither the constructor nor the read
    // throws.
    EXPECT_EQ(rtl::TIniFile("NOFILE.INI").ReadInteger("P", "Long", 7), 7);
}

TEST_F(IniFile, NamesMatchWithoutRegardToCaseAndKeepTheirSpelling)
{
    WriteText(IniPath(), "[pictavo]\nleft pos=1\n");
    rtl::TIniFile ini("DELPHI.INI");
    // Blanks around the requested name are ignored as well as its case.
    EXPECT_EQ(ini.ReadInteger("PICTAVO", " LEFT POS ", 0), 1);
    ini.WriteInteger("Pictavo", "Left Pos", 5);
    ini.WriteString("PICTAVO", "Top Pos", "7");
    // An existing section or key keeps the spelling in the file, and only a new key takes the
    // caller's. "Left Pos" therefore changes the line "left pos", while "Top Pos" appears as
    // written.
    EXPECT_EQ(ReadText(IniPath()), "[pictavo]\nleft pos=5\nTop Pos=7\n");
}

// Beyond ASCII a name matches as its case fold does: the Kelvin sign folds
// to an ASCII "k", an umlaut only to its own small letter.
TEST_F(IniFile, NamesBeyondAsciiMatchByTheirFold)
{
    // The literals are split before "e" because a hex escape takes in every hex digit that
    // follows: \x9F directly followed by e would be read as one longer escape.
    WriteText(IniPath(), "[Gr\xC3\xB6\xC3\x9F" "e]\n\xC3\x84rger=1\nK=2\n[\xE2\x84\xAA" "elvin]\nx=3\n");
    const rtl::TIniFile ini("DELPHI.INI");
    // The last two rows must not match: an umlaut never stands for its plain letter, so "Arger"
    // does not find the key and "Grosse" does not find the section.
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"gr\xC3\xB6\xC3\x9F" "e", "\xC3\xA4rger", "1"},
        {"GR\xC3\x96\xC3\x9F" "E", "\xC3\x84RGER", "1"},
        {"Gr\xC3\xB6\xC3\x9F" "e", "\xE2\x84\xAA", "2"}, // the Kelvin sign for K
        {"KELVIN", "X", "3"},
        {"Gr\xC3\xB6\xC3\x9F" "e", "Arger", "none"},
        {"Grosse", "K", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "none"), c.value) << c.section << " " << c.key;
}

TEST_F(IniFile, WritesChangeOnlyTheirOwnLines)
{
    const std::string before = "; owned by the host\r\n"
                               "[Editor]\r\n"
                               "Font = Courier ; not a comment\r\n"
                               "\r\n"
                               "[Pictavo]\r\n"
                               "Zoom1 = 3   \r\n"
                               "; the user's note\r\n"
                               "Dir=C:\\old\r\n"
                               "\r\n"
                               "[Compiler]\r\n"
                               "Switches=R+,Q+\r\n";
    WriteText(IniPath(), before);
    rtl::TIniFile ini("DELPHI.INI");
    ini.WriteInteger("Pictavo", "Zoom1", 4);
    ini.WriteString("Pictavo", "Dir", "C:\\glyphs");
    ini.WriteBool("Pictavo", "Grid", true);
    ini.WriteInteger("DockBar1", "Mode", 1);
    // Zoom1 keeps the blanks around its '=' but loses those after the old value. Grid goes after
    // the section's last line with text, ahead of the blank line, and the new section goes to the
    // end behind a blank line of its own. Added lines end in \r\n like the rest of the file.
    EXPECT_EQ(ReadText(IniPath()), "; owned by the host\r\n"
                                   "[Editor]\r\n"
                                   "Font = Courier ; not a comment\r\n"
                                   "\r\n"
                                   "[Pictavo]\r\n"
                                   "Zoom1 = 4\r\n"
                                   "; the user's note\r\n"
                                   "Dir=C:\\glyphs\r\n"
                                   "Grid=1\r\n"
                                   "\r\n"
                                   "[Compiler]\r\n"
                                   "Switches=R+,Q+\r\n"
                                   "\r\n"
                                   "[DockBar1]\r\n"
                                   "Mode=1\r\n");
    EXPECT_EQ(ini.ReadString("Editor", "Font", ""), "Courier ; not a comment");
}

TEST_F(IniFile, NewLinesAfterALastLineWithoutBreak)
{
    // Without a break after "x=1", the new key would run on into that line; the writer has to end
    // the line first. The leading blanks of the value are not stored.
    WriteText(IniPath(), "[A]\nx=1");
    rtl::TIniFile ini("DELPHI.INI");
    ini.WriteString("A", "y", "  2");
    EXPECT_EQ(ReadText(IniPath()), "[A]\nx=1\ny=2\n");
}

TEST_F(IniFile, EraseSectionThenRewrite)
{
    // The section occurs twice, in different spellings. Erasing must remove both, or the old entry
    // 9 would come back as soon as the section was read again.
    WriteText(IniPath(), "[Pictavo]\nPage=1\n\n[FavouriteList]\n0=C:\\a.bmp\n; mine\n1=C:\\b.bmp\n2=C:\\c.bmp\n\n"
                         "[Host]\nx=1\n[favouritelist]\n9=C:\\old.bmp\n");
    rtl::TIniFile ini("DELPHI.INI");
    ini.EraseSection("FavouriteList");
    // The host's comment and blank lines stay.
    EXPECT_EQ(ReadText(IniPath()), "[Pictavo]\nPage=1\n\n; mine\n\n[Host]\nx=1\n");
    ini.WriteString("FavouriteList", "0", "C:\\b.bmp");
    // The header went with the section, so the write starts a new one at the end of the file and
    // does not go back to where the comment was left.
    EXPECT_EQ(ReadText(IniPath()), "[Pictavo]\nPage=1\n\n; mine\n\n[Host]\nx=1\n\n[FavouriteList]\n0=C:\\b.bmp\n");
    rtl::TStringList keys;
    // ReadSection replaces what the list held, so this entry must be gone; ReadSectionValues,
    // tested next, keeps entries already there.
    keys.Add("stale");
    ini.ReadSection("FavouriteList", keys);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()), std::vector<std::string>{"0"});
}

TEST_F(IniFile, ReadSectionValuesAddsToTheList)
{
    WriteText(IniPath(), "[FavouriteList]\n0=C:\\a.bmp\n1=\n2='C:\\c.bmp'\nnovalue\n; note\n0=duplicate\n");
    const rtl::TIniFile ini("DELPHI.INI");
    rtl::TStringList values;
    values.Add("kept=yes");
    // A key with an empty value, "1=", removes the entry of that name from the list, and so does a
    // line without '='. The latter matches "NoValue" regardless of case. Of the two lines for key
    // 0 the first one counts.
    values.Add("1=removed");
    values.Add("NoValue=removed too");
    ini.ReadSectionValues("FavouriteList", values);
    EXPECT_EQ(std::vector<std::string>(values.begin(), values.end()),
        (std::vector<std::string>{"kept=yes", "0=C:\\a.bmp", "2=C:\\c.bmp"}));
    rtl::TStringList keys;
    ini.ReadSection("favouritelist", keys);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()),
        (std::vector<std::string>{"0", "1", "2", "novalue"})) << "lines without '=' are keys, comments are not";

    // A sorted list is refused with an exception.
    rtl::TStringList sorted;
    sorted.SetSorted(true);
    EXPECT_THROW(ini.ReadSectionValues("FavouriteList", sorted), rtl::EStringListError);
}

TEST_F(IniFile, BareNameCreatesTheWindowsDirectory)
{
    // Points the Windows directory at a path whose folders have not been made. The guard has to
    // exist before the TIniFile, whose path is worked out from the variable.
    const support::EnvironmentGuard windir("PICTAVO_WINDIR", (Root() + "/new/windows").c_str());
    rtl::TIniFile ini("DELPHI.INI");
    EXPECT_EQ(ini.HostPath(), Root() + "/new/windows/DELPHI.INI");
    ini.WriteString("Pictavo", "Info", "Pictavo");
    EXPECT_EQ(ReadText(Root() + "/new/windows/DELPHI.INI"), "[Pictavo]\nInfo=Pictavo\n");
}

TEST_F(IniFile, PathsWithAFolderAreSystemPaths)
{
    ::mkdir((DriveC() + "/ini").c_str(), 0755);
    // The doubled separator after the folder collapses to one in the host path.
    rtl::TIniFile ini("C:\\ini\\\\own.ini");
    EXPECT_EQ(ini.HostPath(), DriveC() + "/ini/own.ini");
    ini.WriteInteger("S", "k", 1);
    EXPECT_EQ(ReadText(DriveC() + "/ini/own.ini"), "[S]\nk=1\n");
    // Unlike the Windows directory, a missing folder in an explicit path is not created.
    // Constructing the object still works and only the write throws, whereas the unknown drive
    // below already fails in the constructor.
    rtl::TIniFile missingFolder("C:\\nowhere\\own.ini");
    EXPECT_THROW(missingFolder.WriteInteger("S", "k", 1), rtl::EInOutError);
    EXPECT_THROW(rtl::TIniFile("Q:\\x.ini"), rtl::EInOutError);
}

TEST_F(IniFile, FailedWritesLeaveTheFileAsItWas)
{
    const std::string before = "[Pictavo]\nZoom1=2\n";
    // Written as they stand, these would change the structure of the file. "A\n[B" would spread a
    // header over two lines, and key "a=b" with value 1 would read back as key "a" with value
    // "b=1". The key " " is empty once its blanks are trimmed.
    const struct {
        const char *name;
        std::function<void(rtl::TIniFile &)> write;
    } cases[] = {
        {"value with a line break", [](rtl::TIniFile &ini) { ini.WriteString("Pictavo", "Dir", "a\nb"); }},
        {"empty key", [](rtl::TIniFile &ini) { ini.WriteString("Pictavo", " ", "1"); }},
        {"key that reads as a comment", [](rtl::TIniFile &ini) { ini.WriteString("Pictavo", ";x", "1"); }},
        {"key with '='", [](rtl::TIniFile &ini) { ini.WriteString("Pictavo", "a=b", "1"); }},
        {"section with a line break", [](rtl::TIniFile &ini) { ini.WriteString("A\n[B", "k", "1"); }},
    };
    for (const auto &c : cases) {
        WriteText(IniPath(), before);
        rtl::TIniFile ini("DELPHI.INI");
        EXPECT_THROW(c.write(ini), rtl::EInOutError) << c.name;
        EXPECT_EQ(ReadText(IniPath()), before) << c.name;
    }
}

TEST_F(IniFile, ReadOnlyFileIsAFailure)
{
    const std::string before = "[Pictavo]\nZoom1=2\n";
    WriteText(IniPath(), before);
    ::chmod(IniPath().c_str(), 0444);
    rtl::TIniFile ini("DELPHI.INI");
    EXPECT_EQ(ini.ReadInteger("Pictavo", "Zoom1", 0), 2);
    // Replacing by rename needs write permission on the folder only, so the file's own 0444 would
    // not stop it; the refusal has to come from a check of the file.
    EXPECT_THROW(ini.WriteInteger("Pictavo", "Zoom1", 3), rtl::EInOutError);
    EXPECT_THROW(ini.EraseSection("Pictavo"), rtl::EInOutError);
    EXPECT_EQ(ReadText(IniPath()), before);
}

TEST_F(IniFile, FailureBeforeTheRenameKeepsTheOldFile)
{
    const std::string before = "[Pictavo]\nZoom1=2\n";
    WriteText(IniPath(), before);
    std::string tempSeen;
    {
        // Called with the temporary file's path when the rename is due; returning true makes the
        // rename fail. The text is copied here because the temporary file is gone by the time the
        // write has thrown.
        const testfaults::RenameFault fault([&](const std::string &tempPath) {
            tempSeen = ReadText(tempPath);
            return true;
        });
        rtl::TIniFile ini("DELPHI.INI");
        EXPECT_THROW(ini.WriteInteger("Pictavo", "Zoom1", 3), rtl::EInOutError);
    }
    EXPECT_EQ(tempSeen, "[Pictavo]\nZoom1=3\n") << "the new file was complete before the rename";
    EXPECT_EQ(ReadText(IniPath()), before);
    EXPECT_EQ(WinDirNames(), std::vector<std::string>{"DELPHI.INI"}) << "no temporary file left";
}

TEST_F(IniFile, WriteThroughASymbolicLinkKeepsLinkAndMode)
{
    // The target lies in another folder than the link. A rename onto the link's own path would put
    // a plain file in its place and leave the target with the old text.
    const std::string target = DriveD() + "/real.ini";
    WriteText(target, "[A]\nx=1\n");
    ::chmod(target.c_str(), 0640);
    ASSERT_EQ(::symlink(target.c_str(), IniPath().c_str()), 0);
    rtl::TIniFile ini("DELPHI.INI");
    ini.WriteInteger("A", "x", 2);
    struct stat link {};
    // lstat looks at the link itself; stat would follow it and report the target.
    ASSERT_EQ(::lstat(IniPath().c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(ReadText(target), "[A]\nx=2\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(IniFile, UnreadableFileReadsAsDefaultsAndIsNotReplaced)
{
    // Both exist but hold no text to read. Opening a pipe for reading normally waits for a writer,
    // and none comes here, so a reader that did so would hang the test.
    const struct {
        const char *name;
        std::function<int(const char *)> make;
    } cases[] = {
        {"folder", [](const char *path) { return ::mkdir(path, 0755); }},
        {"named pipe", [](const char *path) { return ::mkfifo(path, 0644); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WinDir() + "/" + c.name + ".ini";
        ASSERT_EQ(c.make(path.c_str()), 0);
        rtl::TIniFile ini(std::string(c.name) + ".ini");
        EXPECT_EQ(ini.ReadInteger("Pictavo", "Zoom1", 1), 1);
        // Defaults on reading must not lead the writer to take the file for an empty one and put a
        // new file in its place.
        EXPECT_THROW(ini.WriteInteger("Pictavo", "Zoom1", 3), rtl::EInOutError);
    }
}

} // namespace
