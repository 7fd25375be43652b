/*
 * Fills in accessible names from one table of control and name pairs, then hands the position
 * label over as the window's status text. The controls are reached through the form's page
 * pointers, so all three pages and lbXY must exist first; the window's constructor therefore calls
 * this after building them.
 */
#include "editor/screenreadernames.h"

#include "editor/favouritelistpage.h"
#include "editor/glyphlistpage.h"
#include "editor/painteditorpage.h"
#include "editor/wbpictavo.h"
#include "vcl/accessible.h"

#include <utility>

void NameForScreenReaders(TwbPictavo &form)
{
    GlyphListPage &list = *form.GlyphList;
    FavouriteListPage &favourites = *form.FavouriteList;
    PaintEditorPage &paint = *form.PaintEditor;
    // The colour bar's caption says what it holds already.
    const std::pair<QWidget *, const char *> names[] = {
        {list.DockBar5, "Glyph list commands"},
        {favourites.DockBar4, "Favourite list commands"},
        {paint.DockBar1, "Paint editor commands"},
        {paint.DockBar2, "Tools"},
        {list.Grid1, "Glyph files"},
        {list.Image1, "From Bitmap-List"},
        {list.Image2, "From Button"},
        {list.btnTest1, "Test, enabled look"},
        {list.btnTest2, "Test, disabled look"},
        {favourites.Grid2, "Favourite files"},
        {favourites.ListBox1, "Favourite paths"},
        {paint.Painter1, "Painter"},
        {paint.Painter1->PaintArea(), "Picture"},
        {paint.PaintBox1, "Preview"},
        {paint.ColorGrid1, "Colors"},
    };
    // fromLatin1 turns each byte into one character, so names in the table must stay within
    // Latin-1.
    for (const auto &[control, name] : names)
        control->setAccessibleName(QString::fromLatin1(name));
    vcl::SetStatusText(form.lbXY);
}
