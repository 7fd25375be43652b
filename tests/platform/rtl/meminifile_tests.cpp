#include "platform/rtl/errors.h"
#include "platform/rtl/inifile.h"
#include "platform/rtl/stringlist.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using support::ReadText;
using support::WriteText;

class MemIniFile : public support::Sandbox {
protected:
    std::string IniPath() const { return WinDir() + "/DELPHI.INI"; }
};

TEST_F(MemIniFile, ReadsComeFromOneSnapshotWithTheChangesMadeSoFar)
{
    // Covers a quoted value, a key with an empty value and a line without '='. The lookups below
    // vary the letter case because names are matched without regard to it.
    WriteText(IniPath(), "[Pictavo]\nZoom1=3\nDir='C:\\glyphs'\n[FavouriteList]\n0=C:\\a.bmp\n1=\nnovalue\n");
    rtl::TMemIniFile ini("DELPHI.INI");
    EXPECT_EQ(ini.ReadInteger("pictavo", "ZOOM1", 1), 3);
    WriteText(IniPath(), "[Pictavo]\nZoom1=4\n");
    EXPECT_EQ(ini.ReadInteger("Pictavo", "Zoom1", 1), 3) << "the file is read once";
    EXPECT_EQ(ini.ReadString("Pictavo", "Dir", ""), "C:\\glyphs");
    EXPECT_TRUE(ini.ReadBool("Pictavo", "Grid", true));
    ini.WriteInteger("Pictavo", "Zoom1", 2);
    EXPECT_EQ(ini.ReadInteger("Pictavo", "Zoom1", 1), 2);
    using Entries = std::vector<std::pair<std::string, std::optional<std::string>>>;
    // An empty string means '=' with nothing behind it, nullopt a line with no '=' at all.
    // ReadSection still counts that line as a key, hence three below.
    EXPECT_EQ(ini.SectionEntries("FavouriteList"),
        (Entries{{"0", "C:\\a.bmp"}, {"1", ""}, {"novalue", std::nullopt}}));
    rtl::TStringList keys;
    ini.ReadSection("FavouriteList", keys);
    EXPECT_EQ(keys.Count(), 3);
    EXPECT_EQ(ReadText(IniPath()), "[Pictavo]\nZoom1=4\n") << "nothing is written before UpdateFile";
}

TEST_F(MemIniFile, UpdateFileAppliesTheChangesToTheFileAsItIsNow)
{
    WriteText(IniPath(), "; host\n[Pictavo]\nZoom1=1\n");
    rtl::TMemIniFile ini("DELPHI.INI");
    EXPECT_EQ(ini.ReadInteger("Pictavo", "Zoom1", 0), 1);
    ini.WriteInteger("Pictavo", "Zoom1", 3);
    ini.WriteString("Pictavo", "Info", "Pictavo");
    ini.ReplaceSectionList("FavouriteList", {"C:\\a.bmp", "C:\\b.bmp"});
    // The host changes its file while the editor is open.
    WriteText(IniPath(), "; host\n[Pictavo]\nZoom1=1\n[Host]\nNew=yes\n");
    EXPECT_TRUE(ini.UpdateFile().empty());
    // Zoom1 changes in place, Info goes behind the last key of its section, and the new section is
    // appended after a blank line. [Host] survives because the changes are merged into the current
    // file, not the snapshot.
    EXPECT_EQ(ReadText(IniPath()),
        "; host\n[Pictavo]\nZoom1=3\nInfo=Pictavo\n[Host]\nNew=yes\n\n[FavouriteList]\n0=C:\\a.bmp\n1=C:\\b.bmp\n");
    // The snapshot taken at the start had no [Host], so UpdateFile must also refresh what later
    // reads see.
    EXPECT_EQ(ini.ReadString("Host", "New", ""), "yes");
}

TEST_F(MemIniFile, ReplacingASectionKeepsItsPlaceAndTheHostsLines)
{
    WriteText(IniPath(), "[FavouriteList]\r\n; my glyphs\r\n0=C:\\old0.bmp\r\n; between\r\n1=C:\\old1.bmp\r\n"
                         "; after the last key\r\n\r\n[Host]\r\nx=1\r\n[favouritelist]\r\n7=C:\\dup.bmp\r\n; dup note\r\n");
    rtl::TMemIniFile ini("DELPHI.INI");
    ini.ReplaceSectionList("FavouriteList", {"C:\\n0.bmp", "C:\\n1.bmp", "C:\\n2.bmp"});
    EXPECT_TRUE(ini.UpdateFile().empty());
    // The three new keys stand together where the first old key stood, and the comments keep their
    // order around them. The second header and its key 7 disappear, but its note stays and so ends
    // up below x=1.
    EXPECT_EQ(ReadText(IniPath()), "[FavouriteList]\r\n; my glyphs\r\n0=C:\\n0.bmp\r\n1=C:\\n1.bmp\r\n2=C:\\n2.bmp\r\n"
                                   "; between\r\n; after the last key\r\n\r\n[Host]\r\nx=1\r\n; dup note\r\n");

    WriteText(IniPath(), "[FavouriteList]\n; only a note\n\n[Host]\nx=1\n");
    rtl::TMemIniFile empty("DELPHI.INI");
    // With no old key to mark the place, the entry goes behind the comment and before the blank
    // line.
    empty.ReplaceSection("FavouriteList", {{"0", "C:\\a.bmp"}});
    empty.UpdateFile();
    EXPECT_EQ(ReadText(IniPath()), "[FavouriteList]\n; only a note\n0=C:\\a.bmp\n\n[Host]\nx=1\n");
}

// The only section of its name is replaced where it stands, at the file's
// start, in its middle or at its end (with or without a last line break).
TEST_F(MemIniFile, ReplacingTheOnlySectionOfItsNameAnywhereInTheFile)
{
    const struct {
        const char *before;
        std::vector<std::string> list;
        const char *after;
    } cases[] = {
        {"[F]\n0=old\n; note\n\n[B]\ny=2\n", {"a", "b"}, "[F]\n0=a\n1=b\n; note\n\n[B]\ny=2\n"},
        {"[A]\nx=1\n[f]\n; first\n5=old\n\n\n[B]\ny=2\n", {"a"}, "[A]\nx=1\n[f]\n; first\n0=a\n\n\n[B]\ny=2\n"},
        {"[A]\nx=1\n[F]\n; no keys\n\n[B]\ny=2\n", {"a"}, "[A]\nx=1\n[F]\n; no keys\n0=a\n\n[B]\ny=2\n"},
        {"[A]\nx=1\n[F]\n0=old", {"a", "b"}, "[A]\nx=1\n[F]\n0=a\n1=b\n"},
        {"[A]\nx=1\n[F]\n; kept", {"a"}, "[A]\nx=1\n[F]\n; kept\n0=a\n"},
        {"[A]\nx=1\n[F]\n0=old\n; kept\n[B]\ny=2\n", {}, "[A]\nx=1\n; kept\n[B]\ny=2\n"},
    };
    for (const auto &c : cases) {
        WriteText(IniPath(), c.before);
        rtl::TMemIniFile ini("DELPHI.INI");
        ini.ReplaceSectionList("F", c.list);
        ini.UpdateFile();
        EXPECT_EQ(ReadText(IniPath()), c.after) << c.before;
    }
}

TEST_F(MemIniFile, ErasingASectionKeepsTheHostsCommentAfterItsLastKey)
{
    WriteText(IniPath(), "[Pictavo]\nPage=1\n[FavouriteList]\n0=C:\\a.bmp\n; keep me\n[Host]\nx=1\n");
    rtl::TMemIniFile ini("DELPHI.INI");
    ini.EraseSection("FavouriteList");
    ini.DeleteKey("Pictavo", "PAGE");
    ini.UpdateFile();
    // Only the header and the keys go, so the comment now falls under [Pictavo].
    EXPECT_EQ(ReadText(IniPath()), "[Pictavo]\n; keep me\n[Host]\nx=1\n");
    // The old write-through object does the same.
    WriteText(IniPath(), "[FavouriteList]\n0=C:\\a.bmp\n; keep me\n");
    rtl::TIniFile("DELPHI.INI").EraseSection("FavouriteList");
    EXPECT_EQ(ReadText(IniPath()), "; keep me\n");
}

TEST_F(MemIniFile, AByteOrderMarkIsSkippedAndKept)
{
    // The mark sits directly before the first '['. Taken as text, it would hide the [Pictavo]
    // header and Zoom1 would read as the default 1.
    const std::string bom = "\xEF\xBB\xBF";
    WriteText(IniPath(), bom + "[Pictavo]\r\nZoom1=3\r\n");
    rtl::TMemIniFile ini("DELPHI.INI");
    EXPECT_EQ(ini.ReadInteger("Pictavo", "Zoom1", 1), 3);
    ini.WriteInteger("Pictavo", "Zoom1", 4);
    ini.UpdateFile();
    EXPECT_EQ(ReadText(IniPath()), bom + "[Pictavo]\r\nZoom1=4\r\n");
    rtl::TIniFile("DELPHI.INI").WriteInteger("Pictavo", "Zoom2", 2);
    EXPECT_EQ(ReadText(IniPath()), bom + "[Pictavo]\r\nZoom1=4\r\nZoom2=2\r\n");
}

TEST_F(MemIniFile, ALowerCaseFileInTheWindowsDirectoryIsUsed)
{
    WriteText(WinDir() + "/delphi.ini", "[Pictavo]\nZoom1=3\n");
    EXPECT_EQ(rtl::TIniFile("DELPHI.INI").ReadInteger("Pictavo", "Zoom1", 1), 3);
    rtl::TMemIniFile ini("DELPHI.INI");
    EXPECT_EQ(ini.HostPath(), WinDir() + "/delphi.ini");
    ini.WriteInteger("Pictavo", "Zoom1", 5);
    ini.UpdateFile();
    EXPECT_EQ(ReadText(WinDir() + "/delphi.ini"), "[Pictavo]\nZoom1=5\n");
    // This needs a file system that tells case apart; elsewhere stat would find delphi.ini under
    // the upper-case name as well.
    struct stat info {};
    EXPECT_NE(::stat(IniPath().c_str(), &info), 0) << "no second file";
}

TEST_F(MemIniFile, ValuesThatReadBackWholeAreStored)
{
    // The longest value has 3 + 252 = 255 characters, exactly the limit.
    const std::string values[] = {
        "C:\\a=b.bmp", "C:\\a;b.bmp", "[C:\\x.bmp]", "C:\\[1].bmp", ";C:\\x", "==", "C:\\" + std::string(252, 'v'),
        "C:\\ä\\ö.bmp", "",
    };
    rtl::TMemIniFile ini("DELPHI.INI");
    std::vector<std::string> list(std::begin(values), std::end(values));
    for (const std::string &value : values)
        EXPECT_EQ(rtl::ProfileEntryProblem("DELPHI.INI", "FavouriteList", "0", value), "") << value;
    ini.ReplaceSectionList("FavouriteList", list);
    EXPECT_TRUE(ini.UpdateFile().empty());
    // A second object reads from disk, and the default <missing> tells a stored empty value from a
    // key that was never written.
    const rtl::TIniFile reader("DELPHI.INI");
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(reader.ReadString("FavouriteList", std::to_string(i), "<missing>"), list[i]) << list[i];
}

TEST_F(MemIniFile, EntriesThatCannotBeStoredAreRefusedAndSkipped)
{
    // The reason is a piece of text the message must contain. The NUL case passes the length 10
    // because the literal would otherwise end at the NUL, and the long value has 3 + 253 = 256
    // characters, one over the limit.
    const struct {
        const char *name;
        std::string key;
        std::string value;
        const char *reason;
    } cases[] = {
        {"line feed", "0", "C:\\a\nb.bmp", "line break"},
        {"carriage return", "0", "C:\\a\rb.bmp", "line break"},
        {"NUL", "0", std::string("C:\\a\0b.bmp", 10), "NUL"},
        {"trailing space", "0", "C:\\a.bmp ", "blank"},
        {"leading tab", "0", "\tC:\\a.bmp", "blank"},
        {"quoted", "0", "\"C:\\a.bmp\"", "quotes"},
        {"over 255 characters", "0", "C:\\" + std::string(253, 'v'), "255"},
        {"key with '='", "a=b", "C:\\a.bmp", "a=b"},
        {"key read as a comment", ";k", "C:\\a.bmp", ";k"},
        {"key read as a header", "[k]", "C:\\a.bmp", "[k]"},
        {"empty key", " ", "C:\\a.bmp", "read back"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problem = rtl::ProfileEntryProblem("DELPHI.INI", "FavouriteList", c.key, c.value);
        EXPECT_NE(problem.find("DELPHI.INI"), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "the message is one line";
    }

    // A batch leaves them out, numbers the rest without gaps and goes on.
    WriteText(IniPath(), "[Pictavo]\nZoom1=1\n");
    rtl::TMemIniFile ini("DELPHI.INI");
    ini.ReplaceSectionList("FavouriteList", {"C:\\a.bmp", "C:\\bad\n.bmp", "C:\\c.bmp"});
    ini.ReplaceSection("Other", {{"a=b", "1"}, {"ok", "2"}});
    ini.WriteString("Pictavo", "Dir", "C:\\x\ny");
    ini.WriteInteger("Pictavo", "Zoom1", 2);
    const std::vector<rtl::SkippedEntry> skipped = ini.UpdateFile();
    // Skipped entries come in the order the changes were made. A wrong count stops the test here
    // because the lines below index into the vector.
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(skipped[0].value, "C:\\bad\n.bmp");
    EXPECT_EQ(skipped[0].section, "FavouriteList");
    EXPECT_NE(skipped[0].message.find("DELPHI.INI"), std::string::npos);
    EXPECT_EQ(skipped[1].key, "a=b");
    EXPECT_EQ(skipped[2].key, "Dir");
    EXPECT_EQ(ReadText(IniPath()),
        "[Pictavo]\nZoom1=2\n\n[FavouriteList]\n0=C:\\a.bmp\n1=C:\\c.bmp\n\n[Other]\nok=2\n");
}

TEST_F(MemIniFile, ABatchInASectionThatCannotBeStoredSkipsEachEntryAsOneWriteWould)
{
    WriteText(IniPath(), "[Pictavo]\nZoom1=1\n");
    rtl::TMemIniFile ini("DELPHI.INI");
    const std::vector<std::string> values{"C:\\a.bmp", "C:\\bad\n.bmp"};
    ini.ReplaceSectionList("Bad\nList", values);
    const std::vector<rtl::SkippedEntry> skipped = ini.UpdateFile();
    ASSERT_EQ(skipped.size(), 2u);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(skipped[i].value, values[i]);
        EXPECT_EQ(skipped[i].message, rtl::ProfileEntryProblem("DELPHI.INI", "Bad\nList", std::to_string(i), values[i]));
    }
    EXPECT_NE(skipped[0].message.find("Bad?List"), std::string::npos) << skipped[0].message;
    EXPECT_NE(skipped[1].message.find("line break"), std::string::npos) << skipped[1].message;
    EXPECT_EQ(ReadText(IniPath()), "[Pictavo]\nZoom1=1\n");
}

TEST_F(MemIniFile, AFailedUpdateKeepsTheFileAndTheChanges)
{
    const std::string before = "[Pictavo]\nZoom1=2\n";
    WriteText(IniPath(), before);
    ::chmod(IniPath().c_str(), 0444);
    rtl::TMemIniFile ini("DELPHI.INI");
    ini.WriteInteger("Pictavo", "Zoom1", 3);
    EXPECT_THROW(ini.UpdateFile(), rtl::EInOutError);
    EXPECT_EQ(ReadText(IniPath()), before);
    ::chmod(IniPath().c_str(), 0644);
    // The pending Zoom1=3 outlives the exception, so a second call stores it without another
    // WriteInteger.
    ini.UpdateFile();
    EXPECT_EQ(ReadText(IniPath()), "[Pictavo]\nZoom1=3\n");

    ASSERT_EQ(::mkdir((WinDir() + "/folder.ini").c_str(), 0755), 0);
    rtl::TMemIniFile folder("folder.ini");
    // A directory in place of the file reads like a missing one and gives the default; the update
    // is what throws.
    EXPECT_EQ(folder.ReadInteger("Pictavo", "Zoom1", 7), 7);
    folder.WriteInteger("Pictavo", "Zoom1", 3);
    EXPECT_THROW(folder.UpdateFile(), rtl::EInOutError);
}

TEST_F(MemIniFile, AMissingFileAndFolderAreCreated)
{
    const support::EnvironmentGuard windir("PICTAVO_WINDIR", (Root() + "/new/windows").c_str());
    rtl::TMemIniFile ini("DELPHI.INI");
    EXPECT_EQ(ini.ReadInteger("Pictavo", "Zoom1", 1), 1);
    ini.WriteString("Pictavo", "Info", "Pictavo");
    ini.UpdateFile();
    EXPECT_EQ(ReadText(Root() + "/new/windows/DELPHI.INI"), "[Pictavo]\nInfo=Pictavo\n");
}

} // namespace
