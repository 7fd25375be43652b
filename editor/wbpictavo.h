#pragma once
// TwbPictavo: the editor window. A notebook of three pages (glyph list,
// favourite list, paint editor) over a status panel. Each page builds its own
// controls (glyphlistpage.cpp, favouritepage.cpp, painteditorpage.cpp) and
// has one command handler that tells its buttons apart by identity.
#include "components/bmpgrid/bmpgrid.h"
#include "components/painter/painter.h"
#include "platform/rtl/stringlist.h"
#include "vcl/buttons.h"
#include "vcl/colorgrid.h"
#include "vcl/dockbar.h"
#include "vcl/filedialogs.h"
#include "vcl/form.h"
#include "vcl/image.h"
#include "vcl/label.h"
#include "vcl/listbox.h"
#include "vcl/notebook.h"
#include "vcl/paintbox.h"
#include "vcl/panel.h"
#include "vcl/splitter.h"

#include <cstdint>
#include <memory>

class TwbPictavo : public vcl::TForm {
    Q_OBJECT
public:
    // Runs FormCreate: caption, favourite guard, tools bar docking, settings.
    explicit TwbPictavo(QWidget *owner = nullptr);
    ~TwbPictavo() override;

    // Form variables.
    int16_t ListGlyphWidth = 0;
    int16_t ButtonGlyphWidth = 0;
    int16_t ListGlyphHeight = 0;
    int16_t ButtonGlyphHeight = 0;
    int16_t Zoom1 = 1;
    int16_t Zoom2 = 1;
    // Duplicate guard of the favourites, from FormCreate to FormHide.
    std::unique_ptr<rtl::TStringList> FavouriteSet;
    int16_t StartPage = 0;
    bool DllLoadMode = false;

    // Frame.
    vcl::TNotebook *NBook;
    vcl::TPanel *StatusPanel;
    vcl::TLabel *lbStatusLine;
    vcl::TLabel *lbXY;
    std::unique_ptr<vcl::TSaveDialog> SaveDlg;

    // Glyph list page.
    vcl::TDockBar *DockBar5;
    vcl::TBitBtn *btnOk;
    vcl::TBitBtn *btnCancel1;
    vcl::TSpeedButton *btnChangeDir;
    vcl::TSpeedButton *btnCopyToFavouriteList;
    vcl::TSpeedButton *btnPaint1;
    vcl::TSpeedButton *btnOptions;
    vcl::TPanel *PanelGrid1;
    TBmpGrid *Grid1;
    vcl::TPanel *PreviewPanel;
    vcl::TSpeedButton *btnZoomP1;
    vcl::TSpeedButton *btnZoomM1;
    vcl::TLabel *lbZoom1;
    vcl::TSpeedButton *btnSaveAs;
    vcl::TImage *Image1;
    vcl::TLabel *lbBitmapFormat;
    vcl::TBitBtn *btnTest1;
    vcl::TBitBtn *btnTest2;
    vcl::TBevel *Bevel1;
    vcl::TSpeedButton *btnZoomP2;
    vcl::TSpeedButton *btnZoomM2;
    vcl::TLabel *lbZoom2;
    vcl::TSpeedButton *btnEditButtonBmp;
    vcl::TSpeedButton *btnSaveBtnBmp;
    vcl::TImage *Image2;
    vcl::TLabel *lbBitmapFormatOrg;

    // Favourite list page.
    vcl::TDockBar *DockBar4;
    vcl::TBitBtn *btnFListOk;
    vcl::TBitBtn *btnCancel2;
    vcl::TSpeedButton *btnUp;
    vcl::TSpeedButton *btnDown;
    vcl::TSpeedButton *btnClearEntry;
    vcl::TSpeedButton *btnFListClear;
    vcl::TSpeedButton *btnPaint2;
    vcl::TSpeedButton *btnOptions2;
    vcl::TSplitter *Split1;
    TBmpGrid *Grid2;
    vcl::TListBox *ListBox1;

    // Paint editor page.
    vcl::TDockBar *DockBar1;
    vcl::TBitBtn *btnPainterOk;
    vcl::TBitBtn *btnCancel3;
    vcl::TSpeedButton *btnPntClear;
    vcl::TSpeedButton *btnPntNew;
    vcl::TSpeedButton *btnPainterLoad;
    vcl::TSpeedButton *btnPainterSave;
    vcl::TSpeedButton *btnPntCopy;
    vcl::TSpeedButton *btnPntPaste;
    vcl::TSpeedButton *btnPntCut;
    vcl::TSpeedButton *btnPntUndo;
    vcl::TSpeedButton *btnPntGrid;
    vcl::TSpeedButton *btnPntZoomP;
    vcl::TSpeedButton *btnPntZoomM;
    vcl::TLabel *lbZoom3;
    vcl::TDockBar *DockBar2;
    vcl::TSpeedButton *btnToolFreihand;
    vcl::TSpeedButton *btnToolLinie;
    vcl::TSpeedButton *btnToolRechteck;
    vcl::TSpeedButton *btnToolRndRect;
    vcl::TSpeedButton *btnToolKreis;
    vcl::TSpeedButton *btnToolEimer;
    vcl::TSpeedButton *btnToolSpray;
    vcl::TSpeedButton *btnToolPipette;
    vcl::TSpeedButton *btnToolRadiergummi;
    vcl::TSpeedButton *btnToolMarkieren;
    vcl::TSplitter *Split2;
    TPainter *Painter1;
    vcl::TPaintBox *PaintBox1;
    vcl::TDockBar *DockBar3;
    vcl::TColorGrid *ColorGrid1;

    // Settings in DELPHI.INI (settings.cpp).
    void LoadSettings();
    void SaveSettings();

    // Glyph list page.
    void TakeListGlyph();
    void UpdateZoomDisplay();
    void GlyphListKommandos(vcl::TObject *Sender);
    void GridClick(vcl::TObject *Sender);
    void GridDblClick(vcl::TObject *Sender);
    void PanelGrid1Resize(vcl::TObject *Sender);
    // Favourite list page.
    void FavouriteListKommandos(vcl::TObject *Sender);
    // Paint editor page.
    void PaintEditorKommandos(vcl::TObject *Sender);
    void NBookPageChange(vcl::TObject *Sender, int index);

protected:
    void FormCreate();
    void FormShow() override;
    void FormActivate() override;
    void FormResize() override;
    void FormHide() override;

private:
    QWidget *CreateGlyphListPage();
    QWidget *CreateFavouriteListPage();
    QWidget *CreatePaintEditorPage();
    // A borderless silver bitmap grid without fixed cells whose clicks go to
    // GridClick and GridDblClick.
    TBmpGrid *CreateGlyphGrid(QWidget *parent, const char *name);
    // A key that clicks the button while the page is shown.
    void AddShortcut(QWidget *page, const char *key, vcl::TSpeedButton *button);
    void AddFavourite(const std::string &fileName);
    void SaveGlyph(const std::string &title, const gdi::TBitmap &picture);
    void FavouriteGridClick();
    void FavouriteToPainter();
    // The three dialogs (dialogruns.cpp); each returns whether it closed with OK.
    bool RunOptionsDialog();
    bool RunDirectoryDialog();
    bool RunNewSizeDialog(int &width, int &height);
    // Sets the favourite grid's rows from the number of favourites.
    void UpdateFavouriteRows();
    // Refills FavouriteSet from the list box; a duplicate ends the refill.
    void RefillFavouriteSet();
    // Applies the select-area rule: the tool is offered at zoom 1 only.
    void UpdateSelectTool();
};
