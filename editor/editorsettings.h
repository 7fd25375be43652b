#pragma once
// The editor's settings as a plain value, and the only code that reads and
// writes them in the host's INI file. No widget is involved: the window
// applies a value to its controls and takes one from them (TwbPictavo).
#include "editor/dialogs/gridoptions.h"

#include <array>
#include <exception>
#include <functional>
#include <string>
#include <vector>

// The toolbars whose dock position is kept, DockBar1 to DockBar5.
constexpr int kDockBarCount = 5;
// Where each page's bars stand among them: DockBar1 to DockBar3 are the paint
// editor's, DockBar4 the favourite list's, DockBar5 the glyph list's.
constexpr int kPaintEditorDockBars = 0;
constexpr int kPaintEditorDockBarCount = 3;
constexpr int kFavouriteListDockBar = 3;
constexpr int kGlyphListDockBar = 4;

// Everything one call reads at its start and writes at its end. The initial
// values are what a missing key gives. Numbers are held as read; the 16-bit
// keys are checked when they are read.
struct EditorSettings {
    GridOptions Options;
    std::string Dir = "C:\\";
    int Zoom1 = 1;
    int Zoom2 = 1;
    int Zoom3 = 1;
    bool Grid = true;
    // The window frame's outer top-left.
    int LeftPos = 1;
    int TopPos = 1;
    // Read only: whether the file held a usable number for both Left Pos and
    // Top Pos, so a first call can tell it has no place of its own yet.
    bool PlaceStored = false;
    // Write only: leave Left Pos and Top Pos as the file holds them, for a
    // window whose place the compositor chose and did not tell.
    bool KeepStoredPlace = false;
    int SplitPos1 = 200;
    int SplitPos2 = 200;
    int Page = 0;
    // Dock position of DockBar1 to DockBar5 in the docking kit's order
    // (0 float, 1 top, 2 bottom, 3 left, 4 right).
    std::array<int, kDockBarCount> DockModes{1, 3, 2, 1, 1};
    // Full paths, in the user's order.
    std::vector<std::string> Favourites;
};

// The host's file; a bare name, so it lives in the Windows directory.
extern const char *const kEditorIniFileName;
// The section of each toolbar's dock position, DockBar1 to DockBar5.
extern const char *const kDockBarSections[kDockBarCount];

// Receives each value that cannot be used (out of its 16-bit field, a dock
// mode outside 0..4).
using SettingsErrorReport = std::function<void(const std::exception &error)>;

// Reads every key. A missing key gives EditorSettings' initial value, and a
// missing dock mode the designed one; a value that cannot be used is reported
// and leaves designed's value, and the keys after it are still read.
EditorSettings ReadEditorSettings(const std::string &iniFileName, const EditorSettings &designed,
                                  const SettingsErrorReport &report);

// Why fileName cannot be kept as a favourite in the host's file (a message
// naming the file), or empty when it can.
std::string FavouriteProblem(const std::string &fileName);

// Writes every key, the dock sections and the favourite section (rewritten
// whole) in one transaction on the file. A value that cannot be kept as one
// line is left out, the rest is written; returns a message for each left
// out. Raises when the file cannot be read or written, and the file then
// stays as it was.
std::vector<std::string> WriteEditorSettings(const std::string &iniFileName, const EditorSettings &settings);
