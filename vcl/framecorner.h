#pragma once
// Where a shown window's frame really stands, read from the window system.
// Qt keeps its own idea of the place, which at fractional scales can lag a
// title bar behind after the window manager has framed the window; the
// window system's answer is what the user sees. In logical pixels, not
// rounded: at a fractional scale a whole device pixel is a fraction of one.
#include <QPointF>
#include <QWidget>
#include <optional>

namespace vcl {

// The outer top-left of window's frame (the window itself where no window
// manager frames it); none where the window system cannot say (no X11, not
// shown).
std::optional<QPointF> FrameCornerOnScreen(const QWidget *window);

} // namespace vcl
