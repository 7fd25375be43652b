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

void TwbPictavo::ApplyGridOptions(const GridOptions &options)
{
    GlyphList->ApplyGridOptions(options);
    FavouriteList->ApplyGridOptions(options);
    DllLoadMode = options.DllLoadMode;
}

GridOptions TwbPictavo::TakeGridOptions() const
{
    GridOptions options;
    GlyphList->TakeGridOptions(options);
    FavouriteList->TakeGridOptions(options);
    options.DllLoadMode = DllLoadMode;
    return options;
}

// Each page applies and takes its own part; the frame keeps the directory,
// the window's place and the page shown.
void TwbPictavo::ApplySettings(const EditorSettings &settings)
{
    GlyphList->ApplySettings(settings);
    FavouriteList->ApplySettings(settings);
    DllLoadMode = settings.Options.DllLoadMode;
    call_.GlyphDir = settings.Dir;
    PaintEditor->ApplySettings(settings);
    // Where the compositor places windows (Wayland) a stored place means
    // nothing, and it stays in the file for the next call on X11.
    if (!vcl::CompositorPlacesWindows())
        SetPlace(settings.LeftPos, settings.TopPos);
    PlaceStored = settings.PlaceStored;
    StartPage = static_cast<int16_t>(settings.Page);
}

EditorSettings TwbPictavo::TakeSettings() const
{
    EditorSettings settings;
    GlyphList->TakeSettings(settings);
    FavouriteList->TakeSettings(settings);
    settings.Options.DllLoadMode = DllLoadMode;
    settings.Dir = call_.GlyphDir;
    PaintEditor->TakeSettings(settings);
    settings.LeftPos = Left();
    settings.TopPos = Top();
    settings.KeepStoredPlace = vcl::CompositorPlacesWindows();
    settings.Page = NBook->PageIndex();
    return settings;
}
