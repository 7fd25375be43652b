// The settings in DELPHI.INI: defaults, what one call leaves for the next,
// dock positions, the favourite section, values out of range.
#include "tests/editor/editor_fixture.h"

#include <QAbstractButton>
#include <vector>

namespace {

using SettingsTest = EditorFixture;

// Starts without stored settings. The lambda checks the open form and ends the call with a click
// on btnCancel1; the file is checked once RunEditor has returned, so one run covers both the
// defaults on the form and their text in the file.
TEST_F(SettingsTest, AFirstCallOpensWithTheDefaultsAndWritesThem)
{
    RunEditor(0, [](TwbPictavo &form) {
        EXPECT_EQ(form.GlyphList->Grid1->ColCount(), 2);
        EXPECT_EQ(form.GlyphList->Grid1->DefaultRowHeight(), 24);
        EXPECT_EQ(form.FavouriteList->Grid2->ColCount(), 8);
        EXPECT_EQ(form.FavouriteList->Grid2->DefaultRowHeight(), 24);
        EXPECT_EQ(form.Call().GlyphDir, "C:\\");
        EXPECT_EQ(form.GlyphList->Zoom1, 1);
        EXPECT_EQ(form.GlyphList->Zoom2, 1);
        EXPECT_EQ(form.PaintEditor->Painter1->Zoomfactor(), 1);
        EXPECT_TRUE(form.PaintEditor->btnPntGrid->Down());
        EXPECT_EQ(form.FavouriteList->Split1->Position(), 200);
        EXPECT_EQ(form.PaintEditor->Split2->Position(), 200);
        EXPECT_EQ(form.NBook->PageIndex(), 0);
        EXPECT_EQ(form.PaintEditor->DockBar2->DockPosition(), vcl::dkLeft);
        EXPECT_EQ(form.PaintEditor->DockBar3->DockPosition(), vcl::dkBottom);
        EXPECT_EQ(form.Left(), 1);
        EXPECT_EQ(form.Top(), 1);
        EXPECT_FALSE(form.DllLoadMode);
        form.GlyphList->btnCancel1->click();
    });
    // In the order they are written, Info first.
    const std::pair<const char *, const char *> written[] = {
        {"Grid1ColCount", "2"}, {"Grid2ColCount", "8"}, {"Grid1DefaultHeight", "24"},
        {"Grid2DefaultHeight", "24"}, {"Dir", "C:\\"}, {"Zoom1", "1"}, {"Zoom2", "1"}, {"Zoom3", "1"},
        {"Grid", "1"}, {"Left Pos", "1"}, {"Top Pos", "1"}, {"Split Pos1", "200"}, {"Split Pos2", "200"},
        {"Page", "0"}, {"DllLoadMode", "0"},
    };
    // Info is put in by hand because its text is only searched for "Pictavo" below, while the
    // table compares whole values. With the 15 keys of the table the list has 16 entries.
    std::vector<std::string> expectedKeys = {"Info"};
    for (const auto &[key, value] : written) {
        EXPECT_EQ(Stored("Pictavo", key), value) << key;
        expectedKeys.push_back(key);
    }
    rtl::TStringList keys;
    rtl::TIniFile("DELPHI.INI").ReadSection("Pictavo", keys);
    // Comparing whole vectors makes a missing key, an extra key or a changed order fail.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()), expectedKeys);
    // Stored gives "<missing>" for an absent key, which does not contain "Pictavo", so this also
    // fails when Info was not written.
    EXPECT_NE(Stored("Pictavo", "Info").find("Pictavo"), std::string::npos);
    // The mode is the dock position as a number: DockBar2 is dkLeft on the form and "3" here,
    // DockBar3 is dkBottom and "2".
    const std::pair<const char *, const char *> docks[] = {
        {"DockBar1", "1"}, {"DockBar2", "3"}, {"DockBar3", "2"}, {"DockBar4", "1"}, {"DockBar5", "1"},
    };
    for (const auto &[section, mode] : docks)
        EXPECT_EQ(Stored(section, "Mode"), mode) << section;
}

// The second call gets nothing from the test itself; what it finds on the form must have been left
// by the first.
TEST_F(SettingsTest, TheNextCallOpensWhereThisOneEnded)
{
    RunEditor(0, [](TwbPictavo &form) {
        // Each click adds one, so two clicks take the default zoom of 1 to the 3 expected in the
        // next call.
        form.GlyphList->btnZoomP1->click();
        form.GlyphList->btnZoomP1->click();
        form.NBook->SetPageIndex(1);
        form.FavouriteList->Split1->SetPosition(150);
        form.FavouriteList->btnCancel2->click();
    });
    RunEditor(0, [](TwbPictavo &form) {
        EXPECT_EQ(form.NBook->PageIndex(), 1);
        EXPECT_EQ(form.GlyphList->Zoom1, 3);
        // A restored zoom of 3 is still below the upper end, so the button that raises it must be
        // usable.
        EXPECT_TRUE(form.GlyphList->btnZoomP1->isEnabled());
        EXPECT_EQ(form.FavouriteList->Split1->Position(), 150);
        form.FavouriteList->btnCancel2->click();
    });
}

TEST_F(SettingsTest, TheSettingsAreWrittenAfterOkAndAfterCancel)
{
    for (const char *button : {"btnOk", "btnCancel1"}) {
        SCOPED_TRACE(button);
        // The pass before leaves "2" in the file. Without this reset the second pass would go from
        // 2 to 3, and with it a stored "2" can only come from the call of this pass.
        Store("Pictavo", "Zoom1", "1");
        RunEditor(0, [button](TwbPictavo &form) {
            form.GlyphList->btnZoomP1->click();
            Control<QAbstractButton>(form, button)->click();
        });
        EXPECT_EQ(Stored("Pictavo", "Zoom1"), "2");
    }
}

// The text put in the file and the state the form must take from it.
struct BooleanCase {
    const char *value;
    bool read;
};

// Each value goes through a whole call, so reading and writing are both checked. The file gets the
// normal form back: "0x10" turns the grid on and is written as "1".
TEST_F(SettingsTest, ABooleanIsAnIntegerAndAnyNonzeroValueIsTrue)
{
    // Text that is no number gives the default: on for the grid, off for the load mode.
    const BooleanCase grid[] = {{"0", false}, {"1", true}, {"2", true}, {"-1", true}, {"0x10", true}, {"no", true}};
    // The word itself is not understood: "yes" reads as false here, just as "no" reads as true for
    // the grid.
    const BooleanCase loadMode[] = {{"0", false}, {"1", true}, {"7", true}, {"yes", false}};
    for (const BooleanCase &c : grid) {
        SCOPED_TRACE(c.value);
        Store("Pictavo", "Grid", c.value);
        RunEditor(0, [&c](TwbPictavo &form) {
            EXPECT_EQ(form.PaintEditor->btnPntGrid->Down(), c.read);
            EXPECT_EQ(form.PaintEditor->Painter1->Grid(), c.read) << "the painter follows the grid button";
            form.GlyphList->btnCancel1->click();
        });
        EXPECT_EQ(Stored("Pictavo", "Grid"), c.read ? "1" : "0");
    }
    for (const BooleanCase &c : loadMode) {
        SCOPED_TRACE(c.value);
        Store("Pictavo", "DllLoadMode", c.value);
        RunEditor(0, [&c](TwbPictavo &form) {
            EXPECT_EQ(form.DllLoadMode, c.read);
            form.GlyphList->btnCancel1->click();
        });
        EXPECT_EQ(Stored("Pictavo", "DllLoadMode"), c.read ? "1" : "0");
    }
}

TEST_F(SettingsTest, TheWindowOpensAtItsStoredPlace)
{
    // The two numbers differ from each other and from the default of 1, so exchanged or ignored
    // keys would be noticed.
    Store("Pictavo", "Left Pos", "40");
    Store("Pictavo", "Top Pos", "30");
    RunEditor(0, [](TwbPictavo &form) {
        EXPECT_EQ(form.Left(), 40);
        EXPECT_EQ(form.Top(), 30);
        form.GlyphList->btnCancel1->click();
    });
    EXPECT_EQ(Stored("Pictavo", "Left Pos"), "40");
}

TEST_F(SettingsTest, AStoredDockPositionMovesTheToolbar)
{
    // DockBar5 has mode 1 by default, so dkLeft on the form can only come from this value.
    Store("DockBar5", "Mode", "3");
    RunEditor(0, [](TwbPictavo &form) {
        EXPECT_EQ(form.GlyphList->DockBar5->DockPosition(), vcl::dkLeft);
        form.GlyphList->btnCancel1->click();
    });
    EXPECT_EQ(Stored("DockBar5", "Mode"), "3");
}

// Entries are numbered anew on writing: f2 moves from key 2 to key 0. The old key 1 must be
// removed, as overwriting key 0 alone would bring deleted favourites back in the next call.
TEST_F(SettingsTest, TheFavouriteSectionHoldsExactlyTheCurrentList)
{
    for (int i = 0; i < 3; ++i)
        Store("FavouriteList", std::to_string(i), "C:\\f" + std::to_string(i) + ".bmp");
    RunEditor(0, [](TwbPictavo &form) {
        // A failed ASSERT returns from the lambda at once, so the deletions below run only on a
        // full list.
        ASSERT_EQ(form.FavouriteList->ListBox1->Items().Count(), 3);
        // Index 0 is used twice because the rest moves up: the first call removes f0, the second
        // f1.
        form.FavouriteList->ListBox1->Items().Delete(0);
        form.FavouriteList->ListBox1->Items().Delete(0);
        form.GlyphList->btnCancel1->click();
    });
    EXPECT_EQ(Stored("FavouriteList", "0"), "C:\\f2.bmp");
    EXPECT_EQ(Stored("FavouriteList", "1"), "<missing>");
}

// The number of keys gives the number of entries, and each entry is then looked up by its index.
// Keys 0, 2 and x make three entries: index 0 finds a.bmp, index 1 finds nothing and stays empty,
// index 2 finds c.bmp. The value under x is not reached.
TEST_F(SettingsTest, AFavouriteSectionWithGapsYieldsOneEntryPerKey)
{
    Store("FavouriteList", "0", "C:\\a.bmp");
    Store("FavouriteList", "2", "C:\\c.bmp");
    Store("FavouriteList", "x", "C:\\x.bmp");
    RunEditor(0, [](TwbPictavo &form) {
        ASSERT_EQ(form.FavouriteList->ListBox1->Items().Count(), 3);
        EXPECT_EQ(form.FavouriteList->ListBox1->Items()[0], "C:\\a.bmp");
        EXPECT_EQ(form.FavouriteList->ListBox1->Items()[1], "");
        EXPECT_EQ(form.FavouriteList->ListBox1->Items()[2], "C:\\c.bmp");
        form.GlyphList->btnCancel1->click();
    });
    // The gap is now an entry with an empty value; the next call keeps all three.
    EXPECT_EQ(Stored("FavouriteList", "1"), "");
    // The count must be 3 again: the keys are now 0, 1 and 2, and an x left in the section would
    // make it 4.
    RunEditor(0, [](TwbPictavo &form) {
        ASSERT_EQ(form.FavouriteList->ListBox1->Items().Count(), 3);
        EXPECT_EQ(form.FavouriteList->ListBox1->Items()[2], "C:\\c.bmp");
        form.GlyphList->btnCancel1->click();
    });
}

// The last member is the text expected in the file after the call, when the design value has
// replaced the bad one.
struct BadValueCase {
    const char *section, *key, *value, *designed;
};

TEST_F(SettingsTest, AValueOutOfRangeIsReportedAndKeepsItsDesignWhileTheOtherKeysAreRead)
{
    // The values are all valid numbers, so this is not the case of text that falls back to a
    // default. 40000, -40000 and 0x8000 (32768) lie outside -32768 to 32767; 7 and -1 name no dock
    // position.
    const BadValueCase cases[] = {
        {"Pictavo", "Zoom1", "40000", "1"},
        {"Pictavo", "Zoom1", "-40000", "1"},
        {"Pictavo", "Grid1DefaultHeight", "40000", "24"},
        {"Pictavo", "Page", "0x8000", "0"},
        {"DockBar1", "Mode", "7", "1"},
        {"DockBar5", "Mode", "-1", "1"},
    };
    // The cases share one file. Each pass ends with its bad key rewritten to the design value, so
    // the next starts with a single bad key and expects a single error.
    for (const BadValueCase &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "." + c.key + "=" + c.value);
        Store(c.section, c.key, c.value);
        // 150 differs from the default of 200, so the check in the lambda shows that this key was
        // really read despite the bad one.
        Store("Pictavo", "Split Pos2", "150");
        Store("FavouriteList", "0", "C:\\a.bmp");
        // Errors accumulate over the passes, so only the growth is compared.
        const std::size_t before = Errors().size();
        RunEditor(0, [](TwbPictavo &form) {
            EXPECT_EQ(form.PaintEditor->Split2->Position(), 150);
            EXPECT_EQ(form.FavouriteList->ListBox1->Items().Count(), 1) << "the favourites are read all the same";
            form.GlyphList->btnCancel1->click();
        });
        EXPECT_EQ(Errors().size(), before + 1);
        EXPECT_EQ(Stored(c.section, c.key), c.designed);
        EXPECT_EQ(Stored("FavouriteList", "0"), "C:\\a.bmp") << "the favourites are kept";
    }
}

// These values are moved to the nearest limit: 100000 columns become 20, -3 become 2, a height of
// 5 becomes 24 and 30000 becomes 50. A height of 40000, in the test above, is instead reported and
// gives the design value of 24.
TEST_F(SettingsTest, GridLayoutsOutsideTheOptionsRangesAreBroughtIntoThem)
{
    Store("Pictavo", "Grid1ColCount", "100000");
    Store("Pictavo", "Grid2ColCount", "-3");
    Store("Pictavo", "Grid1DefaultHeight", "5");
    Store("Pictavo", "Grid2DefaultHeight", "30000");
    RunEditor(0, [](TwbPictavo &form) {
        EXPECT_EQ(form.GlyphList->Grid1->ColCount(), 20);
        EXPECT_EQ(form.FavouriteList->Grid2->ColCount(), 2);
        EXPECT_EQ(form.GlyphList->Grid1->DefaultRowHeight(), 24);
        EXPECT_EQ(form.FavouriteList->Grid2->DefaultRowHeight(), 50);
        form.GlyphList->btnCancel1->click();
    });
}

TEST_F(SettingsTest, AnIniFileThatCannotBeWrittenIsReportedAndTheWindowStillCloses)
{
    // A Windows directory below a plain file cannot be made, not even by root.
    WriteFile("plain", "");
    const uint16_t result = RunEditor(HandleOf(GlyphImage(4, 4, 1)), [this](TwbPictavo &form) {
        // Set only once the form is open, so that the settings have already been read and just the
        // writing at the end meets the bad directory.
        SetEnv("PICTAVO_WINDIR", Host("c/plain/windows").c_str());
        form.GlyphList->btnOk->click();
    });
    // The failed write is reported once, not once for each key.
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_NE(result, 0) << "the call ends as usual";
    // The returned handle belongs to the caller, here the test, which has to delete it.
    gdi_delete_object(result);
}

} // namespace
