#pragma once
// Page 1, the favourite list: the collected glyph files as pictures in Grid2
// over their paths in ListBox1, which Grid2 shows as its external list.
#include "components/bmpgrid/bmpgrid.h"
#include "editor/editorpages.h"
#include "vcl/buttons.h"
#include "vcl/dockbar.h"
#include "vcl/listbox.h"
#include "vcl/splitter.h"

#include <memory>
#include <string>

struct EditorSettings;
struct GridOptions;
namespace rtl {
class TStringList;
}

class FavouriteListPage : public vcl::TDockSite {
    Q_OBJECT
public:
    FavouriteListPage(EditorPages &host, QWidget *parent);

    vcl::TDockBar *DockBar4;
    vcl::TBitBtn *btnFListOk;
    vcl::TBitBtn *btnCancel2;
    vcl::TSpeedButton *btnUp;
    vcl::TSpeedButton *btnDown;
    vcl::TSpeedButton *btnClearEntry;
    vcl::TSpeedButton *btnFListClear;
    vcl::TSpeedButton *btnPaint2;
    // Served by the glyph list's command handler: its Options command.
    vcl::TSpeedButton *btnOptions2;
    vcl::TSplitter *Split1;
    TBmpGrid *Grid2;
    vcl::TListBox *ListBox1;

    void FavouriteListKommandos(vcl::TObject *Sender);
    void GridClick(vcl::TObject *Sender);
    void GridDblClick(vcl::TObject *Sender);

    // The glyph list's add command: appends fileName, except when the guard
    // holds it already (in any letter case; nothing is said) or the host's
    // file cannot keep it (the error box says why).
    void AddFavourite(const std::string &fileName);
    // Opening the window: Grid2 draws ListBox1's items.
    void AttachList();
    // Refills the guard from the list box; a duplicate ends the refill.
    void RefillFavouriteSet();
    // The guard's life: made when the window is created, dropped when it is
    // hidden, after the settings are saved.
    void CreateFavouriteSet();
    void DropFavouriteSet();
    // Grid2 computes its column widths anew.
    void FitColumns();

    // This page's part of the settings and of the options dialog's values.
    void ApplySettings(const EditorSettings &settings);
    void TakeSettings(EditorSettings &settings) const;
    void ApplyGridOptions(const GridOptions &options);
    void TakeGridOptions(GridOptions &options) const;

private:
    void FavouriteToPainter();
    // The selected line moved step places up (-1) or down (+1).
    bool MoveEntry(int step);
    // Sets the favourite grid's rows from the number of favourites.
    void UpdateFavouriteRows();

    EditorPages &host_;
    // Duplicate guard of the favourites: a sorted list, compared without
    // regard to letter case, that refuses a text it holds.
    std::unique_ptr<rtl::TStringList> FavouriteSet;
};
