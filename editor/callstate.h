#pragma once
// The library-wide state of one call. Nothing here outlives the call except
// what the settings write to the INI file.
#include "platform/gdi/bitmap.h"

#include <memory>
#include <string>

class TwbPictavo;

// The editor window while a call runs, else null.
extern TwbPictavo *EditorForm;
// What OK returns: the incoming glyph first, then every glyph taken.
extern std::unique_ptr<gdi::TBitmap> ResultBitmap;
// The glyph list's directory, a system path.
extern std::string GlyphDir;
