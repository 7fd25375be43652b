#pragma once
// Builders for the controls the editor's window, pages and dialogs are made
// of, so each reads as its layout: name, place, size, caption or hint. Also
// the fixed-size form of a dialog, centred on the screen of the window that
// owns it, and the run of a dialog that is destroyed whatever happens.
#include "vcl/buttons.h"
#include "vcl/dockbar.h"
#include "vcl/drawgrid.h"
#include "vcl/form.h"
#include "vcl/image.h"
#include "vcl/label.h"
#include "vcl/panel.h"
#include "vcl/spinedit.h"
#include "vcl/splitter.h"

#include <QIcon>
#include <QRect>
#include <initializer_list>
#include <memory>
#include <string>

namespace formparts {

// Gives a button the picture of its objectName from the button resources; a
// name without one leaves it plain.
void LoadPicture(vcl::TBitBtn *button);
void LoadPicture(vcl::TSpeedButton *button);

// The icon of the editor window and its dialogs.
QIcon WindowIcon();

void SetUpForm(vcl::TForm *form, const char *name, const std::string &caption, int clientWidth, int clientHeight);

// The glyph margin of the options and new-size dialogs' buttons.
constexpr int kGlyphMargin = 5;
// An 89 x 26 bitmap button with its picture; a margin of -1 centres glyph
// and caption together, as the platform's button does by default.
vcl::TBitBtn *Button(QWidget *parent, const char *name, const std::string &caption, int left, int top,
                     int margin = -1);
vcl::TSpinEdit *SpinEdit(QWidget *parent, const char *name, int left, int top, int width, int min, int max,
                         int value);
// A label at a place in the form's font; its accelerator gives the keyboard
// to focusControl, and a width makes it a fixed, right-aligned one.
vcl::TLabel *Label(QWidget *parent, const char *name, const std::string &caption, int left, int top,
                   QWidget *focusControl = nullptr, int width = 0);
// The form's font size.
constexpr int kFormFontSize = 13;
// A label of a fixed place and size, not fitted to its caption.
vcl::TLabel *FixedLabel(QWidget *parent, const char *name, const std::string &caption, const QRect &bounds,
                        int pixelSize = kFormFontSize);

// Gives the fixed-size labels one font size, the form's or the largest below
// it at which every caption fits its label's width.
void FitCaptions(std::initializer_list<vcl::TLabel *> labels);

// Tab walks the controls in this order.
void SetTabOrder(std::initializer_list<QWidget *> controls);

// Shows the dialog modally and, when it closed with OK, reads it back. The
// dialog is released on return, also when showing or reading back raised.
template <class Dialog, class ReadBack>
bool RunModal(std::unique_ptr<Dialog> dialog, ReadBack readBack)
{
    if (dialog->ShowModal() != vcl::mrOk)
        return false;
    readBack(*dialog);
    return true;
}

// The pages' parts.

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
// A panel with a lowered inner bevel, no outer bevel.
vcl::TPanel *LoweredPanel(QWidget *parent, const char *name, int left, int top, int width, int height);
// An image of a glyph at 2,2 in a lowered panel that clips it.
vcl::TImage *Preview(QWidget *parent, const char *name, int left, int top);
// A borderless silver grid without fixed cells, of the glyph grid's class.
void SetUpGlyphGrid(vcl::TDrawGrid *grid, const char *name);
template <class Grid>
Grid *GlyphGrid(QWidget *parent, const char *name)
{
    auto *grid = new Grid(parent);
    SetUpGlyphGrid(grid, name);
    return grid;
}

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
