// DELPHI.INI stays the host's file: the editor reads it once and writes it
// once per call, in one transaction, so a close that is killed, two closes
// at once, a byte-order mark, a lower-case name or a read-only file never
// cost the host a line; and no favourite stops the others being saved.
#include "editor/editorcall.h"
#include "editor/editorsettings.h"
#include "editor/favouritelistpage.h"
#include "editor/glyphlistpage.h"
#include "editor/wbpictavo.h"
#include "pictavo/gdi.h"
#include "pictavo/pictavo.h"
#include "platform/rtl/hostfile.h"
#include "platform/rtl/inidocument.h"
#include "platform/rtl/inifile.h"
#include "tests/editor/editor_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using support::ReadText;
using support::WriteText;

// The helpers go from an action in the form to the entries the file then holds, so a test can
// compare both with one expected list. The using declaration is needed because the WriteGlyph
// declared below would otherwise hide the fixture's own overloads of that name.
class SettingsFileTest : public EditorFixture {
protected:
    using EditorFixture::WriteGlyph;
    std::string Ini() const { return WinDir() + "/DELPHI.INI"; }

    // A glyph file below drive C: ("glyphs/a.bmp").
    void WriteGlyph(const std::string &relative, const QImage &image)
    {
        // The relative path uses forward slashes, as it is a path on the real file system; the
        // editor's form of the same file is "C:\glyphs\a.bmp". Missing folders are made first,
        // because saving an image creates none. A failed save ends only this helper, not the test
        // that called it.
        const QString path = QString::fromStdString(DriveC() + "/" + relative);
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(image.save(path, "BMP")) << relative;
    }
    // Selects the glyph list's entry of that path and adds it as a favourite.
    static void AddFromGlyphList(TwbPictavo &form, const std::string &path)
    {
        const rtl::TStringList *files = form.GlyphList->Grid1->FileList();
        ASSERT_NE(files, nullptr);
        // The path must match the listed one byte for byte. Its index in the list then serves as
        // the grid row, so the third file is selected by row 2.
        const auto found = std::find(files->begin(), files->end(), path);
        ASSERT_NE(found, files->end()) << path << " is not listed";
        form.GlyphList->Grid1->SetRow(static_cast<int>(found - files->begin()));
        form.GlyphList->btnCopyToFavouriteList->click();
    }

    static std::vector<std::string> Favourites(TwbPictavo &form)
    {
        const rtl::TStringList &items = form.FavouriteList->ListBox1->Items();
        return {items.begin(), items.end()};
    }

    // The favourite section's entries as the file holds them.
    static std::vector<rtl::IniDocument::Entry> StoredFavourites(const std::string &bytes)
    {
        // Taking the bytes lets a test check the host's lines and the favourites of one and the
        // same reading, even while another process is replacing the file. The overload without
        // arguments reads the file anew at each call.
        return rtl::IniDocument(bytes).Entries("FavouriteList");
    }
    std::vector<rtl::IniDocument::Entry> StoredFavourites() const { return StoredFavourites(ReadText(Ini())); }

    static std::vector<rtl::IniDocument::Entry> Numbered(const std::vector<std::string> &values)
    {
        std::vector<rtl::IniDocument::Entry> entries;
        // The key is made from the size before the entry is added, so keys count up from 0 without
        // gaps: {"x", "y"} gives 0=x and 1=y.
        for (const std::string &value : values)
            entries.emplace_back(std::to_string(entries.size()), value);
        return entries;
    }

};

// Each section takes 23 lines: its header, a note, 20 options and a blank line. The option values
// run on through the whole text, so section 2 has "Option3=value 43 of the host", and a lost or
// swapped line shows up in a comparison.
std::string HostText(int sections)
{
    std::string host;
    for (int s = 0; s < sections; ++s) {
        host += "[Host Section " + std::to_string(s) + "]\n; the host's own note " + std::to_string(s) + "\n";
        for (int k = 0; k < 20; ++k)
            host += "Option" + std::to_string(k) + "=value " + std::to_string(s * 20 + k) + " of the host\n";
        host += "\n";
    }
    return host;
}

// The running number keeps every path distinct even though the folders repeat after seven: index 9
// gives C:\glyphs\set2\glyph9.bmp. TurnOf relies on this when it looks up where a list starts. No
// files are created for these paths.
std::vector<std::string> GlyphPaths(int count)
{
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back("C:\\glyphs\\set" + std::to_string(i % 7) + "\\glyph" + std::to_string(i) + ".bmp");
    return paths;
}

// The editor's sections with every key it writes, the favourites last and a
// line of the host's after them.
std::string EditorText(const std::vector<std::string> &favourites)
{
    // This section has 16 keys, the number the process tests expect to find again after their
    // saves. A key added here or written newly by the editor changes that count.
    std::string text = "[Pictavo]\nInfo=Pictavo\nGrid1ColCount=2\nGrid2ColCount=8\nGrid1DefaultHeight=24\n"
                       "Grid2DefaultHeight=24\nDir=C:\\\nZoom1=1\nZoom2=1\nZoom3=1\nGrid=1\nLeft Pos=1\nTop Pos=1\n"
                       "Split Pos1=200\nSplit Pos2=200\nPage=0\nDllLoadMode=0\n";
    for (int d = 1; d <= 5; ++d)
        text += "\n[DockBar" + std::to_string(d) + "]\nMode=1\n";
    text += "\n[FavouriteList]\n";
    for (std::size_t i = 0; i < favourites.size(); ++i)
        text += std::to_string(i) + "=" + favourites[i] + "\n";
    return text + "; kept by the host after the list\n";
}

// Blank lines are kept, but a line break at the very end adds no empty line: "x\n\ny\n" gives "x",
// "" and "y". Comparing such lists therefore does not tell whether the last line was terminated.
std::vector<std::string> Lines(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every line but the key lines of the editor's own sections: what the host
// owns, which no save may change.
std::vector<std::string> HostLines(const std::string &bytes)
{
    std::vector<std::string> kept;
    // Holds from one section header to the next. Lines before the first header count as the
    // host's.
    bool editorSection = false;
    for (const std::string &line : Lines(bytes)) {
        if (!line.empty() && line[0] == '[') {
            std::string name = line;
            // Section names are compared in lower case, so "[PICTAVO]" is recognised too. The
            // lambda takes an unsigned char because tolower is undefined for negative values other
            // than EOF.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            editorSection = name == "[pictavo]" || name == "[favouritelist]" || name.rfind("[dockbar", 0) == 0;
        } else if (editorSection && !line.empty() && line[0] != ';' && line.find('=') != std::string::npos) {
            // Only key lines are dropped. Headers, notes and blank lines inside the editor's
            // sections are kept, so a save that removes the note after the favourites or doubles a
            // section header is noticed.
            continue;
        }
        kept.push_back(line);
    }
    return kept;
}

// The search resumes one byte after each hit, so overlapping hits would count too: "aa" occurs
// twice in "aaa".
int CountOf(const std::string &bytes, const std::string &text)
{
    int count = 0;
    for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
        ++count;
    return count;
}

// Counts the writes that finish on the ini file while it lives, as the
// kernel reports them: a new file renamed into its place, or the file itself
// closed after writing.
class ReplaceCounter {
public:
    // The path needs a folder part, as it is split at the last slash. The non-blocking flag lets
    // count() stop when no events are waiting instead of hanging.
    explicit ReplaceCounter(const std::string &iniPath)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(iniPath.substr(iniPath.find_last_of('/') + 1))
    {
        const std::string folder = iniPath.substr(0, iniPath.find_last_of('/'));
        // The folder is watched, not the file: a watch follows the inode, so one set on the file
        // would stay with the old inode once a new file is renamed over it.
        EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    }
    ~ReplaceCounter() { ::close(fd_); }
    // Takes in all events waiting now and returns the total since construction, so a later call
    // includes what an earlier one counted.
    int count()
    {
        // The buffer is read through inotify_event pointers and so needs that type's alignment. A
        // read delivers whole events only, so none is split between two rounds.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0)
                return count_;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // Events for other files in the folder, such as a temporary file being closed,
                // carry another name and are not counted. The kernel pads the name with NULs, and
                // the comparison stops at the first.
                if (event->len > 0 && name_ == event->name)
                    ++count_;
                // Events vary in length: len is the size of the padded name that follows the fixed
                // part, and the next event starts behind both.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
    std::string name_;
    int count_ = 0;
};

TEST_F(SettingsFileTest, ACallReadsTheFileWithoutWritingItAndItsCloseWritesItOnce)
{
    const std::vector<std::string> favourites = GlyphPaths(200);
    WriteText(Ini(), HostText(50) + EditorText(favourites));
    // Created after the file is set up, so that the test's own write is not counted.
    ReplaceCounter replaces(Ini());
    RunEditor(0, [&](TwbPictavo &form) {
        EXPECT_EQ(replaces.count(), 0) << "opening writes nothing";
        EXPECT_EQ(Favourites(form), favourites);
        // Raises Zoom1 from 1 to 2, which gives the close a change to save and the last check a
        // value that differs from the stored one.
        form.GlyphList->btnZoomP1->click();
        form.GlyphList->btnCancel1->click();
    });
    EXPECT_EQ(replaces.count(), 1);
    EXPECT_EQ(StoredFavourites(), Numbered(favourites));
    EXPECT_EQ(rtl::TIniFile("DELPHI.INI").ReadString("Pictavo", "Zoom1", ""), "2");
}

TEST_F(SettingsFileTest, OfTwoCallsOpenAtOnceTheLaterCloseIsKeptWholeWithTheHostsChanges)
{
    // Both read the file before either closes, as two hosts would.
    WriteText(Ini(), "[Host]\nKey=old\n\n" + EditorText(GlyphPaths(5)));
    const auto ignore = [](const std::exception &) {};
    // Both snapshots hold Zoom1=1, Zoom2=1 and the same five favourites. Each is then changed in a
    // different zoom, so the file shows afterwards whose values were kept.
    EditorSettings first = ReadEditorSettings(kEditorIniFileName, {}, ignore);
    EditorSettings second = ReadEditorSettings(kEditorIniFileName, {}, ignore);
    first.Favourites = {"C:\\first\\a.bmp", "C:\\first\\b.bmp"};
    first.Zoom1 = 3;
    second.Favourites = GlyphPaths(200);
    second.Zoom2 = 4;

    EXPECT_TRUE(WriteEditorSettings(kEditorIniFileName, second).empty());
    // Comes between the two saves and after both reads. It survives only if the second save starts
    // from the file as it is then, not from what was read at opening.
    rtl::TIniFile("DELPHI.INI").WriteString("Host", "Key", "changed by the host");
    EXPECT_TRUE(WriteEditorSettings(kEditorIniFileName, first).empty());

    // The list shrinks from 200 entries to 2 here, so the keys 2 to 199 must be removed, not
    // merely 0 and 1 overwritten.
    EXPECT_EQ(StoredFavourites(), Numbered(first.Favourites)) << "no entry of the earlier close is left";
    const rtl::TIniFile ini("DELPHI.INI");
    EXPECT_EQ(ini.ReadString("Pictavo", "Zoom1", ""), "3");
    EXPECT_EQ(ini.ReadString("Pictavo", "Zoom2", ""), "1") << "the later close writes every key";
    EXPECT_EQ(ini.ReadString("Host", "Key", ""), "changed by the host");
}

// settings_child: other editor processes working on the same Windows
// directory, with the drive map of this sandbox.
class EditorProcessTest : public SettingsFileTest {
protected:
    // Runs before the test body, so the drive map is in place before any child is started.
    EditorProcessTest() { WriteText(WinDir() + "/PICTAVO.INI", "[Drives]\nC=" + DriveC() + "\n"); }

    static void Start(QProcess &process, const std::string &label, int calls)
    {
        process.setProgram(SETTINGS_CHILD);
        process.setArguments({QString::fromStdString(label), QString::number(calls)});
        // The child's error output goes straight to the test's own, while its standard output
        // stays readable here, where Closes counts the reports.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    static void Finish(QProcess &process)
    {
        // waitForFinished returns false for a process that has already ended, so it is called only
        // while the child is running.
        if (process.state() != QProcess::NotRunning) {
            ASSERT_TRUE(process.waitForFinished(30000));
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
    static int Closes(const QByteArray &output) { return static_cast<int>(output.count("closed")); }

    std::vector<std::string> LeftTemporaryFiles() const
    {
        std::vector<std::string> left;
        // The temporary names begin with a dot, and QDir leaves such files out unless Hidden is
        // given.
        for (const QString &name : QDir(QString::fromStdString(WinDir())).entryList(QDir::Files | QDir::Hidden)) {
            if (name.startsWith(".pictavo-"))
                left.push_back(name.toStdString());
        }
        return left;
    }
};

// The favourites hold `list` turned by some number of places; which one.
int TurnOf(const std::vector<rtl::IniDocument::Entry> &entries, const std::vector<std::string> &list)
{
    // Returns the number of places, or -1 for anything but one whole list. With the list x, y, z,
    // the entries 0=z, 1=x, 2=y give 2. The list must be non-empty and its values distinct, since
    // the first entry alone decides the start.
    if (entries.size() != list.size())
        return -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Keys must run 0, 1, 2 in file order and each must have a value; the steps below
        // dereference the values without asking again.
        if (entries[i].first != std::to_string(i) || !entries[i].second)
            return -1;
    }
    const auto start = std::find(list.begin(), list.end(), *entries[0].second);
    if (start == list.end())
        return -1;
    const std::size_t turn = static_cast<std::size_t>(start - list.begin());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (*entries[i].second != list[(turn + i) % list.size()])
            return -1;
    }
    return static_cast<int>(turn);
}

TEST_F(EditorProcessTest, AnEditorKilledAtAnyMomentOfItsCallsLeavesEveryLineWhole)
{
    const std::vector<std::string> favourites = GlyphPaths(200);
    // The host part alone is 400 times 23, or 9200 lines. The text is written once, before the
    // loop, so each killed editor works on what the one before it left and any damage would carry
    // on.
    const std::string original = HostText(400) + EditorText(favourites) + "\n[Host Tail]\nLast=1\n";
    WriteText(Ini(), original);
    const std::vector<std::string> hostLines = HostLines(original);

    // The fixed seed repeats the same series of delays with a given library; the point in a save
    // at which a kill lands still varies with the machine.
    std::mt19937 random(20261225);
    std::vector<int> turns;
    int closes = 0;
    for (int kill = 0; kill < 30; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        QProcess child;
        Start(child, "-", 0);
        // Every call moves one favourite, so the calls go on changing the file.
        ASSERT_TRUE(child.waitForReadyRead(20000)) << "the editor did not open";
        // The delay counts from the child's first output, so slow starting does not use it up.
        QThread::msleep(std::uniform_int_distribution<int>(0, 80)(random));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        closes += Closes(child.readAllStandardOutput());

        // One reading serves all the checks of this round, so they judge the same state of the
        // file.
        const std::string bytes = ReadText(Ini());
        ASSERT_EQ(HostLines(bytes), hostLines);
        const int turn = TurnOf(StoredFavourites(bytes), favourites);
        ASSERT_GE(turn, 0) << "the favourites are not one whole list";
        EXPECT_EQ(rtl::IniDocument(bytes).Keys("Pictavo").size(), 16u);
        turns.push_back(turn);
    }
    EXPECT_GT(closes, 0) << "no kill came after a close";
    // unique drops only neighbouring duplicates, so the turns are sorted first. Turns of 0, 3, 3
    // and 5 leave three values; a single one would mean the kills never met a changed file.
    std::sort(turns.begin(), turns.end());
    EXPECT_GT(std::unique(turns.begin(), turns.end()) - turns.begin(), 1) << "the calls changed nothing";

    // A call that is let finish clears what the killed ones left.
    QProcess last;
    // This child is not killed, so its one call runs to the end and the folder can be checked for
    // leftovers.
    Start(last, "-", 1);
    Finish(last);
    EXPECT_EQ(LeftTemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(HostLines(ReadText(Ini())), hostLines);
}

TEST_F(EditorProcessTest, TwoEditorsClosingAtOnceLeaveOneWholeList)
{
    const std::string original = HostText(100) + EditorText(GlyphPaths(200));
    WriteText(Ini(), original);
    const std::vector<std::string> hostLines = HostLines(original);
    const auto oneLabel = [](const std::vector<rtl::IniDocument::Entry> &entries) {
        if (entries.size() != 200)
            return false;
        // Five characters tell the lists apart: "C:\A\" and "C:\B\" for the two editors and
        // "C:\gl" for the list the file starts with. An entry without a value yields an empty
        // label, which the last line rejects.
        const std::string label = entries[0].second.value_or("").substr(0, 5);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].first != std::to_string(i) || entries[i].second.value_or("").substr(0, 5) != label)
                return false;
        }
        return label == "C:\\A\\" || label == "C:\\B\\" || label == "C:\\gl";
    };

    QProcess a;
    QProcess b;
    Start(a, "A", 15);
    Start(b, "B", 15);
    int samples = 0;
    while (a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) {
        // Read while both children may be saving, so every sample must already be a complete file,
        // not just the final one.
        const std::string bytes = ReadText(Ini());
        ASSERT_TRUE(oneLabel(StoredFavourites(bytes))) << "a mixed list after " << samples << " samples";
        ASSERT_EQ(HostLines(bytes), hostLines);
        ++samples;
        // The short waits do two things: they pace the sampling, and they let QProcess notice that
        // a child has ended. No event loop runs here, so without them state() would not change and
        // the loop would not end.
        a.waitForFinished(2);
        b.waitForFinished(2);
    }
    Finish(a);
    Finish(b);
    EXPECT_EQ(Closes(a.readAllStandardOutput()), 15);
    EXPECT_EQ(Closes(b.readAllStandardOutput()), 15);
    const std::vector<rtl::IniDocument::Entry> last = StoredFavourites();
    ASSERT_TRUE(oneLabel(last));
    // The starting list also passes oneLabel, so this check is what proves that a save of A or B
    // reached the file.
    EXPECT_NE(last[0].second->substr(0, 5), "C:\\gl") << "neither close was kept";
    EXPECT_EQ(rtl::IniDocument(ReadText(Ini())).Keys("Pictavo").size(), 16u);
}

TEST_F(SettingsFileTest, TheHostsLinesAroundTheFavouritesStayWhereTheyAre)
{
    const std::string original = "; the host's header\n[FavouriteList]\n0=C:\\a.bmp\n1=C:\\b.bmp\n"
                                 "; the host's note after the last favourite\n\n[Host]\nKey=1\n";
    WriteText(Ini(), original);
    RunEditor(0, [](TwbPictavo &form) {
        // Removing the first entry moves b.bmp from key 0 to key 1's predecessor place, and c.bmp
        // then takes key 1. The count stays at two while both values change.
        form.FavouriteList->ListBox1->Items().Delete(0);
        form.FavouriteList->ListBox1->Items().Add("C:\\c.bmp");
        form.GlyphList->btnCancel1->click();
    });
    const std::string bytes = ReadText(Ini());
    // rfind with position 0 tests only how the file begins. The original has no [Pictavo] section,
    // and whatever the close adds may follow this text.
    EXPECT_EQ(bytes.rfind("; the host's header\n[FavouriteList]\n0=C:\\b.bmp\n1=C:\\c.bmp\n"
                          "; the host's note after the last favourite\n\n[Host]\nKey=1\n",
                          0),
              0u)
        << bytes;
}

TEST_F(SettingsFileTest, AFileWithAByteOrderMarkKeepsItAndOneEditorSection)
{
    const std::string mark = "\xEF\xBB\xBF";
    WriteText(Ini(), mark + "[Pictavo]\nZoom1=2\n\n[Host]\nKey=1\n");
    // Three calls, because a mark or section added at each save would pile up and show in the
    // counts below.
    for (int call = 0; call < 3; ++call) {
        RunEditor(0, [](TwbPictavo &form) {
            EXPECT_EQ(form.GlyphList->Zoom1, 2) << "the first section is read past the mark";
            form.GlyphList->btnCancel1->click();
        });
    }
    const std::string bytes = ReadText(Ini());
    EXPECT_EQ(bytes.rfind(mark + "[Pictavo]\n", 0), 0u) << bytes;
    EXPECT_EQ(CountOf(bytes, "[Pictavo]"), 1) << bytes;
    EXPECT_EQ(CountOf(bytes, "Zoom1="), 1) << bytes;
    EXPECT_EQ(CountOf(bytes, mark), 1);
}

TEST_F(SettingsFileTest, AFileNamedInLowerCaseIsTheOneUsedAndNoSecondIsMade)
{
    const std::string lower = WinDir() + "/delphi.ini";
    WriteText(lower, "[Host]\nKey=1\n\n[Pictavo]\nZoom1=3\n");
    RunEditor(0, [](TwbPictavo &form) {
        EXPECT_EQ(form.GlyphList->Zoom1, 3);
        form.GlyphList->btnZoomP1->click();
        form.GlyphList->btnCancel1->click();
    });
    // The list must equal this one name, so a new DELPHI.INI beside it fails the test. Files
    // starting with a dot are not listed.
    EXPECT_EQ(QDir(QString::fromStdString(WinDir())).entryList(QDir::Files), QStringList{"delphi.ini"});
    // Read by its real path, so the result does not depend on how TIniFile finds a file by name.
    const rtl::IniDocument stored(ReadText(lower));
    EXPECT_EQ(stored.Value("Pictavo", "Zoom1").value_or(""), "4");
    EXPECT_EQ(stored.Value("Host", "Key").value_or(""), "1");
}

TEST_F(SettingsFileTest, AReadOnlyFileIsReportedAndStaysAsItWas)
{
    const std::string original = "[Host]\nKey=1\n\n" + EditorText(GlyphPaths(3));
    WriteText(Ini(), original);
    ASSERT_EQ(::chmod(Ini().c_str(), 0444), 0);
    RunEditor(0, [](TwbPictavo &form) {
        EXPECT_EQ(Favourites(form), GlyphPaths(3)) << "a read-only file is read";
        // The cleared list and the changed zoom give the close something to save, so it has to
        // meet the read-only file.
        form.FavouriteList->ListBox1->Items().Clear();
        form.GlyphList->btnZoomP1->click();
        form.GlyphList->btnCancel1->click();
    });
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("DELPHI.INI"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("read-only"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("The settings were not saved."), std::string::npos) << Errors()[0];
    EXPECT_EQ(ReadText(Ini()), original);
    struct stat info {};
    ASSERT_EQ(::stat(Ini().c_str(), &info), 0);
    // The mask strips the file type bits. An unchanged mode also rules out a replacement file with
    // ordinary permissions.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

// A glyph name of 255 bytes: 125 two-byte letters and "x.bmp".
std::string LongName()
{
    // Two bytes a letter make 250, and the ending adds 5. In characters the name has only 130, so
    // with "C:\glyphs\" the path is 140 characters long and fits a limit of 255, although it takes
    // 265 bytes.
    std::string name;
    for (int i = 0; i < 125; ++i)
        name += "\xC3\xA4";
    return name + "x.bmp";
}

TEST_F(SettingsFileTest, GlyphNamesWithTheSignsOfTheFileFormatAreKeptWhole)
{
    const std::string names[] = {"a=b.bmp", "semi;colon.bmp", "[bracket].bmp", "==;[x].bmp", LongName()};
    ASSERT_EQ(LongName().size(), 255u);
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        WriteGlyph("glyphs/" + names[i], GlyphImage(16, 16, 0x101010u * static_cast<uint32_t>(i + 1)));
        paths.push_back("C:\\glyphs\\" + names[i]);
    }
    WriteText(Ini(), "[Pictavo]\nDir=C:\\glyphs\n");
    RunEditor(0, [&](TwbPictavo &form) {
        for (const std::string &path : paths)
            AddFromGlyphList(form, path);
        EXPECT_EQ(Favourites(form), paths);
        form.GlyphList->btnCancel1->click();
    });
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(StoredFavourites(), Numbered(paths));
    RunEditor(0, [&](TwbPictavo &form) {
        EXPECT_EQ(Favourites(form), paths) << "read back whole";
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // The favourites grid is eight columns wide, so entry i sits in row i / 8 and column i
            // % 8; the five paths here fill columns 0 to 4 of row 0.
            form.FavouriteList->Grid2->SetRow(static_cast<int>(i / 8));
            form.FavouriteList->Grid2->SetCol(static_cast<int>(i % 8));
            const gdi::TBitmap *picture = form.FavouriteList->Grid2->Bitmap();
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->Width(), 16) << paths[i] << " opens";
        }
        form.GlyphList->btnCancel1->click();
    });
}

TEST_F(SettingsFileTest, AGlyphDirectoryWithTheSignsOfTheFileFormatIsKeptWhole)
{
    const std::string dir = "C:\\a=b;c[d]";
    WriteGlyph("a=b;c[d]/g.bmp", GlyphImage(8, 8, 1));
    // The stored directory starts as C:\, so the second call can see the new one only if the first
    // call's close wrote it.
    WriteText(Ini(), "[Pictavo]\nDir=C:\\\n");
    RunEditor(0, [&](TwbPictavo &form) {
        form.Call().GlyphDir = dir;
        form.GlyphList->btnCancel1->click();
    });
    RunEditor(0, [&](TwbPictavo &form) {
        EXPECT_EQ(form.Call().GlyphDir, dir);
        EXPECT_EQ(form.GlyphList->Grid1->FileList()->Count(), 1);
        form.GlyphList->btnCancel1->click();
    });
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SettingsFileTest, AStoredDirectoryHoldingANulIsOneThatCannotBeEntered)
{
    // The name would end at the NUL, after ".." was resolved: the parent of
    // C:'s folder.
    WriteGlyph("inside.bmp", GlyphImage(8, 8, 1));
    // Written inside C: and then moved to the folder above it. If ".." were followed, this file
    // would appear in the list in place of inside.bmp.
    WriteGlyph("outside.bmp", GlyphImage(8, 8, 2));
    ::rename((DriveC() + "/outside.bmp").c_str(), (Root() + "/outside.bmp").c_str());
    const char text[] = "[Pictavo]\nDir=C:\\..\0\n";
    // The length is given because a string made from the bare pointer would end at the embedded
    // NUL. The minus one leaves out only the terminator the compiler adds.
    WriteText(Ini(), std::string(text, sizeof text - 1));
    RunEditor(0, [&](TwbPictavo &form) {
        const rtl::TStringList *files = form.GlyphList->Grid1->FileList();
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(std::vector<std::string>(files->begin(), files->end()), std::vector<std::string>{"C:\\\\inside.bmp"})
            << "the drive's root, as for any folder that cannot be entered";
        form.GlyphList->btnCancel1->click();
    });
    EXPECT_EQ(Errors(), std::vector<std::string>{}) << "nothing new is said, on opening or on closing";
    EXPECT_EQ(ReadText(Ini()).find(std::string(text, sizeof text - 1)), 0u) << "the host's line stays as it was";
}

// The name is the raw file name, line break included. The reason shows the break as "?", so the
// message itself stays on one line.
struct RefusedCase {
    std::string name;
    std::string reason; // the end of the message
};

TEST_F(SettingsFileTest, AGlyphThatOneLineCannotHoldIsRefusedWhenAddedAndSaysWhy)
{
    // 255 bytes of name make a path over the 255 characters a value may have.
    const RefusedCase cases[] = {
        {"line\nfeed.bmp", "C:\\glyphs\\line?feed.bmp in DELPHI.INI: it contains a line break"},
        {"carriage\rreturn.bmp", "C:\\glyphs\\carriage?return.bmp in DELPHI.INI: it contains a line break"},
        {std::string(251, 'a') + ".bmp", " in DELPHI.INI: it is longer than 255 characters"},
    };
    WriteGlyph("glyphs/plain.bmp", GlyphImage(16, 16, 2));
    for (const RefusedCase &c : cases)
        WriteGlyph("glyphs/" + c.name, GlyphImage(16, 16, 1));
    WriteText(Ini(), "[Pictavo]\nDir=C:\\glyphs\n");
    RunEditor(0, [&](TwbPictavo &form) {
        for (const RefusedCase &c : cases) {
            SCOPED_TRACE(c.name);
            // Errors add up over the cases, so each one checks that the list grew by exactly one
            // message.
            const std::size_t before = Errors().size();
            AddFromGlyphList(form, "C:\\glyphs\\" + c.name);
            EXPECT_EQ(Favourites(form), std::vector<std::string>{});
            ASSERT_EQ(Errors().size(), before + 1);
            const std::string &message = Errors().back();
            EXPECT_EQ(message.rfind("Cannot keep C:\\glyphs\\", 0), 0u) << message;
            // Without this check a shorter message would make the subtraction wrap around and
            // substr throw.
            ASSERT_GE(message.size(), c.reason.size());
            EXPECT_EQ(message.substr(message.size() - c.reason.size()), c.reason);
        }
        AddFromGlyphList(form, "C:\\glyphs\\plain.bmp");
        EXPECT_EQ(Favourites(form), std::vector<std::string>{"C:\\glyphs\\plain.bmp"});
        form.GlyphList->btnCancel1->click();
    });
    EXPECT_EQ(Errors().size(), std::size(cases)) << "the close reports nothing more";
    EXPECT_EQ(StoredFavourites(), Numbered({"C:\\glyphs\\plain.bmp"}));
}

TEST_F(SettingsFileTest, AnEntryThatCannotBeKeptIsReportedOnceAndEverythingElseIsSaved)
{
    // Entries that reached the window some other way than the add command.
    WriteText(Ini(), "[Pictavo]\nDir=C:\\\nZoom1=1\n");
    // The second entry holds a line break and the fourth starts with a blank; the other three can
    // be kept.
    const std::vector<std::string> list = {"C:\\a.bmp", "C:\\b\nc.bmp", "C:\\d.bmp", " C:\\e.bmp", "C:\\f.bmp"};
    RunEditor(0, [&](TwbPictavo &form) {
        // Adding to the list box directly skips the check made by the add button, which leaves the
        // close to find these entries.
        for (const std::string &entry : list)
            form.FavouriteList->ListBox1->Items().Add(entry);
        form.Call().GlyphDir = "C:\\new\nline";
        form.GlyphList->btnZoomP1->click();
        form.GlyphList->btnCancel1->click();
    });
    ASSERT_EQ(Errors().size(), 1u);
    const std::vector<std::string> reported = Lines(Errors()[0]);
    // One message with three lines: the directory first, then the two refused favourites in list
    // order.
    ASSERT_EQ(reported.size(), 3u) << Errors()[0];
    EXPECT_NE(reported[0].find("[Pictavo] Dir to DELPHI.INI"), std::string::npos) << reported[0];
    EXPECT_NE(reported[1].find("C:\\b?c.bmp in DELPHI.INI: it contains a line break"), std::string::npos)
        << reported[1];
    EXPECT_NE(reported[2].find("begins or ends with a blank"), std::string::npos) << reported[2];
    // The kept entries are numbered anew without gaps: d.bmp moves from place 2 to key 1 and f.bmp
    // from place 4 to key 2.
    EXPECT_EQ(StoredFavourites(), Numbered({"C:\\a.bmp", "C:\\d.bmp", "C:\\f.bmp"}));
    const rtl::TIniFile ini("DELPHI.INI");
    EXPECT_EQ(ini.ReadString("Pictavo", "Dir", ""), "C:\\") << "the directory stored before stays";
    EXPECT_EQ(ini.ReadString("Pictavo", "Zoom1", ""), "2");
}

TEST_F(SettingsFileTest, StoredPathsInOtherLetterCaseOpenTheFilesThatAreThere)
{
    const QImage glyph = GlyphImage(16, 12, 0x203040);
    WriteGlyph("glyphs/g001.bmp", glyph);
    WriteText(Ini(), "[Pictavo]\nDir=C:\\GLYPHS\n\n[FavouriteList]\n0=C:\\GLYPHS\\G001.BMP\n");
    const uint16_t result = RunEditor(0, [&](TwbPictavo &form) {
        ASSERT_EQ(form.GlyphList->Grid1->FileList()->Count(), 1);
        EXPECT_EQ(form.GlyphList->ListGlyphWidth, 16) << "the glyph list took the file";
        EXPECT_EQ(form.GlyphList->ListGlyphHeight, 12);
        form.NBook->SetPageIndex(1);
        form.FavouriteList->Grid2->SetRow(0);
        form.FavouriteList->Grid2->SetCol(0);
        form.FavouriteList->btnFListOk->click();
    });
    // The call returns a handle to the chosen glyph, which the test must delete itself. The
    // comparison does not end the test when it fails, so the handle is deleted either way.
    EXPECT_EQ(ImageOfHandle(result), glyph);
    gdi_delete_object(result);
    EXPECT_EQ(StoredFavourites(), Numbered({"C:\\GLYPHS\\G001.BMP"})) << "stored as it was spelled";
}

} // namespace
