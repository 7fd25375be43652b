#pragma once
// Page 0, the glyph list: the directory's bitmaps in Grid1, the list glyph
// and the incoming glyph in magnifiable previews, test buttons, save commands.
#include "components/bmpgrid/bmpgrid.h"
#include "editor/editorpages.h"
#include "vcl/buttons.h"
#include "vcl/dockbar.h"
#include "vcl/filedialogs.h"
#include "vcl/image.h"
#include "vcl/label.h"
#include "vcl/panel.h"

#include <cstdint>
#include <memory>
#include <string>

struct EditorSettings;
struct GridOptions;

class GlyphListPage : public vcl::TDockSite {
    Q_OBJECT
public:
    GlyphListPage(EditorPages &host, QWidget *parent);

    int16_t ListGlyphWidth = 0;
    int16_t ButtonGlyphWidth = 0;
    int16_t ListGlyphHeight = 0;
    int16_t ButtonGlyphHeight = 0;
    int16_t Zoom1 = 1;
    int16_t Zoom2 = 1;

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
    // Serves both save commands; it keeps the name chosen last.
    std::unique_ptr<vcl::TSaveDialog> SaveDlg;

    // Loads the file selected in Grid1 into Image1, the test buttons,
    // ResultBitmap and the painter; a file that cannot be loaded changes
    // nothing.
    void TakeListGlyph();
    void UpdateZoomDisplay();
    void GlyphListKommandos(vcl::TObject *Sender);
    void GridClick(vcl::TObject *Sender);
    void GridDblClick(vcl::TObject *Sender);
    void PanelGrid1Resize(vcl::TObject *Sender);

    // A button of another page that runs this page's Options command.
    void BindOptionsButton(vcl::TSpeedButton *button);

    // Opening the window: a stored zoom at a limit disables that limit's button.
    void DisableZoomsAtLimits();
    // Opening the window: the incoming glyph in Image2 with its size; an
    // empty one disables the commands that need it.
    void ShowButtonGlyph(const gdi::TBitmap &glyph);
    // Opening the window: Grid1 lists GlyphDir.
    void ListGlyphDir();
    // Opening the window on the paint editor: the painter edits Image2's glyph.
    void PaintButtonGlyph();
    // Grid1 computes its column widths anew.
    void FitColumns();
    // Image1's picture.
    gdi::TBitmap &ListPreview();

    // This page's part of the settings and of the options dialog's values.
    void ApplySettings(const EditorSettings &settings);
    void TakeSettings(EditorSettings &settings) const;
    void ApplyGridOptions(const GridOptions &options);
    void TakeGridOptions(GridOptions &options) const;

private:
    void SaveGlyph(const std::string &title, const gdi::TBitmap &picture);

    EditorPages &host_;
    vcl::TSpeedButton *otherOptionsButton_ = nullptr;
};
