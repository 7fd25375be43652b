#pragma once
// The class library's canvas over a bitmap, reproducing the Windows raster rules
// pixel for pixel (end points left out, brush rule, not-xor mixing, surface
// flood fill, integer stretch). Everything is clipped to the target bitmap;
// coordinates beyond +-1048576 are clamped there, and pens are at most 32767
// pixels wide.
#include "platform/api.h"
#include "platform/gdi/color.h"
#include "platform/gdi/geometry.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace gdi {

class TBitmap;
namespace raster { class Region; }

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TPenMode { pmCopy, pmNotXor };
enum TBrushStyle { bsSolid, bsClear };
enum TFillStyle { fsSurface, fsBorder };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

// A colour on a clear brush makes it solid; making it clear makes it white.
class PICTAVO_PLATFORM_API TBrush {
public:
    TColor Color() const { return color_; }
    TBrushStyle Style() const { return style_; }
    void SetColor(TColor color);
    void SetStyle(TBrushStyle style);
    void Assign(const TBrush &other) { color_ = other.color_; style_ = other.style_; }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

struct TFont {
    std::string Name = "Sans Serif"; // stands in for "MS Sans Serif"
    int PixelSize = 13;
    bool Bold = false;
    TColor Color = clBlack;
};

// The Qt font that draws a TFont: unantialiased, whole pixels, as the
// original's raster fonts.
PICTAVO_PLATFORM_API QFont QtFontOf(const TFont &font);

class PICTAVO_PLATFORM_API TCanvas {
public:
    explicit TCanvas(TBitmap &target);
    ~TCanvas();

    // While a batch lasts the canvas's texts share one painter, as a grid
    // draws one name per row. Batches nest.
    class PICTAVO_PLATFORM_API TextBatch {
    public:
        explicit TextBatch(TCanvas &canvas);
        ~TextBatch();
        TextBatch(const TextBatch &) = delete;
        TextBatch &operator=(const TextBatch &) = delete;

    private:
        TCanvas &canvas_;
    };

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos;

    void MoveTo(int x, int y);
    // Draws to (x, y) leaving that pixel out; the pen position moves there.
    void LineTo(int x, int y);
    // Windows' PolyPolyline: lineCount series of points, counts[i] points each,
    // each drawn as connected lines with the pen (its last point left out, as
    // LineTo leaves it); the pen position neither used nor moved.
    void PolyPolyline(const TPoint *points, const int *counts, int lineCount);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight);
    // Ignore the pen and the pen mode.
    void FillRect(const TRect &rect);
    void FrameRect(const TRect &rect);

    // CLR_INVALID outside the bitmap; writes outside do nothing.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // 4-connected scanline fill with the brush (and the pen mode); never recursive.
    void FloodFill(int x, int y, TColor color, TFillStyle style);

    // Source copy of source (in src) stretched onto dest.
    void CopyRect(const TRect &dest, TCanvas &src, const TRect &source);
    void Draw(int x, int y, const TBitmap &bitmap);
    void StretchDraw(const TRect &dest, const TBitmap &bitmap);
    // Like CopyRect from bitmap, but every pixel of `transparent` shows the brush.
    void BrushCopy(const TRect &dest, const TBitmap &bitmap, const TRect &source, TColor transparent);

    void TextOut(int x, int y, const std::string &text);
    // Text clipped to rect; rect filled with the brush first unless it is clear.
    void TextRect(const TRect &rect, int x, int y, const std::string &text);
    int TextWidth(const std::string &text) const;
    int TextHeight(const std::string &text) const;

    // Device-context level, as the painter uses it directly.
    void SetNotXorMode(bool on); // R2_NOTXORPEN or R2_COPYPEN
    void BitBlt(int x, int y, int width, int height, TCanvas &src, int srcX, int srcY);
    void StretchBlt(int x, int y, int width, int height, TCanvas &src, int srcX, int srcY,
                    int srcWidth, int srcHeight);

    TBitmap &Target() { return target_; }
    // Runs after every drawing operation (a paint box uses it to schedule a repaint).
    std::function<void()> OnChange;

private:
    void Changed();
    // Pen.Width, bounded.
    int PenWidth() const;
    // Rectangle, Ellipse and RoundRect: one path, corner ellipses of 0 for the rectangle.
    void Figure(const TRect &box, int ellipseWidth, int ellipseHeight);
    void Stroke(const std::vector<TPoint> &path, bool closed, const raster::Region *wideOutline);
    void AxisLine(const TPoint &from, const TPoint &to);
    // Solid cosmetic column lines [y0, y1] at x, drawn row by row, so a grid
    // of them walks the pixels in memory order.
    struct ColumnLine {
        int x, y0, y1;
    };
    void ColumnLines(const std::vector<ColumnLine> &lines);
    void FillBrush(const TRect &rect);
    // Every copy and stretch; pixels equal to *transparent show the brush.
    void Blit(const QImage &source, const TRect &dest, const TRect &from, const QRgb *transparent);
    // The Qt font of Font with its metrics, kept while Font stays the same.
    struct FontFace {
        QFont font;
        QFontMetrics metrics;
    };
    const FontFace &Face() const;
    void DrawText(int x, int y, const std::string &text, const TRect *clip);
    // What TextRect draws on a solid brush is kept by its key (KeptTextKey)
    // and copied to the area when it is drawn again.
    bool KeptTextKey(const TRect &clip, int x, int y, const std::string &text, TRect &area) const;
    bool DrawKeptText(const TRect &area);
    // Whether the key was drawn lately; notes it.
    static bool SeenText();
    void KeepText(const TRect &area);
    struct TextPainter;
    // The batch's painter over the pixels of image, made again when they moved.
    QPainter &BatchPainter(QImage &image);

    struct Scratch;
    Scratch &TheScratch();

    TBitmap &target_;
    int textBatches_ = 0;
    std::unique_ptr<TextPainter> textPainter_;
    std::unique_ptr<Scratch> scratch_;
};

} // namespace gdi
