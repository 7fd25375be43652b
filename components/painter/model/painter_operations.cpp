// The editing operations: new, clear, undo, the selection's clipboard
// exchange, taking a loaded picture, and the zoom steps.
#include "components/painter/model/painter_model.h"

void PainterModel::TakeUndoCopy()
{
    undo_.Assign(&work_);
    canUndo_ = true;
}

// Takes no undo copy; a floating selection merges into the new picture.
void PainterModel::NewBitmap(int width, int height)
{
    work_.Assign(nullptr);
    work_.SetHeight(height);
    work_.SetWidth(width);
    UpdateLayout();
}

void PainterModel::ClearBitmap()
{
    TakeUndoCopy();
    NewBitmap(work_.Width(), work_.Height());
}

// Drops a floating selection unmerged. A restored picture of another size gets
// a new layout, so the surface and the scroll bars fit it. Before the first
// undo copy there is nothing to return to: the empty copy would replace the
// user's picture.
void PainterModel::Undo()
{
    if (!canUndo_)
        return;
    state_.SelectionFloating = false;
    const bool resized = undo_.Width() != work_.Width() || undo_.Height() != work_.Height();
    work_.Assign(&undo_);
    if (resized)
        UpdateLayout();
    else
        PaintAreaPaint();
}

QImage PainterModel::CopySelection() const
{
    return state_.SelectionFloating ? selection_.Image() : QImage();
}

// A pasted selection counts as moved: it was never lifted from the picture,
// so cutting it must not clear the pixels under it.
void PainterModel::PasteSelection(const QImage &image)
{
    if (state_.SelectionFloating)
        DropSelection();
    if (image.isNull())
        return;
    selection_.SetImage(image);
    ShowSelection(0, 0);
    state_.SelectionFloating = true;
    state_.SelectionMoved = true;
}

// A selection still where it was lifted leaves a hole of the background colour.
QImage PainterModel::CutSelection()
{
    if (!state_.SelectionFloating)
        return QImage();
    QImage image = selection_.Image();
    if (!state_.SelectionMoved) {
        gdi::TCanvas &bitmap = work_.Canvas();
        bitmap.Brush.Assign(drawBrush_);
        bitmap.Brush.SetStyle(gdi::bsSolid);
        const int left = state_.SelectionX + horz_.Position;
        const int top = state_.SelectionY + vert_.Position;
        bitmap.FillRect(gdi::Rect(left, top, left + selection_.Width(), top + selection_.Height()));
    }
    state_.SelectionFloating = false;
    state_.SelectionMoved = false;
    PaintAreaPaint();
    return image;
}

// The caller has read and decoded the file, so a bad one changes nothing here.
void PainterModel::LoadPicture(const QImage &image)
{
    state_.SelectionFloating = false;
    work_.SetImage(image);
    UpdateLayout();
}

bool PainterModel::ZoomIn()
{
    SetZoomfactor(zoom_ + 1);
    return zoom_ != kMaxZoom;
}

bool PainterModel::ZoomOut()
{
    SetZoomfactor(zoom_ - 1);
    return zoom_ != kMinZoom;
}
