/*
 * Turns pixels into rows of letters and back with one shared palette, and keeps a test's display
 * and model in step. A test loads a picture, presses and moves through Drag, and compares the
 * model's bitmaps or the display's surface as text. ApplyLayout sizes the surface from the model,
 * while the model is built on the display, so each needs the other.
 */
#include "painter_test_support.h"

#include "platform/gdi/color.h"

namespace painter_test {

const support::Palette &PainterColors()
{
    static const support::Palette colors{
        {'.', gdi::clWhite}, {'#', gdi::clBlack},  {'r', gdi::clRed},    {'g', gdi::clLime},
        {'b', gdi::clBlue},  {'y', gdi::clYellow}, {'s', gdi::clSilver}, {'a', gdi::clGray},
    };
    return colors;
}

std::string Ascii(const QImage &image)
{
    return support::Ascii(image, PainterColors());
}

std::string Ascii(const gdi::TBitmap &bitmap)
{
    return support::Ascii(bitmap, PainterColors());
}

std::string Ascii(const gdi::TBitmap &bitmap, int left, int top, int width, int height)
{
    return support::Ascii(bitmap.Image(), QRect(left, top, width, height), PainterColors());
}

QImage ImageOf(const std::vector<std::string> &rows)
{
    return support::ImageOf(rows, PainterColors());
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
    // A layout at an unchanged size keeps the surface's pixels.
    if (surface.Width() != model->PaintAreaWidth() || surface.Height() != model->PaintAreaHeight()) {
        surface.Assign(nullptr);
        surface.SetWidth(model->PaintAreaWidth());
        surface.SetHeight(model->PaintAreaHeight());
    }
}

PainterFixture::PainterFixture() : model(display)
{
    // Set after the model is built, so ApplyLayout, which reads this pointer, must not be called
    // from the model's constructor.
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
    // The list must not be empty. One point gives a press and a release with no move between them.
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
    // Draws picture pixels alone, without grid, frame or feedback, so it fits a comparison when
    // none of these is on show.
    expected.Canvas().StretchBlt(0, 0, model.PaintAreaWidth(), model.PaintAreaHeight(), work.Canvas(),
                                 model.HorzScrollBar().Position, model.VertScrollBar().Position,
                                 model.PaintAreaWidth() / z, model.PaintAreaHeight() / z);
    return Ascii(expected);
}

} // namespace painter_test
