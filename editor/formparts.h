#pragma once
// Builders for the controls the editor's pages are made of, so each page
// reads as its layout: name, place, size, caption or hint.
#include "components/bmpgrid/bmpgrid.h"
#include "vcl/buttons.h"
#include "vcl/dockbar.h"
#include "vcl/image.h"
#include "vcl/label.h"
#include "vcl/panel.h"
#include "vcl/splitter.h"

#include <QRect>
#include <initializer_list>
#include <string>

namespace formparts {

// A 26 x 26 toolbar button (25 x 25 in the preview column) with its hint and
// its picture from the button resources.
vcl::TSpeedButton *SpeedButton(QWidget *parent, const char *name, const char *hint, int size = 26);
// A 25 x 25 button of a preview column at its place.
vcl::TSpeedButton *SpeedButtonAt(QWidget *parent, const char *name, const char *hint, int left, int top);
// A docking toolbar of a page, named and captioned.
vcl::TDockBar *PageBar(vcl::TDockSite *page, const char *name, const char *caption, vcl::TDockOptions options,
                       vcl::TDockPosition edge = vcl::dkTop);
// The options of the pages' main toolbars.
constexpr vcl::TDockOptions kPageBarOptions =
    vcl::opAllowSideDock | vcl::opAutoHide | vcl::opAutoSize | vcl::opCaption | vcl::opSizeable;
// A page's red splitter, filling its client area, its bar at position.
vcl::TSplitter *PageSplitter(vcl::TDockSite *page, const char *name, int position);
// A bitmap button with a hint and the modal result it sets when clicked.
vcl::TBitBtn *BitBtn(QWidget *parent, const char *name, const char *hint, vcl::TModalResult result);
// A page's Cancel button: it ends the call with Cancel and takes Esc.
vcl::TBitBtn *CancelButton(QWidget *parent, const char *name);
// A label at a place; pixelSize 13 is the form's font.
vcl::TLabel *Label(QWidget *parent, const char *name, const std::string &caption, int left, int top,
                   int pixelSize = 13);
// A label of a fixed place and size, not fitted to its caption.
vcl::TLabel *FixedLabel(QWidget *parent, const char *name, const std::string &caption, const QRect &bounds,
                        int pixelSize = 13);
// A panel with a lowered inner bevel, no outer bevel.
vcl::TPanel *LoweredPanel(QWidget *parent, const char *name, int left, int top, int width, int height);
// An image of a glyph at 2,2 in a lowered panel that clips it.
vcl::TImage *Preview(QWidget *parent, const char *name, int left, int top);
// A borderless silver bitmap grid without fixed cells.
TBmpGrid *GlyphGrid(QWidget *parent, const char *name);

// The range of the glyph list previews' zoom factors.
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 4;
// A zoom read-out: "2x".
std::string ZoomCaption(int zoom);
// A glyph size read-out, height first: "16 x 32".
std::string FormatCaption(int width, int height);

// Lays the controls along a toolbar at their designed left positions.
struct BarItem {
    QWidget *control;
    int left;
};
void FillBar(vcl::TDockBar *bar, std::initializer_list<BarItem> items);

} // namespace formparts
