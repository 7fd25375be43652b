/*
 * Builds the glyph list page and carries out its commands. A click in Grid1 runs TakeListGlyph,
 * which hands the bitmap to the first preview, the test buttons, the caller's ResultBitmap and the
 * painter; button clicks meet in GlyphListKommandos, which finds the command by comparing the
 * sender with a table. The four size fields and the two zoom factors are shared state: commands
 * change them, and UpdateZoomDisplay turns them into captions and preview sizes. When opening,
 * settings and the incoming glyph have to be in place before the limits are checked and the
 * display is updated.
 */
#include "editor/glyphlistpage.h"

#include "editor/dialogs/formparts.h"
#include "editor/dialogs/wbdir.h"
#include "editor/editorcall.h"
#include "editor/editorsettings.h"
#include "editor/pagekeys.h"
#include "platform/rtl/checked.h"
#include "platform/rtl/errors.h"
#include "vcl/form.h"

#include <algorithm>
#include <string>

namespace {

// One zoom click: the opposite button comes back, and the factor stops at its
// limit with this button disabled. A stored factor outside 1..4 is only
// tested after the step: plus on 7 gives 4, minus on 7 gives 6.
void ZoomStep(int16_t &zoom, int step, vcl::TSpeedButton *self, vcl::TSpeedButton *opposite)
{
    // Enabled before the limit test, because a step away from one limit makes the opposite step
    // possible again.
    opposite->SetEnabled(true);
    zoom = rtl::Add16(zoom, step);
    // Only the limit in the direction of the step is tested. Plus on 3 gives 4, which meets the
    // maximum and disables the plus button; minus on 4 gives 3 and leaves both enabled.
    const bool atLimit = step > 0 ? zoom >= formparts::kMaxZoom : zoom <= formparts::kMinZoom;
    if (atLimit) {
        zoom = step > 0 ? formparts::kMaxZoom : formparts::kMinZoom;
        self->SetEnabled(false);
    }
}

// A stored factor at a limit opens with that limit's button disabled.
void DisableZoomAtLimit(int zoom, vcl::TSpeedButton *zoomIn, vcl::TSpeedButton *zoomOut)
{
    // Only an exact hit disables a button. A stored 7 matches neither limit, so both buttons stay
    // as they are and the next click corrects the factor.
    if (zoom == formparts::kMaxZoom)
        zoomIn->SetEnabled(false);
    else if (zoom == formparts::kMinZoom)
        zoomOut->SetEnabled(false);
}

// A blue zoom read-out in its small lowered panel.
vcl::TLabel *ZoomLabel(QWidget *parent, const char *name, int left, int top)
{
    vcl::TPanel *panel = formparts::LoweredPanel(parent, "", left, top, 33, 25);
    // The label is 17 pixels wide and starts at 8, leaving 8 on the right of the 33 pixel panel.
    vcl::TLabel *label = formparts::FixedLabel(panel, name, "1x", QRect(8, 4, 17, 16));
    label->SetFontColor(gdi::clBlue);
    return label;
}

// "Format:" and the size read-out in their lowered row.
vcl::TLabel *FormatRow(QWidget *parent, const char *name, int top)
{
    // 4 plus 137 ends at 141, which keeps the same 4 pixel margin on the right of the 145 pixel
    // preview column.
    vcl::TPanel *row = formparts::LoweredPanel(parent, "", 4, top, 137, 25);
    formparts::Label(row, "", "Format:", 4, 4);
    vcl::TLabel *label = formparts::FixedLabel(row, name, "", QRect(56, 4, 49, 16));
    return label;
}

// Makes one of the two sample buttons without a picture; TakeListGlyph supplies glyph and image
// count later. At 66 pixels wide, one at 4 ends at 70 and the next starts at 74. The one created
// with enabled false shows the same strip in a disabled button.
vcl::TBitBtn *TestButton(QWidget *parent, const char *name, int left, bool enabled)
{
    auto *button = new vcl::TBitBtn(parent);
    button->SetName(name);
    button->SetCaption("Test");
    button->SetBounds(left, 152, 66, 37);
    button->SetEnabled(enabled);
    return button;
}

} // namespace

// Creates all controls first, then attaches handlers, tab order and keys, since those steps read
// the member pointers, which hold nothing usable until assigned here. The handlers capture this,
// so they may run only while the page exists.
GlyphListPage::GlyphListPage(EditorPages &host, QWidget *parent) : vcl::TDockSite(parent), host_(host)
{
    SetName("GlyphListPage");
    const auto command = [this](vcl::TObject *sender) { GlyphListKommandos(sender); };

    DockBar5 = formparts::PageBar(this, "DockBar5", "DockBar5", formparts::kPageBarOptions);
    DockBar5->SetFloatingBounds(0, 0, 124, 189);
    btnOk = formparts::BitBtn(DockBar5, "btnOk", "Ok", vcl::mrOk);
    btnOk->SetDefault(true);
    btnCancel1 = formparts::CancelButton(DockBar5, "btnCancel1");
    btnChangeDir = formparts::SpeedButton(DockBar5, "btnChangeDir", "Change directory");
    btnCopyToFavouriteList = formparts::SpeedButton(DockBar5, "btnCopyToFavouriteList", "Add to favourite list");
    btnPaint1 = formparts::SpeedButton(DockBar5, "btnPaint1", "Paint-Editor");
    btnOptions = formparts::SpeedButton(DockBar5, "btnOptions", "Options");
    // The numbers are left offsets, 26 pixels apart; btnOptions starts 58 after btnPaint1 and so
    // stands apart from the group.
    formparts::FillBar(DockBar5, {{btnOk, 4}, {btnCancel1, 30}, {btnChangeDir, 56},
                                  {btnCopyToFavouriteList, 82}, {btnPaint1, 108}, {btnOptions, 166}});

    PreviewPanel = new vcl::TPanel(Client());
    PreviewPanel->SetName("PreviewPanel");
    PreviewPanel->SetBevelOuter(vcl::bvNone);
    PreviewPanel->SetWidth(145);
    PreviewPanel->SetAlign(vcl::alRight);

    // The zero bounds are only a start: alClient below gives the panel the room that PreviewPanel
    // leaves on its right.
    PanelGrid1 = formparts::LoweredPanel(Client(), "PanelGrid1", 0, 0, 0, 0);
    // The panel's own raised edge around its lowered one, so the grid sits
    // two pixels in.
    PanelGrid1->SetBevelOuter(vcl::bvRaised);
    PanelGrid1->SetAlign(vcl::alClient);
    PanelGrid1->OnResize = [this](vcl::TObject *sender) { PanelGrid1Resize(sender); };
    Grid1 = formparts::GlyphGrid<TBmpGrid>(PanelGrid1, "Grid1");
    Grid1->OnClick = [this](vcl::TObject *sender) { GridClick(sender); };
    Grid1->OnDblClick = [this](vcl::TObject *sender) { GridDblClick(sender); };
    Grid1->SetDefaultColWidth(124);
    Grid1->SetOptions(vcl::goHorzLine | vcl::goDrawFocusSelected | vcl::goRowSelect | vcl::goThumbTracking);
    Grid1->SetInitFileList(true);
    // Fitting starts switched off, with the default column width of 124; FitColumns switches it
    // on.
    Grid1->SetFitToWidth(false);
    Grid1->SetAlign(vcl::alClient);

    QWidget *column = PreviewPanel;
    btnZoomP1 = formparts::SpeedButtonAt(column, "btnZoomP1", "Zoom in", 4, 4);
    btnZoomM1 = formparts::SpeedButtonAt(column, "btnZoomM1", "Zoom out", 30, 4);
    lbZoom1 = ZoomLabel(column, "lbZoom1", 56, 4);
    btnSaveAs = formparts::SpeedButtonAt(column, "btnSaveAs", "Save bitmap as...", 116, 4);
    formparts::Label(column, "", "From Bitmap-List:", 4, 36);
    Image1 = formparts::Preview(column, "Image1", 4, 52);
    lbBitmapFormat = FormatRow(column, "lbBitmapFormat", 124);
    btnTest1 = TestButton(column, "btnTest1", 4, true);
    btnTest2 = TestButton(column, "btnTest2", 74, false);

    Bevel1 = new vcl::TBevel(column);
    Bevel1->SetName("Bevel1");
    Bevel1->SetShape(vcl::bsTopLine);
    Bevel1->SetBounds(2, 192, 142, 2);

    btnZoomP2 = formparts::SpeedButtonAt(column, "btnZoomP2", "Zoom in", 4, 202);
    btnZoomM2 = formparts::SpeedButtonAt(column, "btnZoomM2", "Zoom out", 30, 202);
    lbZoom2 = ZoomLabel(column, "lbZoom2", 56, 202);
    btnEditButtonBmp = formparts::SpeedButtonAt(column, "btnEditButtonBmp", "Edit Bitmap from Button", 90, 202);
    btnSaveBtnBmp = formparts::SpeedButtonAt(column, "btnSaveBtnBmp", "Save bitmap from button", 116, 202);
    formparts::Label(column, "", "From Button:", 4, 234);
    Image2 = formparts::Preview(column, "Image2", 4, 250);
    lbBitmapFormatOrg = FormatRow(column, "lbBitmapFormatOrg", 322);

    // btnOk is wired apart from the loop because it is a TBitBtn and the loop takes speed buttons.
    // btnCancel1 and the two test buttons get no command from this page.
    btnOk->OnClick = command;
    // A new command button needs an entry here and a row in the table of GlyphListKommandos. With
    // the entry alone, a click would do no more than refresh the zoom display.
    for (vcl::TSpeedButton *button : {btnChangeDir, btnCopyToFavouriteList, btnPaint1, btnOptions, btnZoomP1,
                                      btnZoomM1, btnSaveAs, btnZoomP2, btnZoomM2, btnEditButtonBmp, btnSaveBtnBmp})
        button->OnClick = command;

    // Top to bottom, left to right: the toolbar, the list, the previews.
    formparts::SetTabOrder({btnOk, btnCancel1, btnChangeDir, btnCopyToFavouriteList, btnPaint1, btnOptions, Grid1,
                              btnZoomP1, btnZoomM1, btnSaveAs, btnTest1, btnTest2, btnZoomP2, btnZoomM2,
                              btnEditButtonBmp, btnSaveBtnBmp});

    SaveDlg = std::make_unique<vcl::TSaveDialog>(&host_.Form());
    // The keys drive the first preview only; the zoom pair of Image2 is not bound to them.
    AddZoomKeys(this, &host_.Form(), btnZoomP1, btnZoomM1);
}

// Remembers the foreign button so that GlyphListKommandos can recognise it as sender, and replaces
// its click handler. One button is remembered at a time: after a second call, the first still
// reaches the handler but matches no row. The handler captures this page, so the page has to exist
// for as long as the button can be clicked.
void GlyphListPage::BindOptionsButton(vcl::TSpeedButton *button)
{
    otherOptionsButton_ = button;
    button->OnClick = [this](vcl::TObject *sender) { GlyphListKommandos(sender); };
}

// Reads Zoom1 and Zoom2, so ApplySettings has to come first. It disables but never enables, so it
// cannot undo what ShowButtonGlyph switched off for an empty glyph.
void GlyphListPage::DisableZoomsAtLimits()
{
    DisableZoomAtLimit(Zoom1, btnZoomP1, btnZoomM1);
    DisableZoomAtLimit(Zoom2, btnZoomP2, btnZoomM2);
}

// Copies the glyph into Image2's own picture and records its size. The preview itself is not
// resized here; that waits for the next UpdateZoomDisplay, which multiplies the recorded size by
// Zoom2.
void GlyphListPage::ShowButtonGlyph(const gdi::TBitmap &glyph)
{
    gdi::TBitmap &buttonGlyph = Image2->Picture();
    buttonGlyph.Assign(&glyph);
    // Both zoom buttons have to go off together, since a click on either one would enable the
    // other through ZoomStep.
    if (buttonGlyph.Height() == 0 || buttonGlyph.Width() == 0) {
        btnZoomM2->SetEnabled(false);
        btnZoomP2->SetEnabled(false);
        btnSaveBtnBmp->SetEnabled(false);
        btnEditButtonBmp->SetEnabled(false);
    }
    ButtonGlyphWidth = rtl::Int16(buttonGlyph.Width());
    ButtonGlyphHeight = rtl::Int16(buttonGlyph.Height());
    lbBitmapFormatOrg->SetCaption(formparts::FormatCaption(ButtonGlyphWidth, ButtonGlyphHeight));
}

// Works on a local copy until the bitmap is known to be good; the preview, ResultBitmap and
// painter are touched only after the last early return. That order is what keeps the old selection
// whole when loading fails.
void GlyphListPage::TakeListGlyph()
{
    const std::string fileName = Grid1->FileName();
    // The grid has just read the entry; only what it could not load is tried
    // again, so that a failure leaves everything as it is.
    gdi::TBitmap picture;
    picture.Assign(&Grid1->LoadedBitmap());
    if (picture.Empty()) {
        try {
            picture.LoadFromFile(fileName);
        } catch (const std::exception &) {
            return; // no entry, a file gone or not a bitmap: nothing changes
        }
    }
    Image1->SetPicture(picture);
    host_.ShowStatus(fileName);
    ListGlyphWidth = rtl::Int16(picture.Width());
    ListGlyphHeight = rtl::Int16(picture.Height());
    lbBitmapFormat->SetCaption(formparts::FormatCaption(ListGlyphWidth, ListGlyphHeight));

    // A strip taller than wide or of more than four images is still a
    // picture: the test buttons show it with the nearest count they take.
    const int images = ListGlyphHeight == 0 ? 2 : ListGlyphWidth / ListGlyphHeight;
    // The image count is width divided by height: 64 by 16 gives 4, 96 by 16 gives 6 and is cut to
    // 4, and 16 by 32 gives 0 and is raised to 1. A height of 0 takes 2 instead of dividing by
    // zero.
    for (vcl::TBitBtn *button : {btnTest1, btnTest2}) {
        button->SetNumGlyphs(std::clamp(images, 1, 4));
        button->SetGlyph(picture);
    }
    // ResultBitmap follows each successful selection, not just Ok, so the caller has to go by the
    // modal result to tell whether the choice was confirmed.
    host_.Call().ResultBitmap.Assign(&picture);
    host_.EditInPainter(picture);
    // Comes last because it computes Image1's size from the width and height stored above.
    UpdateZoomDisplay();
}

// Brings captions and preview sizes in line with the current fields; changing a zoom or size field
// shows nothing until this runs. A 16 by 16 glyph at factor 3 gets a 48 by 48 preview, and a glyph
// without size gets 0 by 0.
void GlyphListPage::UpdateZoomDisplay()
{
    lbZoom1->SetCaption(formparts::ZoomCaption(Zoom1));
    lbZoom2->SetCaption(formparts::ZoomCaption(Zoom2));
    host_.ShowPainterZoom();
    Image1->resize(rtl::Mul16(ListGlyphWidth, Zoom1), rtl::Mul16(ListGlyphHeight, Zoom1));
    Image2->resize(rtl::Mul16(ButtonGlyphWidth, Zoom2), rtl::Mul16(ButtonGlyphHeight, Zoom2));
}

// Runs the row whose button is the sender, then refreshes the zoom display. A sender found in no
// row still causes the refresh, while an exception from a command, such as saving an empty
// picture, skips it.
void GlyphListPage::GlyphListKommandos(vcl::TObject *Sender)
{
    struct Command {
        vcl::TObject *button;
        void (*run)(GlyphListPage &page);
    };
    const auto editOptions = [](GlyphListPage &page) { page.host_.EditOptions(); };
    // The table is built on each call because it holds this page's own button pointers. The
    // lambdas capture nothing, which lets them convert to plain function pointers, so they reach
    // the page through their parameter.
    const Command commands[] = {
        {btnOptions, editOptions},
        {otherOptionsButton_, editOptions},
        {btnOk,
         [](GlyphListPage &page) {
             // Takes the selection again, so Ok works on the grid's current entry even if no click
             // came first. The window closes with mrOk whether or not that entry could be loaded.
             page.TakeListGlyph();
             page.host_.Form().SetModalResult(vcl::mrOk);
         }},
        {btnChangeDir,
         [](GlyphListPage &page) {
             // A reference, not a copy: the dialog gets the call record's own string, which
             // ListGlyphDir and SaveGlyph read as well.
             std::string &glyphDir = page.host_.Call().GlyphDir;
             ExecuteDirDialog(&page.host_.Form(), glyphDir);
             page.Grid1->SetDirectory(glyphDir);
         }},
        {btnCopyToFavouriteList, [](GlyphListPage &page) { page.host_.AddFavourite(page.Grid1->FileName()); }},
        {btnPaint1, [](GlyphListPage &page) { page.host_.ShowPage(EditorPage::PaintEditor); }},
        {btnSaveAs, [](GlyphListPage &page) { page.SaveGlyph("Save selected bitmap", page.Image1->Picture()); }},
        {btnSaveBtnBmp,
         [](GlyphListPage &page) { page.SaveGlyph("Save bitmap from button", page.Image2->Picture()); }},
        {btnEditButtonBmp,
         [](GlyphListPage &page) {
             page.host_.EditInPainter(page.Image2->Picture());
             page.host_.ShowPage(EditorPage::PaintEditor);
         }},
        {btnZoomP1, [](GlyphListPage &page) { ZoomStep(page.Zoom1, +1, page.btnZoomP1, page.btnZoomM1); }},
        {btnZoomM1, [](GlyphListPage &page) { ZoomStep(page.Zoom1, -1, page.btnZoomM1, page.btnZoomP1); }},
        {btnZoomP2, [](GlyphListPage &page) { ZoomStep(page.Zoom2, +1, page.btnZoomP2, page.btnZoomM2); }},
        {btnZoomM2, [](GlyphListPage &page) { ZoomStep(page.Zoom2, -1, page.btnZoomM2, page.btnZoomP2); }},
    };
    for (const Command &command : commands)
        if (Sender == command.button)
            command.run(*this);
    UpdateZoomDisplay();
}

// Serves both previews with a title for each. An empty picture is refused with an exception before
// any dialog opens.
void GlyphListPage::SaveGlyph(const std::string &title, const gdi::TBitmap &picture)
{
    if (picture.Empty())
        throw rtl::EInvalidGraphic("There is no picture to save.");
    SaveDlg->Title = title;
    SaveDlg->InitialDir = host_.Call().GlyphDir;
    SaveDlg->DefaultExt = "bmp";
    SaveDlg->Filter = "Bitmap|*.bmp";
    SaveDlg->Options = vcl::ofOverwritePrompt | vcl::ofHideReadOnly;
    // The form's one dialog keeps the name chosen last and proposes it again.
    if (!SaveDlg->Execute())
        return;
    picture.SaveToFile(SaveDlg->FileName);
    // Reads the directory again so that a file just saved there appears in the list. It is not
    // reached when the dialog is cancelled or saving throws.
    Grid1->ReadFileList();
}

void GlyphListPage::GridClick(vcl::TObject *Sender)
{
    if (Sender == Grid1)
        TakeListGlyph();
}

// Selects like a single click and then closes the window as Ok does.
void GlyphListPage::GridDblClick(vcl::TObject *Sender)
{
    if (Sender == Grid1) {
        TakeListGlyph();
        host_.Form().SetModalResult(vcl::mrOk);
    }
}

void GlyphListPage::PanelGrid1Resize(vcl::TObject *)
{
    Grid1->Invalidate();
}

// Reads GlyphDir at the moment of the call, so the call record has to hold the wanted directory by
// then.
void GlyphListPage::ListGlyphDir()
{
    Grid1->SetDirectory(host_.Call().GlyphDir);
}

void GlyphListPage::PaintButtonGlyph()
{
    host_.EditInPainter(Image2->Picture());
}

void GlyphListPage::FitColumns()
{
    Grid1->SetFitToWidth(true);
}

// Hands out the live picture, not a copy. A caller that changes it leaves ListGlyphWidth and
// ListGlyphHeight as they were, and the preview goes on being sized by those.
gdi::TBitmap &GlyphListPage::ListPreview()
{
    return Image1->Picture();
}

// Kept apart from ApplySettings so that new grid values can be applied without touching zoom
// factors or the bar's position.
void GlyphListPage::ApplyGridOptions(const GridOptions &options)
{
    Grid1->SetColCount(options.Grid1ColCount);
    Grid1->SetDefaultRowHeight(options.Grid1RowHeight);
}

// Writes just the two grid fields and leaves the rest of options as the caller filled it.
void GlyphListPage::TakeGridOptions(GridOptions &options) const
{
    options.Grid1ColCount = Grid1->ColCount();
    options.Grid1RowHeight = Grid1->DefaultRowHeight();
}

// Stores the zoom factors without showing them: button states and preview sizes follow through
// DisableZoomsAtLimits and UpdateZoomDisplay.
void GlyphListPage::ApplySettings(const EditorSettings &settings)
{
    ApplyGridOptions(settings.Options);
    // The zoom commands bring a stored preview zoom back into 1..4.
    Zoom1 = static_cast<int16_t>(settings.Zoom1);
    Zoom2 = static_cast<int16_t>(settings.Zoom2);
    // The kit refuses a position a bar's options do not allow.
    DockBar5->SetDockPosition(settings.DockModes[kGlyphListDockBar]);
}

// Counterpart of ApplySettings, writing only this page's fields. A stored zoom of 7 that no zoom
// click has corrected goes back as 7.
void GlyphListPage::TakeSettings(EditorSettings &settings) const
{
    TakeGridOptions(settings.Options);
    settings.Zoom1 = Zoom1;
    settings.Zoom2 = Zoom2;
    settings.DockModes[kGlyphListDockBar] = DockBar5->DockPosition();
}
