#pragma once
// The pixel painter without its widgets: the bitmaps, the tool and pointer
// state, the layout arithmetic and every drawing rule. It draws on the surface
// and the preview that a PainterDisplay lends it, so tests drive it with
// synthetic points and read the pixels back.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <string>

// The drawing tools; the ordinal is what the paint editor page passes.
enum TTools : uint8_t {
    psFreehand,
    psLine,
    psCircle,
    psRectangle,
    psRndRectangle,
    psPipette,
    psFill,
    psSpray,
    psRubber,
    psCut,
    psText
};

enum class MouseButton { Left, Right, Middle };
enum class PainterCursor { Default, Move, HourGlass };

// What the model draws on and reports to. The painter widget implements it
// with its paint box, preview and status label; tests with plain bitmaps.
class PainterDisplay {
public:
    virtual ~PainterDisplay() = default;
    // The drawing surface (the paint area's retained bitmap).
    virtual gdi::TBitmap &Surface() = 0;
    // The painter's client size, which the layout fits the surface into.
    virtual QSize ClientSize() const = 0;
    // The linked preview's canvas, or null while none is linked.
    virtual gdi::TCanvas *PreviewCanvas() = 0;
    // What the preview shows where the picture is not.
    virtual gdi::TColor PreviewColor() const = 0;
    virtual void ShowStatus(const std::string &text) = 0;
    virtual void ShowCursor(PainterCursor cursor) = 0;
    // The paint area's size or the scroll bars changed; the surface must take
    // the model's PaintAreaWidth x PaintAreaHeight before this returns.
    virtual void ApplyLayout() = 0;
    // Around a redraw of the surface and the preview: what it draws may be
    // shown once, at its end.
    virtual void BeginRedraw() {}
    virtual void EndRedraw() {}
    // What was drawn on the preview since the last drawing noted lies within
    // part and the other parts noted with it; unnoted, it may lie anywhere.
    virtual void PreviewDrawnIn(const gdi::TRect &part) { (void)part; }
};

// A scroll bar as the painter sees it: the first bitmap column (row) shown.
struct ScrollState {
    int Position = 0;
    int Max = 100;
    bool Enabled = true;
};

// The pointer and shape state that the three mouse handlers share.
struct ToolState {
    int ShapeStartX = 0, ShapeStartY = 0; // bitmap pixels
    int ShapeEndX = 0, ShapeEndY = 0;
    int RubberStartX = 0, RubberStartY = 0; // surface pixels, snapped
    int RubberLastX = 0, RubberLastY = 0;
    bool ButtonDown = false;
    bool RightButton = false;
    bool SelectionFloating = false;
    bool SelectionMoved = false;
    // The floating selection and the drag anchor live in view coordinates:
    // bitmap pixels minus the scroll positions (surface pixels at zoom 1).
    // The selection's picture is shown 1:1 at every zoom, its top-left corner
    // on the cell where it will merge.
    int SelectionX = 0, SelectionY = 0;
    int DragAnchorX = 0, DragAnchorY = 0;
};

class PainterModel {
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 10;

    explicit PainterModel(PainterDisplay &display);
    PainterModel(const PainterModel &) = delete;
    PainterModel &operator=(const PainterModel &) = delete;

    // Properties; each setter does nothing when the value is unchanged.
    int Zoomfactor() const { return zoom_; }
    void SetZoomfactor(int zoom); // clamped to kMinZoom..kMaxZoom
    bool Grid() const { return grid_; }
    void SetGrid(bool grid);
    TTools Tools() const { return tool_; }
    void SetTools(TTools tool) { tool_ = tool; }
    gdi::TColor PenColor() const { return penColor_; }
    void SetPenColor(gdi::TColor color);
    gdi::TColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(gdi::TColor color);
    const gdi::TPen &DrawPen() const { return drawPen_; }
    const gdi::TBrush &DrawBrush() const { return drawBrush_; }
    // Read: the edited picture, without a floating selection.
    gdi::TBitmap &Glyph();
    void SetGlyph(const gdi::TBitmap &glyph);

    // Fits the drawing surface and the scroll bars into the client size.
    void UpdateLayout();
    int PaintAreaWidth() const { return areaWidth_; }
    int PaintAreaHeight() const { return areaHeight_; }
    const ScrollState &HorzScrollBar() const { return horz_; }
    const ScrollState &VertScrollBar() const { return vert_; }
    // A position chosen by the user; clamped to the bar's range.
    void SetScrollPositions(int horz, int vert);

    // Redraws.
    void PaintAreaPaint();
    // The redraw after a change of the bitmap pixels in `pixels` alone.
    void PaintCells(const gdi::TRect &pixels);
    void ScrollBarChange() { PaintAreaPaint(); }
    void DrawGrid();
    // changed: the only pixels of the picture changed since the last redraw.
    void PaintPreview(const gdi::TRect *changed = nullptr);
    // Shows the floating selection 1:1 with its dotted frame at view position
    // (x, y), which becomes its position.
    void ShowSelection(int x, int y);
    void DropSelection();

    // Mouse handlers; x and y are surface pixels.
    void PaintAreaMouseDown(MouseButton button, int x, int y);
    void PaintAreaMouseMove(int x, int y);
    void PaintAreaMouseUp(int x, int y);
    void DrawFeedback(int x, int y);
    void CommitShape();
    const std::string &StatusText() const { return statusText_; }

    // Editing operations.
    void NewBitmap(int width, int height);
    void ClearBitmap();
    // Does nothing until a press, a merge or a clear has taken an undo copy.
    void Undo();
    bool CanUndo() const { return canUndo_; }
    // The floating selection's picture, or a null image when none floats.
    QImage CopySelection() const;
    // Merges a floating selection; a null image then does nothing more.
    void PasteSelection(const QImage &image);
    // Removes the floating selection and returns its picture (null when none).
    QImage CutSelection();
    // Takes a decoded picture in place of the edited one.
    void LoadPicture(const QImage &image);
    bool ZoomIn();
    bool ZoomOut();

    // The model's state, read by the widget and by tests.
    const ToolState &State() const { return state_; }
    const gdi::TBitmap &WorkBitmap() const { return work_; }
    const gdi::TBitmap &UndoBitmap() const { return undo_; }
    const gdi::TBitmap &SelectionBitmap() const { return selection_; }

private:
    struct Snapped {
        int X, Y;   // surface point inside the cell under the pointer
        int BX, BY; // the bitmap pixel of that cell
    };
    Snapped Snap(int x, int y) const;
    void FitAxis(int bitmapExtent, int clientExtent, int &areaExtent, ScrollState &bar);
    void SetScrollPosition(ScrollState &bar, int position);
    gdi::TCanvas &SurfaceCanvas() { return display_.Surface().Canvas(); }
    // Copies w x h bitmap pixels of source at (sx, sy) onto the surface at view
    // position (vx, vy), each pixel as a zoom cell.
    void CopyToSurface(gdi::TBitmap &source, int sx, int sy, int w, int h, int vx, int vy);
    void SurfaceChanged();
    // The surface point of the floating selection's top-left corner.
    QPoint SelectionOnSurface() const;
    void BlitSelection();
    void DrawGridOver(const gdi::TRect &box);
    bool InsideSelection(int surfaceX, int surfaceY) const;
    void DragSelection(int viewX, int viewY);
    void LiftSelection();
    void TakeUndoCopy();

    PainterDisplay &display_;
    int zoom_ = 1;
    bool grid_ = false;
    gdi::TPenMode gridMode_ = gdi::pmCopy; // the last whole grid's
    // What a whole redraw drew from; the same again draws the same pixels.
    struct RedrawSource {
        qint64 Picture = 0; // the work bitmap's cache key
        int Horz = 0, Vert = 0, Zoom = 0, Width = 0, Height = 0;
        bool Grid = false;
        gdi::TPenMode Mode = gdi::pmCopy;
        bool operator==(const RedrawSource &other) const
        {
            return Picture == other.Picture && Horz == other.Horz && Vert == other.Vert && Zoom == other.Zoom &&
                   Width == other.Width && Height == other.Height && Grid == other.Grid && Mode == other.Mode;
        }
    };
    RedrawSource RedrawnFrom() const;
    struct Redrawn {
        qint64 Key = 0; // the surface image's cache key after the last redraw
        gdi::TPoint PenPos;
        RedrawSource From; // of the last whole redraw
    } redrawn_;
    struct Previewed {
        bool Valid = false; // the preview was drawn with a frame DottedFrame draws
        qint64 Picture = 0, Preview = 0; // the picture's and the preview's cache keys then
        gdi::TRect Size; // the picture's
        gdi::TColor Color = 0;
        gdi::TPen Pen;
        gdi::TRect Frame;
    } previewed_;
    TTools tool_ = psFreehand;
    gdi::TColor penColor_ = gdi::clBlack;
    gdi::TColor backgroundColor_ = gdi::clBlack;
    gdi::TPen drawPen_;
    gdi::TBrush drawBrush_;
    std::string statusText_;

    int areaWidth_ = 0, areaHeight_ = 0;
    ScrollState horz_, vert_;

    gdi::TBitmap work_, undo_, selection_, glyph_;
    bool canUndo_ = false;
    ToolState state_;
};
