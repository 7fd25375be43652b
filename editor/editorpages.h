#pragma once
// How the editor window's pages reach the window and each other. A page
// knows this interface only, never another page; the window implements it
// and routes each request to the page that owns what is asked for.
#include <string>

class EditorCall;
namespace gdi {
class TBitmap;
}
namespace vcl {
class TForm;
class TSpeedButton;
}

// The notebook's pages, by their index.
enum class EditorPage { GlyphList = 0, FavouriteList = 1, PaintEditor = 2 };

constexpr int PageIndex(EditorPage page)
{
    return static_cast<int>(page);
}

class EditorPages {
public:
    // ResultBitmap, GlyphDir and the favourites' guard.
    virtual EditorCall &Call() = 0;
    // The window: it owns the dialogs, takes the modal result and receives
    // the pages' keyboard shortcuts.
    virtual vcl::TForm &Form() = 0;

    virtual void ShowPage(EditorPage page) = 0;
    // The status panel's lbStatusLine.
    virtual void ShowStatus(const std::string &text) = 0;

    // The paint editor now edits picture, replacing what it held.
    virtual void EditInPainter(const gdi::TBitmap &picture) = 0;
    // The paint editor's lbZoom3 shows the painter's zoom factor.
    virtual void ShowPainterZoom() = 0;
    // The picture of the glyph list's preview Image1, which the favourite
    // list's OK loads and returns.
    virtual gdi::TBitmap &ListPreview() = 0;

    // Appends fileName to the favourite list unless the guard holds it.
    virtual void AddFavourite(const std::string &fileName) = 0;
    // The options dialog over both grids' layouts and DllLoadMode; on OK
    // both grids fit their columns anew.
    virtual void EditOptions() = 0;
    // Another page's button that the glyph list's command handler serves
    // (the favourite list's Options).
    virtual void ServeByGlyphListCommands(vcl::TSpeedButton *button) = 0;

protected:
    ~EditorPages() = default;
};
