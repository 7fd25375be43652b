#include "painter_test_support.h"

#include "platform/gdi/color.h"

namespace painter_test {

namespace {

struct Legend {
    char Char;
    gdi::TColor Color;
};

constexpr Legend kLegend[] = {
    {'.', gdi::clWhite}, {'#', gdi::clBlack}, {'r', gdi::clRed},    {'g', gdi::clLime},
    {'b', gdi::clBlue},  {'y', gdi::clYellow}, {'s', gdi::clSilver}, {'a', gdi::clGray},
};

} // namespace

char ColorChar(gdi::TColor color)
{
    for (const Legend &entry : kLegend)
        if (entry.Color == color)
            return entry.Char;
    return '?';
}

gdi::TColor CharColor(char c)
{
    for (const Legend &entry : kLegend)
        if (entry.Char == c)
            return entry.Color;
    ADD_FAILURE() << "no colour for '" << c << "'";
    return gdi::clWhite;
}

std::string Ascii(const QImage &image)
{
    std::string text;
    for (int y = 0; y < image.height(); ++y) {
        if (y > 0)
            text += '\n';
        for (int x = 0; x < image.width(); ++x)
            text += ColorChar(gdi::FromQRgb(image.pixel(x, y)));
    }
    return text;
}

std::string Ascii(const gdi::TBitmap &bitmap)
{
    return Ascii(bitmap.Image());
}

std::string Ascii(const gdi::TBitmap &bitmap, int left, int top, int width, int height)
{
    return Ascii(bitmap.Image().copy(left, top, width, height));
}

std::string Rows(const std::vector<std::string> &rows)
{
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i)
        text += (i > 0 ? "\n" : "") + rows[i];
    return text;
}

QImage ImageOf(const std::vector<std::string> &rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, gdi::ToQRgb(CharColor(rows[y][x])));
    return image;
}

QImage Filled(int width, int height, gdi::TColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(gdi::ToQColor(color));
    return image;
}

void TestDisplay::ApplyLayout()
{
    ++layouts;
    if (surface.Width() != model->PaintAreaWidth() || surface.Height() != model->PaintAreaHeight()) {
        surface.Assign(nullptr);
        surface.SetWidth(model->PaintAreaWidth());
        surface.SetHeight(model->PaintAreaHeight());
    }
}

PainterFixture::PainterFixture() : model(display)
{
    display.model = &model;
}

void PainterFixture::Load(const std::vector<std::string> &rows)
{
    Load(ImageOf(rows));
}

void PainterFixture::Load(const QImage &image)
{
    gdi::TBitmap glyph;
    glyph.SetImage(image);
    model.SetGlyph(glyph);
}

void PainterFixture::Drag(MouseButton button, std::vector<std::pair<int, int>> points)
{
    model.PaintAreaMouseDown(button, points.front().first, points.front().second);
    for (size_t i = 1; i < points.size(); ++i)
        model.PaintAreaMouseMove(points[i].first, points[i].second);
    model.PaintAreaMouseUp(points.back().first, points.back().second);
}

std::string PainterFixture::Redrawn()
{
    gdi::TBitmap work, expected;
    work.Assign(&model.WorkBitmap());
    expected.SetWidth(model.PaintAreaWidth());
    expected.SetHeight(model.PaintAreaHeight());
    const int z = model.Zoomfactor();
    expected.Canvas().StretchBlt(0, 0, model.PaintAreaWidth(), model.PaintAreaHeight(), work.Canvas(),
                                 model.HorzScrollBar().Position, model.VertScrollBar().Position,
                                 model.PaintAreaWidth() / z, model.PaintAreaHeight() / z);
    return Ascii(expected);
}

} // namespace painter_test
