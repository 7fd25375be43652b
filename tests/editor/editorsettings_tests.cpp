// The settings as a value, read and written without a window: defaults,
// a round trip through the file, values that cannot be used.
#include "editor/editorsettings.h"
#include "platform/rtl/inifile.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The tests turn an EditorSettings value into an ini file or back and compare the result, with no
// window open. Store puts single keys into the file, Read parses it and gathers the callback's
// messages in reported, and WriteEditorSettings saves a whole value. Fields ties the compared
// members by reference, so its tuple must not outlive the settings it came from; KeepStoredPlace
// is not among them.
auto Fields(const EditorSettings &s)
{
    return std::tie(s.Options.Grid1ColCount, s.Options.Grid1RowHeight, s.Options.Grid2ColCount,
                    s.Options.Grid2RowHeight, s.Options.DllLoadMode, s.Dir, s.Zoom1, s.Zoom2, s.Zoom3, s.Grid,
                    s.LeftPos, s.TopPos, s.SplitPos1, s.SplitPos2, s.Page, s.DockModes, s.Favourites);
}

class EditorSettingsTest : public support::Sandbox {
protected:
    void Store(const std::string &section, const std::string &key, const std::string &value)
    {
        rtl::TIniFile(kEditorIniFileName).WriteString(section, key, value);
    }

    // Reads DELPHI.INI, keeping the messages of what was reported.
    EditorSettings Read(const EditorSettings &designed = {})
    {
        return ReadEditorSettings(kEditorIniFileName, designed,
                                  [this](const std::exception &error) { reported.push_back(error.what()); });
    }

    // googletest builds a new fixture object for each test, so this starts empty; within one test
    // it gathers over several calls of Read.
    std::vector<std::string> reported;
};

TEST_F(EditorSettingsTest, NoFileGivesTheDefaultsAndTheDesignedDockModes)
{
    EditorSettings designed;
    designed.Zoom1 = 3;
    designed.DockModes = {0, 4, 2, 3, 1};
    const EditorSettings read = Read(designed);
    EditorSettings expected;
    // Only the dock modes are taken over from the designed value: the designed Zoom1 of 3 must not
    // come back when the file is absent.
    expected.DockModes = designed.DockModes;
    EXPECT_EQ(Fields(read), Fields(expected));
    EXPECT_EQ(read.Options.Grid2ColCount, 8);
    EXPECT_EQ(read.Dir, "C:\\");
    EXPECT_TRUE(reported.empty());
}

TEST_F(EditorSettingsTest, WhatIsWrittenIsReadBack)
{
    EditorSettings written;
    written.Options = {5, 30, 12, 40, true};
    written.Dir = "D:\\glyphs\\mine";
    written.Zoom1 = 4;
    written.Zoom2 = -2; // a zoom is kept as it was, the commands bring it back
    written.Zoom3 = 10;
    written.Grid = false;
    written.LeftPos = -20;
    written.TopPos = 300;
    written.SplitPos1 = 150;
    written.SplitPos2 = 90;
    written.Page = 2;
    written.DockModes = {0, 4, 1, 2, 3};
    // The empty middle entry checks that a blank favourite does not end the list on reading.
    written.Favourites = {"C:\\a.bmp", "", "C:\\c d.bmp"};
    WriteEditorSettings(kEditorIniFileName, written);
    EXPECT_EQ(Fields(Read()), Fields(written));
    EXPECT_TRUE(reported.empty());

    // A shorter list replaces the longer one whole.
    written.Favourites = {"C:\\z.bmp"};
    WriteEditorSettings(kEditorIniFileName, written);
    EXPECT_EQ(Read().Favourites, written.Favourites);
}

TEST_F(EditorSettingsTest, AValueThatCannotBeUsedIsReportedAndKeepsTheDesignedOne)
{
    // 70000 is out of range and must be refused, while the hex 0x7fff below, 32767, is read as a
    // number.
    Store("Pictavo", "Zoom2", "70000");
    Store("Pictavo", "Split Pos1", "0x7fff");
    Store("DockBar4", "Mode", "5");
    Store("FavouriteList", "0", "C:\\a.bmp");
    EditorSettings designed;
    designed.Zoom2 = 3;
    designed.DockModes[3] = 2;
    const EditorSettings read = Read(designed);
    // One message is for Zoom2 and one for the Mode of 5; neither stops the reading of the other
    // keys.
    EXPECT_EQ(reported, (std::vector<std::string>{"Range check error", "Range check error"}));
    EXPECT_EQ(read.Zoom2, 3);
    EXPECT_EQ(read.DockModes[3], 2);
    EXPECT_EQ(read.SplitPos1, 0x7fff) << "the keys after the bad one are read";
    EXPECT_EQ(read.Favourites, std::vector<std::string>{"C:\\a.bmp"});
}

TEST_F(EditorSettingsTest, AKeptPlaceStaysInTheFileAsItWas)
{
    // Lines the reader understands but would not write so: hex, a missing key.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "written");
        {
            // The stream is a temporary, closed at the end of this statement, so Read finds the
            // text on disk; trunc drops what the previous round wrote.
            std::ofstream(WinDir() + "/" + kEditorIniFileName, std::ios::trunc)
                << "[Pictavo]\nLeft Pos=0x7b\nZoom1=2\n";
        }
        EditorSettings settings = Read();
        settings.LeftPos = 40;
        settings.TopPos = 50;
        settings.Zoom1 = 3;
        settings.KeepStoredPlace = keep;
        WriteEditorSettings(kEditorIniFileName, settings);
        std::ifstream file(WinDir() + "/" + kEditorIniFileName);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("Left Pos=0x7b") != std::string::npos, keep) << text;
        // A kept place leaves Top Pos absent although 50 was set, a written one adds it. Zoom1 is
        // saved in both rounds, so the flag covers the place only.
        EXPECT_EQ(text.find("Top Pos=") == std::string::npos, keep) << text;
        EXPECT_NE(text.find("Zoom1=3"), std::string::npos) << text;
        if (!keep) {
            EXPECT_NE(text.find("Left Pos=40"), std::string::npos) << text;
        }
    }
}

} // namespace
