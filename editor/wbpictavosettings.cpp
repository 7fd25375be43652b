// Where each of the settings lives in the editor window while it is open.
#include "editor/editorcall.h"
#include "editor/favouritelistpage.h"
#include "editor/glyphlistpage.h"
#include "editor/painteditorpage.h"
#include "editor/wbpictavo.h"
#include "platform/rtl/errors.h"
#include "vcl/hostwindow.h"

void TwbPictavo::LoadSettings()
{
    // What cannot be read keeps the window's designed value.
    const EditorSettings designed = TakeSettings();
    ApplySettings(ReadEditorSettings(kEditorIniFileName, designed,
                                     [](const std::exception &error) { rtl::Application::ShowException(error); }));
}

void TwbPictavo::SaveSettings()
{
    // An entry that cannot be kept as one line (a glyph directory whose name
    // holds a line break, say) is named once; everything else is saved.
    const std::vector<std::string> leftOut = WriteEditorSettings(kEditorIniFileName, TakeSettings());
    if (leftOut.empty())
        return;
    std::string message;
    for (const std::string &line : leftOut)
        message += (message.empty() ? "" : "\n") + line;
    rtl::Application::ShowException(message);
}

std::array<vcl::TDockBar *, kDockBarCount> TwbPictavo::DockBars() const
{
    return {PaintEditor->DockBar1, PaintEditor->DockBar2, PaintEditor->DockBar3, FavouriteList->DockBar4,
            GlyphList->DockBar5};
}

void TwbPictavo::ApplyGridOptions(const GridOptions &options)
{
    GlyphList->Grid1->SetColCount(options.Grid1ColCount);
    FavouriteList->Grid2->SetColCount(options.Grid2ColCount);
    GlyphList->Grid1->SetDefaultRowHeight(options.Grid1RowHeight);
    FavouriteList->Grid2->SetDefaultRowHeight(options.Grid2RowHeight);
    DllLoadMode = options.DllLoadMode;
}

GridOptions TwbPictavo::TakeGridOptions() const
{
    GridOptions options;
    options.Grid1ColCount = GlyphList->Grid1->ColCount();
    options.Grid1RowHeight = GlyphList->Grid1->DefaultRowHeight();
    options.Grid2ColCount = FavouriteList->Grid2->ColCount();
    options.Grid2RowHeight = FavouriteList->Grid2->DefaultRowHeight();
    options.DllLoadMode = DllLoadMode;
    return options;
}

void TwbPictavo::ApplySettings(const EditorSettings &settings)
{
    ApplyGridOptions(settings.Options);
    call_.GlyphDir = settings.Dir;
    // The zoom commands bring a stored preview zoom back into 1..4; the
    // painter holds its own within 1..10.
    GlyphList->Zoom1 = static_cast<int16_t>(settings.Zoom1);
    GlyphList->Zoom2 = static_cast<int16_t>(settings.Zoom2);
    PaintEditor->Painter1->SetZoomfactor(settings.Zoom3);
    PaintEditor->btnPntGrid->SetDown(settings.Grid);
    // Where the compositor places windows (Wayland) a stored place means
    // nothing, and it stays in the file for the next call on X11.
    if (!vcl::CompositorPlacesWindows())
        SetPlace(settings.LeftPos, settings.TopPos);
    PlaceStored = settings.PlaceStored;
    FavouriteList->Split1->SetPosition(settings.SplitPos1);
    PaintEditor->Split2->SetPosition(settings.SplitPos2);
    StartPage = static_cast<int16_t>(settings.Page);

    // The kit refuses a position a bar's options do not allow.
    const auto bars = DockBars();
    for (int bar = 0; bar < kDockBarCount; ++bar)
        bars[bar]->SetDockPosition(settings.DockModes[bar]);

    rtl::TStringList &favourites = FavouriteList->ListBox1->Items();
    favourites.Clear();
    for (const std::string &favourite : settings.Favourites)
        favourites.Add(favourite);
    FavouriteList->Grid2->Invalidate();
}

EditorSettings TwbPictavo::TakeSettings() const
{
    EditorSettings settings;
    settings.Options = TakeGridOptions();
    settings.Dir = call_.GlyphDir;
    settings.Zoom1 = GlyphList->Zoom1;
    settings.Zoom2 = GlyphList->Zoom2;
    settings.Zoom3 = PaintEditor->Painter1->Zoomfactor();
    settings.Grid = PaintEditor->btnPntGrid->Down();
    settings.LeftPos = Left();
    settings.TopPos = Top();
    settings.KeepStoredPlace = vcl::CompositorPlacesWindows();
    settings.SplitPos1 = FavouriteList->Split1->Position();
    settings.SplitPos2 = PaintEditor->Split2->Position();
    settings.Page = NBook->PageIndex();

    const auto bars = DockBars();
    for (int bar = 0; bar < kDockBarCount; ++bar)
        settings.DockModes[bar] = bars[bar]->DockPosition();

    const rtl::TStringList &favourites = FavouriteList->ListBox1->Items();
    settings.Favourites.assign(favourites.begin(), favourites.end());
    return settings;
}
