#pragma once
// Page 1, the favourite list: the collected glyph files as pictures in Grid2
// over their paths in ListBox1, which Grid2 shows as its external list.
#include "components/bmpgrid/bmpgrid.h"
#include "editor/editorpages.h"
#include "vcl/buttons.h"
#include "vcl/dockbar.h"
#include "vcl/listbox.h"
#include "vcl/splitter.h"

#include <string>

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
    // Runs the glyph list's Options command; the window binds it.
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

private:
    void FavouriteToPainter();
    // Sets the favourite grid's rows from the number of favourites.
    void UpdateFavouriteRows();

    EditorPages &host_;
};
