// The editor window's frame and life cycle.
#include "editor/wbpictavo.h"

#include "editor/dialogs/dlgoptions.h"
#include "editor/dialogs/formparts.h"
#include "editor/editorcall.h"
#include "editor/favouritelistpage.h"
#include "editor/glyphlistpage.h"
#include "editor/painteditorpage.h"
#include "editor/screenreadernames.h"
#include "vcl/application.h"

#include <string>

namespace {

// Only the notebook column of the designed 535 pixels is ever visible.
constexpr int kHeldOuterWidth = 432;
constexpr int kDesignedClientWidth = 535;
constexpr int kDesignedClientHeight = 434;
// With the notebook's 413 pixels this fills the designed client height: 413 + 21 = 434.
constexpr int kStatusPanelHeight = 21;
constexpr int kStatusFontSize = 11;

} // namespace

// Each page receives the window as its host while later pages and the status labels do not exist
// yet, so a page's constructor must not call back into, say, ShowStatus, which uses lbStatusLine.
TwbPictavo::TwbPictavo(EditorCall &call, QWidget *owner) : vcl::TForm(owner), call_(call)
{
    SetName("wbPictavo");
    SetCaption("Pictavo");
    SetFont(gdi::TFont{});
    setWindowIcon(formparts::WindowIcon());
    // A dialog border: the client size is fixed, and FormResize holds the
    // outer width.
    SetClientSize(kDesignedClientWidth, kDesignedClientHeight);

    NBook = new vcl::TNotebook(this);
    NBook->SetName("NBook");
    NBook->SetBounds(0, 0, 425, 413);
    NBook->SetTabSize(141, 24);
    NBook->SetActiveTabFont(gdi::clYellow, 16, true);
    // The order of the pages has to match EditorPage, because NBookPageChange casts the notebook's
    // index straight to it.
    NBook->AddPage("&Glyph list", GlyphList = new GlyphListPage(*this, NBook->PageParent()));
    NBook->AddPage("&Favourite list", FavouriteList = new FavouriteListPage(*this, NBook->PageParent()));
    NBook->AddPage("&Paint editor", PaintEditor = new PaintEditorPage(*this, NBook->PageParent()));
    // The handler uses lbStatusLine and lbXY, which are created below, so no page change may
    // happen before then.
    NBook->OnPageChange = [this](vcl::TObject *sender, int index) { NBookPageChange(sender, index); };

    StatusPanel = formparts::LoweredPanel(this, "StatusPanel", 0, 0, 0, kStatusPanelHeight);
    StatusPanel->SetAlign(vcl::alBottom);
    lbStatusLine = formparts::FixedLabel(StatusPanel, "lbStatusLine", "", QRect(4, 4, 349, 13), kStatusFontSize);
    lbXY = formparts::Label(StatusPanel, "lbXY", "X: 0 Y: 0", 474, 4);
    lbXY->SetFontPixelSize(kStatusFontSize);
    lbXY->SetBounds(474, 4, 41, 13);
    PaintEditor->SetStatusLine(lbXY);
    NameForScreenReaders(*this);

    vcl::Guarded([this] { FormCreate(); });
}

TwbPictavo::~TwbPictavo() = default;

// LoadSettings comes last: it takes the window's state at that moment as the fallback for values
// it cannot read.
void TwbPictavo::FormCreate()
{
    SetCaption(Caption() + " 16 Bit Version");
    FavouriteList->CreateFavouriteSet();
    PaintEditor->DockToolsBar();
    LoadSettings();
}

// Each page contributes its steps at their places; an error in any of them
// skips the rest, as in any handler.
void TwbPictavo::FormShow()
{
    const bool opensOnPainter = StartPage == PageIndex(EditorPage::PaintEditor);

    GlyphList->DisableZoomsAtLimits();
    GlyphList->ListGlyphDir();
    PaintEditor->ShowGrid();
    // Designed at 474, the label would lie beyond the held width of 432; at 4 it shares
    // lbStatusLine's place.
    lbXY->SetLeft(4);
    PaintEditor->DisableSelectToolWhenZoomed();
    FavouriteList->AttachList();
    FavouriteList->RefillFavouriteSet();
    GlyphList->ShowButtonGlyph(call_.ResultBitmap);

    NBook->SetPageIndex(StartPage);
    lbStatusLine->SetVisible(true);
    lbXY->SetVisible(false);
    // Sets what NBookPageChange sets for the paint page, without relying on SetPageIndex to report
    // a change.
    if (opensOnPainter) {
        lbStatusLine->SetVisible(false);
        lbXY->SetVisible(true);
        PaintEditor->PaintPreview();
    }
    GlyphList->TakeListGlyph();
    if (opensOnPainter)
        GlyphList->PaintButtonGlyph();
    // The grids of hidden pages must have their real width before they fit.
    vcl::SendPendingResizes(NBook);
    GlyphList->FitColumns();
    FavouriteList->FitColumns();
    GlyphList->UpdateZoomDisplay();
}

void TwbPictavo::FormActivate()
{
    FormResize();
}

void TwbPictavo::FormResize()
{
    // Setting the width can bring this handler round again, and the test ends that: a 535 pixel
    // client area is narrowed to 432, and the next call finds 432 and does nothing.
    if (OuterWidth() != kHeldOuterWidth)
        SetOuterWidth(kHeldOuterWidth);
}

// Saving reads the favourites page too, so it runs while the favourite set still exists.
void TwbPictavo::FormHide()
{
    SaveSettings();
    FavouriteList->DropFavouriteSet();
}

// lbStatusLine belongs to the glyph list and lbXY to the painter; the favourite list shows
// neither. An index that names no page leaves both as they are.
void TwbPictavo::NBookPageChange(vcl::TObject *, int index)
{
    switch (static_cast<EditorPage>(index)) {
    case EditorPage::GlyphList:
        lbStatusLine->SetVisible(true);
        lbXY->SetVisible(false);
        break;
    case EditorPage::FavouriteList:
        lbStatusLine->SetVisible(false);
        lbXY->SetVisible(false);
        break;
    case EditorPage::PaintEditor:
        lbStatusLine->SetVisible(false);
        lbXY->SetVisible(true);
        PaintEditor->PaintPreview();
        break;
    default: // an index that names no page
        break;
    }
}

void TwbPictavo::ShowPage(EditorPage page)
{
    NBook->SetPageIndex(PageIndex(page));
}

// The caption is set even while the label is hidden, so the text is there when the glyph list
// shows it again.
void TwbPictavo::ShowStatus(const std::string &text)
{
    lbStatusLine->SetCaption(text);
}

void TwbPictavo::EditInPainter(const gdi::TBitmap &picture)
{
    PaintEditor->Edit(picture);
}

void TwbPictavo::ShowPainterZoom()
{
    PaintEditor->ShowZoom();
}

gdi::TBitmap &TwbPictavo::ListPreview()
{
    return GlyphList->ListPreview();
}

void TwbPictavo::AddFavourite(const std::string &fileName)
{
    FavouriteList->AddFavourite(fileName);
}

// The dialog works on a local copy, so when it returns false the grids and DllLoadMode stay
// untouched. Accepted options reach DELPHI.INI only when FormHide saves.
void TwbPictavo::EditOptions()
{
    GridOptions options = TakeGridOptions();
    if (!ExecuteOptionsDialog(this, options))
        return;
    ApplyGridOptions(options);
    // The new counts give new column widths.
    GlyphList->FitColumns();
    FavouriteList->FitColumns();
}

void TwbPictavo::ServeByGlyphListCommands(vcl::TSpeedButton *button)
{
    GlyphList->BindOptionsButton(button);
}
