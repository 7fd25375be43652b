// Retained surfaces on screens of 1, 1.5, 2 and 3 device pixels per pixel.
// Each control is rendered through its own paint event into an image of that
// device pixel ratio; the Screen tests take what the screen shows (the suite
// runs them once more with QT_SCALE_FACTOR=2).
#include "vcl/drawgrid.h"
#include "vcl/image.h"
#include "vcl/paintbox.h"

#include <QApplication>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace vcl;

namespace {

const qreal kScales[] = {1, 1.5, 2, 3};

QImage Rendered(QWidget &widget, qreal scale)
{
    QImage image(int(std::ceil(widget.width() * scale)), int(std::ceil(widget.height() * scale)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

// Every device pixel shows the logical pixel its centre lies in: whole
// blocks, never a blend of two pixels. Returns the first device pixel that
// does not, as text, or nothing.
std::string BlocksOf(const QImage &logical, const QImage &device, const QRect &area)
{
    const qreal scale = device.devicePixelRatio();
    for (int j = int(std::ceil(area.top() * scale)); j < int((area.bottom() + 1) * scale); ++j)
        for (int i = int(std::ceil(area.left() * scale)); i < int((area.right() + 1) * scale); ++i) {
            const int x = int((i + 0.5) / scale), y = int((j + 0.5) / scale);
            if (device.pixel(i, j) != logical.pixel(x, y))
                return "device pixel (" + std::to_string(i) + ", " + std::to_string(j) + ") is not pixel (" +
                       std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return {};
}

// The surface pixel-doubled: what a screen of `scale` showed before.
bool IsPixelDoubled(const QImage &logical, const QImage &device, const QRect &area)
{
    return BlocksOf(logical, device, area).empty();
}

// A picture whose neighbouring pixels all differ.
void DrawPattern(gdi::TCanvas &canvas, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            canvas.SetPixel(x, y, gdi::TColor(x * 40 + y * 0x3000 + 0x100000 * ((x + y) % 7)));
}

class CrispScales : public ::testing::TestWithParam<qreal> {};

TEST_P(CrispScales, PaintBoxPixelsBecomeWholeBlocksOfDevicePixels)
{
    TPaintBox box;
    box.resize(7, 5);
    box.OnPaint = [&](TObject *) { DrawPattern(box.Canvas(), 7, 5); };
    box.show();
    QApplication::processEvents();
    const QImage shown = Rendered(box, GetParam());
    EXPECT_EQ(BlocksOf(box.Surface().Image(), shown, QRect(0, 0, 7, 5)), "");
}

TEST_P(CrispScales, ImagePixelsAreTheOneToOneStretchInWholeBlocks)
{
    TImage image;
    image.resize(10, 6); // a 4 x 3 picture stretched unevenly
    gdi::TBitmap &picture = image.Picture();
    picture.SetWidth(4);
    picture.SetHeight(3);
    DrawPattern(picture.Canvas(), 4, 3);
    image.show();
    QApplication::processEvents();
    const QImage one = Rendered(image, 1);
    EXPECT_EQ(BlocksOf(one, Rendered(image, GetParam()), image.rect()), "");
}

INSTANTIATE_TEST_SUITE_P(Ratios, CrispScales, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<qreal> &info) {
                             return "x" + std::to_string(int(info.param * 10));
                         });

// A grid of a picture cell and a name cell, as the glyph list draws them.
class NameGrid : public TDrawGrid {
public:
    explicit NameGrid(bool drawOverName = false) : drawOverName_(drawOverName)
    {
        SetBorderNone(true);
        SetFixedCols(0);
        SetFixedRows(0);
        SetColCount(2);
        SetRowCount(1);
        SetDefaultColWidth(60);
        SetDefaultRowHeight(20);
        SetOptions(goVertLine | goHorzLine);
        SetColor(gdi::clWhite);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        resize(122, 22);
        show();
        QApplication::processEvents();
    }
    const QRect kPicture{0, 0, 60, 20};
    const QRect kName{61, 0, 60, 20};

protected:
    void DrawCell(int32_t col, int32_t, const gdi::TRect &rect, TGridDrawState) override
    {
        if (col == 0) {
            for (int y = 2; y < 18; ++y)
                for (int x = 2; x < 18; ++x)
                    Canvas().SetPixel(rect.Left + x, rect.Top + y, (x + y) % 3 ? gdi::clNavy : gdi::clYellow);
            return;
        }
        TextRect(rect, rect.Left + 2, rect.Top + 1, "glyph_ok.bmp");
        if (drawOverName_)
            Canvas().SetPixel(rect.Left + 1, rect.Top + 1, gdi::clRed);
    }

private:
    bool drawOverName_;
};

const qreal kHigherScales[] = {1.5, 2, 3};

class CrispGridScales : public ::testing::TestWithParam<qreal> {};

TEST_P(CrispGridScales, NamesAreDrawnAtTheDeviceResolutionAndPicturesInWholeBlocks)
{
    NameGrid grid;
    grid.Paint();
    const QImage surface = grid.Surface().Image();
    const QImage shown = Rendered(*grid.viewport(), GetParam());
    EXPECT_EQ(BlocksOf(surface, shown, grid.kPicture), "");
    EXPECT_FALSE(IsPixelDoubled(surface, shown, grid.kName));
    // The name's ink is all there is besides the cell's white, in both.
    int ink = 0;
    const qreal scale = GetParam();
    for (int j = 0; j < int(20 * scale); ++j)
        for (int i = int(std::ceil(61 * scale)); i < int(121 * scale); ++i) {
            const QRgb pixel = shown.pixel(i, j) & 0xffffff;
            ASSERT_TRUE(pixel == 0xffffff || pixel == 0) << i << ", " << j;
            ink += pixel == 0;
        }
    EXPECT_GT(ink, 20 * scale * scale);
}

// Drawn over after the text, the cell is shown as the surface has it.
TEST_P(CrispGridScales, ANameDrawnOverAfterwardsStaysAsTheSurfaceShowsIt)
{
    NameGrid grid(true);
    grid.Paint();
    EXPECT_EQ(BlocksOf(grid.Surface().Image(), Rendered(*grid.viewport(), GetParam()), grid.kName), "");
}

INSTANTIATE_TEST_SUITE_P(Ratios, CrispGridScales, ::testing::ValuesIn(kHigherScales),
                         [](const ::testing::TestParamInfo<qreal> &info) {
                             return "x" + std::to_string(int(info.param * 10));
                         });

TEST(CrispGrid, AtOneToOneTheGridShowsItsSurfaceAsItIs)
{
    NameGrid grid;
    grid.Paint();
    EXPECT_TRUE(Rendered(*grid.viewport(), 1) == grid.Surface().Image());
}

// What the screen shows: the surface itself at ratio 1; above it, pictures
// in whole blocks and names drawn at the screen's resolution.
TEST(CrispScreen, ControlsShowTheirSurfacesAtTheScreensRatio)
{
    NameGrid grid;
    TPaintBox box;
    box.resize(7, 5);
    box.OnPaint = [&](TObject *) { DrawPattern(box.Canvas(), 7, 5); };
    box.show();
    QApplication::processEvents();
    const QImage boxShown = box.grab().toImage();
    const QImage gridShown = grid.viewport()->grab().toImage();
    const QImage surface = grid.Surface().Image();
    EXPECT_EQ(BlocksOf(box.Surface().Image(), boxShown, box.rect()), "");
    EXPECT_EQ(BlocksOf(surface, gridShown, grid.kPicture), "");
    if (gridShown.devicePixelRatio() == 1)
        EXPECT_EQ(BlocksOf(surface, gridShown, grid.kName), "");
    else
        EXPECT_FALSE(IsPixelDoubled(surface, gridShown, grid.kName));
}

} // namespace
