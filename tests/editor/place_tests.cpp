// The window's place in DELPHI.INI: whether one is stored, and a stored
// place that would hide the title bar.
#include "editor/editorsettings.h"
#include "tests/editor/editor_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>
#include <string>
#include <vector>

namespace {

using PlaceTest = EditorFixture;

// A key left unset is never written, which is a different case from an empty string, which is
// written as a value.
struct StoredPlace {
    const char *name;
    std::optional<std::string> left;
    std::optional<std::string> top;
    bool stored;
};

TEST_F(PlaceTest, APlaceIsStoredOnlyWhenBothKeysHoldAUsableNumber)
{
    const StoredPlace cases[] = {
        {"no keys", std::nullopt, std::nullopt, false},
        {"both", "40", "30", true},
        {"negative", "-50", "-5", true},
        {"the left only", "40", std::nullopt, false},
        {"the top only", std::nullopt, "30", false},
        {"no number", "left", "30", false},
        {"empty", "", "30", false},
        {"beyond 16 bits", "40", "40000", false},
    };
    // The section is erased before each case because the keys outlive it: "the left only" would
    // otherwise still find the -5 that "negative" wrote as Top Pos.
    for (const StoredPlace &c : cases) {
        SCOPED_TRACE(c.name);
        rtl::TIniFile("DELPHI.INI").EraseSection("Pictavo");
        if (c.left)
            Store("Pictavo", "Left Pos", *c.left);
        if (c.top)
            Store("Pictavo", "Top Pos", *c.top);
        int reports = 0;
        const EditorSettings read =
            ReadEditorSettings(kEditorIniFileName, EditorSettings{}, [&](const std::exception &) { ++reports; });
        EXPECT_EQ(read.PlaceStored, c.stored);
        // An unset optional compares unequal to "40000", so the first case expects no report. A
        // value that is no number or empty leaves the place unstored without a report; the
        // out-of-range number is reported once.
        EXPECT_EQ(reports, c.top == "40000" ? 1 : 0);
    }
}

TEST_F(PlaceTest, AStoredPlaceOffEveryScreenOpensOnTheScreenAndIsWrittenAsItOpened)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    Store("Pictavo", "Left Pos", "-3000");
    Store("Pictavo", "Top Pos", std::to_string(available.bottom() + 400));
    int left = 0;
    int top = 0;
    // The place is copied out while the window is open, since the checks run after the call has
    // closed it.
    RunEditor(0, [&](TwbPictavo &form) {
        left = form.Left();
        top = form.Top();
        form.GlyphList->btnCancel1->click();
    });
    // The left must land exactly on the screen's edge, while the top may lie anywhere from the
    // screen's top to just above its bottom.
    EXPECT_EQ(left, available.left());
    EXPECT_LT(top, available.bottom());
    EXPECT_GE(top, available.top());
    EXPECT_EQ(Stored("Pictavo", "Left Pos"), std::to_string(left));
    EXPECT_EQ(Stored("Pictavo", "Top Pos"), std::to_string(top));
}

TEST_F(PlaceTest, ANegativePlaceThatShowsPartOfTheTitleBarIsKept)
{
    Store("Pictavo", "Left Pos", "-50");
    Store("Pictavo", "Top Pos", "-5");
    // The second call opens from what the first close wrote, so a place that shifts a little with
    // each open and close shows here.
    for (int call = 0; call < 2; ++call) {
        RunEditor(0, [](TwbPictavo &form) {
            EXPECT_EQ(form.Left(), -50);
            EXPECT_EQ(form.Top(), -5);
            form.GlyphList->btnCancel1->click();
        });
        EXPECT_EQ(Stored("Pictavo", "Left Pos"), "-50");
        EXPECT_EQ(Stored("Pictavo", "Top Pos"), "-5");
    }
}

} // namespace
