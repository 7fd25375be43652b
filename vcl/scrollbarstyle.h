#pragma once
// The application's style, with a scroll bar drawn in bands of a few rows:
// a tall bar's gradients and lines would otherwise go to Qt's fill threads
// at every paint, whose wake-up costs more than the drawing.
#include <QStyle>

namespace vcl {

// One for the whole process; the scroll bars set it as their style.
QStyle *ScrollBarStyle();

} // namespace vcl
