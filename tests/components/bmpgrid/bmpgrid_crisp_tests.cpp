// The glyph list on a screen of two device pixels per pixel: its pictures in
// whole blocks, its names drawn at the screen's resolution.
#include "grid_fixture.h"

#include <QImage>
#include <cmath>

namespace {

class BmpGridCrisp : public GridFixture {};

// True when every device pixel shows the surface pixel its centre lies in.
bool PixelDoubled(const QImage &surface, const QImage &device, const gdi::TRect &cell)
{
    const qreal scale = device.devicePixelRatio();
    for (int j = int(std::ceil(cell.Top * scale)); j < int(cell.Bottom * scale); ++j)
        for (int i = int(std::ceil(cell.Left * scale)); i < int(cell.Right * scale); ++i)
            if (device.pixel(i, j) != surface.pixel(int((i + 0.5) / scale), int((j + 0.5) / scale)))
                return false;
    return true;
}

TEST_F(BmpGridCrisp, NamesAreDrawnAtTheDeviceResolutionAndPicturesInWholeBlocks)
{
    WriteGlyph("c/glyphs/ok.bmp", {"RRGG.", "RRGG.", "BBKK.", "BBKK."});
    rtl::TStringList list;
    list.Add("C:\\glyphs\\ok.bmp");
    TBmpGrid grid;
    grid.SetBounds(0, 0, 255, 160);
    grid.SetFont(gdi::TFont{});
    grid.SetUseInternalList(false);
    grid.SetExtFileList(&list);
    grid.show();
    const QImage surface = Painted(grid).Image();
    QWidget *viewport = grid.viewport();
    QImage shown(viewport->size() * 2, QImage::Format_RGB32);
    shown.setDevicePixelRatio(2);
    viewport->render(&shown);
    EXPECT_TRUE(PixelDoubled(surface, shown, grid.CellRect(0, 0)));
    EXPECT_FALSE(PixelDoubled(surface, shown, grid.CellRect(1, 0)));
    EXPECT_TRUE(errors_.messages.empty());
}

} // namespace
