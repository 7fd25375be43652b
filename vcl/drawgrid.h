#pragma once
// The class library's drawing grid on QAbstractScrollArea. Cells of one
// width and one height, fixed columns and rows, the options' grid lines, a
// selection rectangle moved by mouse and keyboard, and the painting loop: it
// fills each visible cell with its background and calls DrawCell with a
// canvas whose brush is that background. Painting goes into a retained
// bitmap the size of the viewport, so every pixel is drawn by gdi::TCanvas.
#include "vcl/control.h"
#include "vcl/present.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/geometry.h"

#include <QAbstractScrollArea>
#include <QRegion>

class QPainter;
#include <cstdint>
#include <functional>

namespace vcl {

enum TGridOption : unsigned {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSizing = 1u << 6,
    goColSizing = 1u << 7,
    goRowMoving = 1u << 8,
    goColMoving = 1u << 9,
    goEditing = 1u << 10,
    goTabs = 1u << 11,
    goRowSelect = 1u << 12,
    goAlwaysShowEditor = 1u << 13,
    goThumbTracking = 1u << 14,
};
using TGridOptions = unsigned;

enum TGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

struct TGridRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TGridRect &a, const TGridRect &b)
    {
        return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
    }
    friend bool operator!=(const TGridRect &a, const TGridRect &b) { return !(a == b); }
};

struct TGridCoord {
    int32_t X = -1; // column, -1 outside the cells
    int32_t Y = -1; // row
};

class TDrawGrid : public TControl<QAbstractScrollArea> {
    Q_OBJECT
public:
    explicit TDrawGrid(QWidget *parent = nullptr);

    // Counts below 1 are raised to 1; fixed counts stay below the counts.
    int32_t ColCount() const { return colCount_; }
    int32_t RowCount() const { return rowCount_; }
    void SetColCount(int32_t count);
    void SetRowCount(int32_t count);
    int32_t FixedCols() const { return fixedCols_; }
    int32_t FixedRows() const { return fixedRows_; }
    void SetFixedCols(int32_t count);
    void SetFixedRows(int32_t count);

    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);

    gdi::TColor Color() const { return color_; }
    void SetColor(gdi::TColor color);
    // No frame around the cells (the original's bsNone border).
    void SetBorderNone(bool none);

    // The current cell is the selection's anchor; with goRowSelect the
    // selection spans every scrolling column of its rows.
    TGridRect Selection() const { return selection_; }
    void SetSelection(const TGridRect &selection);
    int32_t Col() const { return col_; }
    int32_t Row() const { return row_; }
    void SetCol(int32_t col) { MoveCurrent(col, row_, false); }
    void SetRow(int32_t row) { MoveCurrent(col_, row, false); }
    // First scrolling column and row on screen.
    int32_t TopRow() const { return topRow_; }
    void SetTopRow(int32_t row);
    int32_t VisibleColCount() const;
    int32_t VisibleRowCount() const;

    // Viewport coordinates; an empty rectangle for a cell not on screen.
    gdi::TRect CellRect(int32_t col, int32_t row) const;
    TGridCoord MouseCoord(int x, int y) const;

    // What a screen reader lists: the grid's entries in reading order, by
    // default its scrolling cells, unnamed. EntryAt gives -1 for a cell that
    // shows none.
    virtual int32_t EntryCount() const;
    virtual std::string EntryName(int32_t entry) const;
    virtual int32_t EntryAt(int32_t col, int32_t row) const;
    virtual TGridCoord CellOfEntry(int32_t entry) const;

    // The canvas DrawCell draws with (valid while painting) and the surface
    // it draws into.
    gdi::TCanvas &Canvas() { return surface_.Canvas(); }
    const gdi::TBitmap &Surface() const { return surface_; }
    // Text on a cell, as the canvas's TextRect; a screen of more device
    // pixels shows it drawn at its own resolution.
    void TextRect(const gdi::TRect &rect, int x, int y, const std::string &text)
    {
        texts_.TextRect(Canvas(), rect, x, y, text);
    }
    // Runs the painting loop into the surface now (paint events do the same
    // and then show the surface).
    void Paint() { PaintSurface(true, QRegion()); }
    // Paintings so far: the cells drawn in one painting see one number.
    uint64_t PaintingCount() const { return paintings_; }
    // Repaint request for the whole grid.
    void Invalidate() { viewport()->update(); }
    void Repaint() { viewport()->repaint(); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    std::function<void(TObject *Sender, int32_t col, int32_t row, const gdi::TRect &rect,
                       TGridDrawState state)>
        OnDrawCell;

protected:
    // Draws one cell over its background; the base raises OnDrawCell.
    virtual void DrawCell(int32_t col, int32_t row, const gdi::TRect &rect, TGridDrawState state);
    // Raised after the selection moved by keyboard and by every mouse click.
    virtual void Click();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Axis;
    Axis Columns() const;
    Axis Rows() const;
    // What a move may change on screen.
    struct Marked {
        TGridRect selection;
        int32_t col, row, leftCol, topRow;
    };
    Marked Mark() const;
    QRect CellsOnScreen(const TGridRect &cells) const;
    void InvalidateMoved(const Marked &before);
    void MoveCurrent(int32_t col, int32_t row, bool extend);
    void MoveCurrentTo(const QPoint &at, bool extend);
    // Clamps and repaints the whole grid; KeepInRange only clamps.
    void ClampCurrent();
    void KeepInRange();
    void ScrollToCurrent();
    void UpdateScrollBars();
    TGridDrawState CellState(int32_t col, int32_t row) const;
    // keepTexts: whether the surface's texts are kept for a crisp presenting
    // (which paints it whole). Only the cells meeting part are drawn anew; a
    // null part is the whole surface.
    void PaintSurface(bool keepTexts, const QRegion &part);
    void DrawLines(const Axis &cols, const Axis &rows, const std::function<bool(int, int, int, int)> &wanted);
    void DrawFocusFrame();
    void DrawFocusMark(QPainter &painter) const;

    int32_t colCount_ = 5;
    int32_t rowCount_ = 5;
    int32_t fixedCols_ = 1;
    int32_t fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    gdi::TColor color_ = gdi::clWindow;
    gdi::TColor fixedColor_ = gdi::clBtnFace;
    TGridRect selection_{1, 1, 1, 1};
    int32_t col_ = 1;
    int32_t row_ = 1;
    int32_t anchorCol_ = 1;
    int32_t anchorRow_ = 1;
    int32_t leftCol_ = 1;
    int32_t topRow_ = 1;
    bool mouseSelecting_ = false;
    bool updatingScrollBars_ = false;
    uint64_t paintings_ = 0;
    gdi::TBitmap surface_;
    TSurfaceTexts texts_;
    TSurfacePresenter presenter_;
};

} // namespace vcl
