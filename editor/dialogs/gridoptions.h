#pragma once
// What the options dialog edits, as plain data so the settings can hold it
// without knowing the dialog: Grid1 is the glyph list, Grid2 the favourite
// list. The initial values are the settings' defaults and the
// dialog's own.
struct GridOptions {
    int Grid1ColCount = 2;
    int Grid1RowHeight = 24;
    int Grid2ColCount = 8;
    int Grid2RowHeight = 24;
    bool DllLoadMode = false; // true: "Static"
};

// What the options dialog offers; a stored layout beyond it is held to it too.
constexpr int kMinGridColCount = 2;
constexpr int kMaxGridColCount = 20;
constexpr int kMinGridRowHeight = 24;
constexpr int kMaxGridRowHeight = 50;
