#pragma once
// Page 2, the paint editor: the painter with its preview and colour grid, a
// command bar and a tools bar whose clicks become the painter's settings.
#include "components/painter/painter.h"
#include "editor/editorpages.h"
#include "vcl/buttons.h"
#include "vcl/colorgrid.h"
#include "vcl/dockbar.h"
#include "vcl/label.h"
#include "vcl/paintbox.h"
#include "vcl/splitter.h"

#include <vector>

class QShortcut;
struct EditorSettings;

class PaintEditorPage : public vcl::TDockSite {
    Q_OBJECT
public:
    PaintEditorPage(EditorPages &host, QWidget *parent);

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

    void PaintEditorKommandos(vcl::TObject *Sender);
    // lbZoom3 shows the painter's zoom factor.
    void ShowZoom();
    // The painter now edits picture.
    void Edit(const gdi::TBitmap &picture);
    // The painter shows its position in label.
    void SetStatusLine(vcl::TLabel *label);
    // Creating the window: the tools bar docks at the left.
    void DockToolsBar();
    // Opening the window: the painter's grid follows btnPntGrid.
    void ShowGrid();
    // Opening the window: at a zoom above 1 the select-area tool is not offered.
    void DisableSelectToolWhenZoomed();
    // The page comes to the front: the preview is painted again.
    void PaintPreview();

    // This page's part of the settings.
    void ApplySettings(const EditorSettings &settings);
    void TakeSettings(EditorSettings &settings) const;

protected:
    // The page's keys work while it is the notebook's current page.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // A key that clicks the button while the page is shown.
    void AddShortcut(const char *key, vcl::TSpeedButton *button);
    // Applies the select-area rule: the tool is offered at zoom 1 only.
    void UpdateSelectTool();

    EditorPages &host_;
    std::vector<QShortcut *> shortcuts_;
};
