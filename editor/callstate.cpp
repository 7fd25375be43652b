/*
 * Holds the call's shared state; all three start empty or null.
 */
#include "editor/callstate.h"

TwbPictavo *EditorForm = nullptr;
std::unique_ptr<gdi::TBitmap> ResultBitmap;
std::string GlyphDir;
