#pragma once
// TPainter: the pixel painter component. A panel holding the drawing surface
// (PaintArea) and two scroll bars, linked to a colour grid, a preview paint
// box and a status label that live elsewhere on the form. All editing logic is
// in PainterModel; this class gives it its widgets, the clipboard and the
// file dialogs.
#include "components/painter/model/painter_model.h"
#include "vcl/colorgrid.h"
#include "vcl/cursor.h"
#include "vcl/keyblock.h"
#include "vcl/label.h"
#include "vcl/paintbox.h"
#include "vcl/panel.h"
#include "vcl/scrollbar.h"

#include <QPoint>
#include <QPointer>
#include <functional>
#include <optional>

// direction: +1 for one step in, -1 for one step out.
using TZoomStepEvent = std::function<void(vcl::TObject *Sender, int direction)>;

class TPainter : public vcl::TCustomPanel, private PainterDisplay {
    Q_OBJECT
public:
    explicit TPainter(QWidget *owner = nullptr);
    ~TPainter() override;

    gdi::TColor BackgroundColor() const { return model_.BackgroundColor(); }
    void SetBackgroundColor(gdi::TColor color) { model_.SetBackgroundColor(color); }
    gdi::TColor PenColor() const { return model_.PenColor(); }
    void SetPenColor(gdi::TColor color) { model_.SetPenColor(color); }
    // The colours the next press draws with (the pipette changes them too).
    const gdi::TPen &DrawPen() const { return model_.DrawPen(); }
    const gdi::TBrush &DrawBrush() const { return model_.DrawBrush(); }
    // Linked controls are not owned; one that is deleted reads as none.
    vcl::TColorGrid *ColorGrid() const { return colorGrid_; }
    void SetColorGrid(vcl::TColorGrid *grid); // none is ignored
    vcl::TPaintBox *PreView() const { return preView_; }
    void SetPreView(vcl::TPaintBox *preview);
    vcl::TLabel *StatusLine() const { return statusLine_; }
    void SetStatusLine(vcl::TLabel *label); // none is ignored
    // Read: a copy of the edited picture without a floating selection.
    gdi::TBitmap &Glyph() { return model_.Glyph(); }
    void SetGlyph(const gdi::TBitmap &glyph) { model_.SetGlyph(glyph); }
    bool Grid() const { return model_.Grid(); }
    void SetGrid(bool grid) { model_.SetGrid(grid); }
    TTools Tools() const { return model_.Tools(); }
    void SetTools(TTools tool) { model_.SetTools(tool); }
    int Zoomfactor() const { return model_.Zoomfactor(); }
    void SetZoomfactor(int zoom) { model_.SetZoomfactor(zoom); }

    void PaintPreview() { model_.PaintPreview(); }
    void UpdateLayout() { model_.UpdateLayout(); }

    // The editing operations of the paint editor page. The two file
    // operations report their errors in the standard error box.
    void NewBitmap(int width, int height) { model_.NewBitmap(width, height); }
    void ClearBitmap() { model_.ClearBitmap(); }
    void Undo() { model_.Undo(); }
    // False until an undo copy exists; Undo does nothing then.
    bool CanUndo() const { return model_.CanUndo(); }
    void CopyToClipboard();
    void PasteFromClipboard();
    void CutToClipboard();
    void SaveBitmap();
    void LoadBitmap();
    bool ZoomIn() { return model_.ZoomIn(); }
    bool ZoomOut() { return model_.ZoomOut(); }

    // Ctrl + wheel asks for a zoom step; the painter does not zoom itself, so
    // the owner's zoom commands and their rules apply; the picture's pixel
    // under the pointer stays under it where the scroll bars allow. The plain
    // wheel scrolls vertically, Shift + wheel horizontally, through the
    // scroll bars. While a mouse button is held on the surface, the wheel
    // and every key are ignored.
    TZoomStepEvent OnZoomStep;

    const PainterModel &Model() const { return model_; }
    vcl::TPaintBox *PaintArea() const { return paintArea_; }
    vcl::TScrollBar *HorzScrollBar() const { return horzScrollBar_; }
    vcl::TScrollBar *VertScrollBar() const { return vertScrollBar_; }

protected:
    void Resize() override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ColorGridChange();
    void ScrollBarChange();
    void Wheel(QWheelEvent *event);
    void WheelScroll(vcl::TScrollBar *bar, int delta, int &rest);
    // The paint area's point nearest to a point of the screen.
    QPoint SurfacePointAt(const QPointF &global) const;
    // Scrolls so that bitmap pixel pixel lies under the screen point global.
    void KeepUnder(QPoint pixel, const QPointF &global);
    void DescribePicture();
    // Keys wait until the gesture of a held button is finished.
    void BlockKeysWhileButtonDown();
    // PainterDisplay
    gdi::TBitmap &Surface() override;
    QSize ClientSize() const override { return QSize(ClientWidth(), ClientHeight()); }
    gdi::TCanvas *PreviewCanvas() override;
    gdi::TColor PreviewColor() const override;
    void ShowStatus(const std::string &text) override;
    void ShowCursor(PainterCursor cursor) override;
    void ApplyLayout() override;
    void BeginRedraw() override;
    void EndRedraw() override;
    void PreviewDrawnIn(const gdi::TRect &part) override;

    PainterModel model_;
    vcl::TPaintBox *paintArea_;
    vcl::TScrollBar *horzScrollBar_;
    vcl::TScrollBar *vertScrollBar_;
    QPointer<vcl::TColorGrid> colorGrid_;
    QPointer<vcl::TPaintBox> preView_;
    QPointer<vcl::TLabel> statusLine_;
    QPointer<vcl::TPaintBox> previewInRedraw_; // the preview the outermost redraw began with
    // What the accessible descriptions were last made for.
    struct Described {
        int Width = -1, Height = -1, Zoom = 0;
        QPointer<vcl::TPaintBox> PreView; // null again if it is deleted
        bool operator==(const Described &other) const
        {
            return Width == other.Width && Height == other.Height && Zoom == other.Zoom && PreView == other.PreView;
        }
    } described_;
    int redraws_ = 0;
    std::optional<vcl::TCursorGuard> cursor_;
    std::optional<vcl::TKeyBlock> keyBlock_;
    // Wheel turns short of a whole notch, as touch pads send them.
    QPoint wheelRest_;
    int zoomRest_ = 0;
};
