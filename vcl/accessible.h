#pragma once
// What screen readers are told of the controls Qt has no interface for: a
// grid is a list of its entries and the colour grid a list of its 16 colours,
// each entry named and its selection and focus announced; images and paint
// boxes are named pictures with their sizes; the buttons of a one-of speed
// button group are radio buttons; a label can be the window's status text.
// Installed once for the application by the first form.
#include <QWidget>

namespace vcl {

class TDrawGrid;
class TColorGrid;

void InstallAccessibility();

// The label reads as the status text of its window.
void SetStatusText(QWidget *label);

// The current entry of the grid changed: a screen reader hears the new one
// as focused (while the grid has the focus) and selected.
void AnnounceCurrentEntry(TDrawGrid *grid);
// The colour grid's focus mark or one of its choices moved.
void AnnounceColorChange(TColorGrid *grid);

} // namespace vcl
