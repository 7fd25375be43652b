#pragma once
// TwbPictavo: the editor window. A frame of a notebook with three pages
// (glyph list, favourite list, paint editor) over a status panel; it runs the
// window's life cycle, applies and takes the settings, and routes what one
// page asks of another (EditorPages).
#include "editor/editorpages.h"
#include "editor/editorsettings.h"
#include "vcl/form.h"
#include "vcl/label.h"
#include "vcl/notebook.h"
#include "vcl/panel.h"

#include <cstdint>

class EditorCall;
class GlyphListPage;
class FavouriteListPage;
class PaintEditorPage;

class TwbPictavo : public vcl::TForm, private EditorPages {
    Q_OBJECT
public:
    // Runs FormCreate: caption, favourite guard, tools bar docking, settings.
    explicit TwbPictavo(EditorCall &call, QWidget *owner = nullptr);
    ~TwbPictavo() override;

    // Notebook page shown when the window opens (EditorPage's index).
    int16_t StartPage = 0;
    // Kept for the host; the options dialog shows it.
    bool DllLoadMode = false;
    // Whether DELPHI.INI held the window's place; until it does, the window
    // opens over its host.
    bool PlaceStored = false;

    vcl::TNotebook *NBook;
    vcl::TPanel *StatusPanel;
    vcl::TLabel *lbStatusLine;
    vcl::TLabel *lbXY;

    GlyphListPage *GlyphList;
    FavouriteListPage *FavouriteList;
    PaintEditorPage *PaintEditor;

    EditorCall &Call() override { return call_; }

    // DELPHI.INI: read and applied once, by FormCreate; taken and written
    // once, by FormHide.
    void LoadSettings();
    void SaveSettings();
    // The one place that puts settings into the controls, and the one that
    // takes them out.
    void ApplySettings(const EditorSettings &settings);
    EditorSettings TakeSettings() const;

    void NBookPageChange(vcl::TObject *Sender, int index);

protected:
    void FormCreate();
    void FormShow() override;
    void FormActivate() override;
    void FormResize() override;
    void FormHide() override;

private:
    // What the pages ask of the window.
    vcl::TForm &Form() override { return *this; }
    void ShowPage(EditorPage page) override;
    void ShowStatus(const std::string &text) override;
    void EditInPainter(const gdi::TBitmap &picture) override;
    void ShowPainterZoom() override;
    gdi::TBitmap &ListPreview() override;
    void AddFavourite(const std::string &fileName) override;
    void EditOptions() override;

    void ServeByGlyphListCommands(vcl::TSpeedButton *button) override;

    void ApplyGridOptions(const GridOptions &options);
    GridOptions TakeGridOptions() const;

    EditorCall &call_;
};
