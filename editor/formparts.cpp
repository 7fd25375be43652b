/*
 * Builds the named controls that the editor's pages are assembled from, so a page's constructor
 * only gives places, names and texts. The more specific builders rest on the plainer ones:
 * CancelButton on BitBtn, SpeedButtonAt on SpeedButton, Preview on LoweredPanel. Each call makes a
 * new control on the parent it is given, and nothing is remembered between calls. A toolbar is
 * filled last, by FillBar, because it reads the widths of controls that must already have their
 * size.
 */
#include "editor/formparts.h"

#include "editor/dialogs/dialogparts.h"

namespace formparts {

vcl::TSpeedButton *SpeedButton(QWidget *parent, const char *name, const char *hint, int size)
{
    auto *button = new vcl::TSpeedButton(parent);
    button->SetName(name);
    button->SetHint(hint);
    button->SetBounds(0, 0, size, size);
    // The fixed size stops a toolbar's layout from stretching the button, and it is the width that
    // FillBar later adds up.
    button->setFixedSize(size, size);
    // LoadPicture is given nothing but the button, so the button is named before the call.
    dialogparts::LoadPicture(button);
    return button;
}

vcl::TSpeedButton *SpeedButtonAt(QWidget *parent, const char *name, const char *hint, int left, int top)
{
    vcl::TSpeedButton *button = SpeedButton(parent, name, hint, 25);
    button->move(left, top);
    return button;
}

vcl::TDockBar *PageBar(vcl::TDockSite *page, const char *name, const char *caption, vcl::TDockOptions options,
                       vcl::TDockPosition edge)
{
    auto *bar = new vcl::TDockBar(page, options, edge);
    bar->SetName(name);
    bar->SetCaption(caption);
    return bar;
}

vcl::TSplitter *PageSplitter(vcl::TDockSite *page, const char *name, int position)
{
    auto *splitter = new vcl::TSplitter(Qt::Vertical, page->Client());
    splitter->SetName(name);
    splitter->SetBarColor(gdi::clRed);
    splitter->SetPosition(position);
    splitter->SetAlign(vcl::alClient);
    return splitter;
}

vcl::TBitBtn *BitBtn(QWidget *parent, const char *name, const char *hint, vcl::TModalResult result)
{
    auto *button = new vcl::TBitBtn(parent);
    button->SetName(name);
    button->SetHint(hint);
    button->setFixedSize(26, 26);
    button->SetModalResult(result);
    dialogparts::LoadPicture(button);
    return button;
}

vcl::TBitBtn *CancelButton(QWidget *parent, const char *name)
{
    vcl::TBitBtn *button = BitBtn(parent, name, "Cancel", vcl::mrCancel);
    button->SetCancel(true);
    return button;
}

vcl::TLabel *Label(QWidget *parent, const char *name, const std::string &caption, int left, int top,
                   int pixelSize)
{
    auto *label = new vcl::TLabel(parent);
    label->SetName(name);
    label->SetFontPixelSize(pixelSize);
    label->SetCaption(caption);
    label->move(left, top);
    return label;
}

vcl::TLabel *FixedLabel(QWidget *parent, const char *name, const std::string &caption, const QRect &bounds,
                        int pixelSize)
{
    auto *label = new vcl::TLabel(parent);
    label->SetName(name);
    // Fixed before it gets a font and a caption, so it never measures either.
    label->SetAutoSize(false);
    label->SetFontPixelSize(pixelSize);
    label->SetCaption(caption);
    label->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
    return label;
}

vcl::TPanel *LoweredPanel(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *panel = new vcl::TPanel(parent);
    panel->SetName(name);
    panel->SetBevelOuter(vcl::bvNone);
    panel->SetBevelInner(vcl::bvLowered);
    panel->SetBounds(left, top, width, height);
    return panel;
}

vcl::TImage *Preview(QWidget *parent, const char *name, int left, int top)
{
    // The panel is 4 pixels larger than the image each way, which leaves 2 pixels for the bevel on
    // every side. 133 x 70 is only the starting size: GlyphListPage resizes the image to glyph
    // size times zoom.
    vcl::TPanel *panel = LoweredPanel(parent, "", left, top, 137, 74);
    auto *image = new vcl::TImage(panel);
    image->SetName(name);
    image->SetBounds(2, 2, 133, 70);
    return image;
}

TBmpGrid *GlyphGrid(QWidget *parent, const char *name)
{
    auto *grid = new TBmpGrid(parent);
    grid->SetName(name);
    grid->SetBorderNone(true);
    grid->SetColor(gdi::clSilver);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    return grid;
}

std::string ZoomCaption(int zoom)
{
    return std::to_string(zoom) + "x";
}

std::string FormatCaption(int width, int height)
{
    // The parameters come width first but the text height first: width 32 and height 16 read "16 x
    // 32".
    return std::to_string(height) + " x " + std::to_string(width);
}

void FillBar(vcl::TDockBar *bar, std::initializer_list<BarItem> items)
{
    int right = 4; // where the bar's own margin puts the first control
    for (const BarItem &item : items) {
        // Items must come in rising order of left. With 26 pixel buttons at 4, 30 and 60, right
        // goes 30, then 56, so only the third gets a gap, of 4. An item placed at or before right
        // gets none and simply follows its neighbour.
        if (item.left > right)
            bar->AddGap(item.left - right);
        bar->AddControl(item.control);
        right = item.left + item.control->width();
    }
}

} // namespace formparts
