// The editor window's frame and life cycle.
#include "editor/wbpictavo.h"

#include "editor/callstate.h"
#include "editor/formparts.h"
#include "platform/rtl/checked.h"
#include "vcl/application.h"

#include <string>

namespace {

// Only the notebook column of the designed 535 pixels is ever visible.
constexpr int HeldOuterWidth = 432;
constexpr int DesignedClientWidth = 535;
constexpr int DesignedClientHeight = 434;
constexpr int StatusPanelHeight = 21;
constexpr int StatusFontSize = 11;

// A stored factor at a limit opens with that limit's button disabled.
void DisableZoomAtLimit(int zoom, vcl::TSpeedButton *zoomIn, vcl::TSpeedButton *zoomOut)
{
    if (zoom == formparts::MaxZoom)
        zoomIn->SetEnabled(false);
    else if (zoom == formparts::MinZoom)
        zoomOut->SetEnabled(false);
}

} // namespace

TwbPictavo::TwbPictavo(QWidget *owner) : vcl::TForm(owner)
{
    SetName("wbPictavo");
    SetCaption("Pictavo");
    SetFont(gdi::TFont{});
    SetClientSize(DesignedClientWidth, DesignedClientHeight);
    // A dialog border cannot be dragged; FormResize holds the width.
    setFixedHeight(DesignedClientHeight);

    NBook = new vcl::TNotebook(this);
    NBook->SetName("NBook");
    NBook->SetBounds(0, 0, 425, 413);
    NBook->SetTabSize(141, 24);
    NBook->SetActiveTabFont(gdi::clYellow, 16, true);
    NBook->AddPage("&Glyph list", CreateGlyphListPage());
    NBook->AddPage("&Favourite list", CreateFavouriteListPage());
    NBook->AddPage("&Paint editor", CreatePaintEditorPage());
    NBook->OnPageChange = [this](vcl::TObject *sender, int index) { NBookPageChange(sender, index); };

    StatusPanel = formparts::LoweredPanel(this, "StatusPanel", 0, 0, 0, StatusPanelHeight);
    StatusPanel->SetAlign(vcl::alBottom);
    lbStatusLine = formparts::Label(StatusPanel, "lbStatusLine", "", 4, 4, StatusFontSize);
    lbStatusLine->SetAutoSize(false);
    lbStatusLine->SetBounds(4, 4, 349, 13);
    lbXY = formparts::Label(StatusPanel, "lbXY", "X: 0 Y: 0", 474, 4, StatusFontSize);
    lbXY->SetBounds(474, 4, 41, 13);
    Painter1->SetStatusLine(lbXY);

    SaveDlg = std::make_unique<vcl::TSaveDialog>(this);

    vcl::Guarded([this] { FormCreate(); });
}

TwbPictavo::~TwbPictavo() = default;

void TwbPictavo::FormCreate()
{
    SetCaption(Caption() + " 16 Bit Version");
    FavouriteSet = std::make_unique<rtl::TStringList>();
    FavouriteSet->SetSorted(true);
    FavouriteSet->SetDuplicates(rtl::dupError);
    DockBar2->SetDockPosition(vcl::dkLeft);
    LoadSettings();
}

void TwbPictavo::FormShow()
{
    DisableZoomAtLimit(Zoom1, btnZoomP1, btnZoomM1);
    DisableZoomAtLimit(Zoom2, btnZoomP2, btnZoomM2);
    Grid1->SetDirectory(GlyphDir);
    Painter1->SetGrid(btnPntGrid->Down());
    lbXY->SetLeft(4);
    if (Painter1->Zoomfactor() > 1)
        btnToolMarkieren->SetEnabled(false);
    Grid2->SetExtFileList(&ListBox1->Items());
    RefillFavouriteSet();

    gdi::TBitmap &buttonGlyph = Image2->Picture();
    buttonGlyph.Assign(ResultBitmap.get());
    if (buttonGlyph.Height() == 0 || buttonGlyph.Width() == 0) {
        btnZoomM2->SetEnabled(false);
        btnZoomP2->SetEnabled(false);
        btnSaveBtnBmp->SetEnabled(false);
        btnEditButtonBmp->SetEnabled(false);
    }
    ButtonGlyphWidth = rtl::Int16(buttonGlyph.Width());
    ButtonGlyphHeight = rtl::Int16(buttonGlyph.Height());
    lbBitmapFormatOrg->SetCaption(formparts::FormatCaption(ButtonGlyphWidth, ButtonGlyphHeight));

    NBook->SetPageIndex(StartPage);
    lbStatusLine->SetVisible(true);
    lbXY->SetVisible(false);
    if (StartPage == 2) {
        lbStatusLine->SetVisible(false);
        lbXY->SetVisible(true);
        Painter1->PaintPreview();
    }
    TakeListGlyph();
    if (StartPage == 2)
        Painter1->SetGlyph(Image2->Picture());
    // The grids of hidden pages must have their real width before they fit.
    vcl::SendPendingResizes(NBook);
    Grid1->SetFitToWidth(true);
    Grid2->SetFitToWidth(true);
    UpdateZoomDisplay();
}

void TwbPictavo::FormActivate()
{
    FormResize();
}

void TwbPictavo::FormResize()
{
    if (OuterWidth() != HeldOuterWidth)
        SetOuterWidth(HeldOuterWidth);
}

void TwbPictavo::FormHide()
{
    SaveSettings();
    FavouriteSet.reset();
}

void TwbPictavo::NBookPageChange(vcl::TObject *, int index)
{
    switch (index) {
    case 0:
        lbStatusLine->SetVisible(true);
        lbXY->SetVisible(false);
        break;
    case 1:
        lbStatusLine->SetVisible(false);
        lbXY->SetVisible(false);
        break;
    case 2:
        lbStatusLine->SetVisible(false);
        lbXY->SetVisible(true);
        Painter1->PaintPreview();
        break;
    default:
        break;
    }
}
