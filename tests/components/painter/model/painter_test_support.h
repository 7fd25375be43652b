#pragma once
// A painter model on plain bitmaps, and ASCII pictures of pixels in the
// painter's own colours: '.' white, '#' black, 'r' red, 'g' lime, 'b' blue,
// 'y' yellow, 's' silver, 'a' gray, '?' anything else (so an inverted frame
// shows as '?', not as the colours it happens to invert to).
#include "components/painter/model/painter_model.h"
#include "tests/support/ascii_picture.h"
#include "tests/support/sandbox.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace painter_test {

const support::Palette &PainterColors();

using support::Rows;
std::string Ascii(const QImage &image);
std::string Ascii(const gdi::TBitmap &bitmap);
// A region of a bitmap, for pictures of a corner of a large surface.
std::string Ascii(const gdi::TBitmap &bitmap, int left, int top, int width, int height);
QImage ImageOf(const std::vector<std::string> &rows);
// A w x h picture of one colour.
QImage Filled(int width, int height, gdi::TColor color);

// A parameterised case's test name: the letters and digits of its Name.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case> &info)
{
    std::string name;
    for (const char *p = info.param.Name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
}

class TestDisplay : public PainterDisplay {
public:
    gdi::TBitmap &Surface() override { return surface; }
    QSize ClientSize() const override { return client; }
    gdi::TCanvas *PreviewCanvas() override { return previewLinked ? &preview.Canvas() : nullptr; }
    gdi::TColor PreviewColor() const override { return gdi::clSilver; }
    void ShowStatus(const std::string &text) override { status.push_back(text); }
    void ShowCursor(PainterCursor cursor) override { cursors.push_back(cursor); }
    void ApplyLayout() override;

    const PainterModel *model = nullptr;
    QSize client{417, 207}; // the size the paint editor page gives the painter
    gdi::TBitmap surface;
    gdi::TBitmap preview;
    bool previewLinked = false;
    std::vector<std::string> status;
    std::vector<PainterCursor> cursors;
    int layouts = 0;
};

// A model on a TestDisplay, editing the picture it is given, in a Windows
// directory and drive map of its own.
class PainterFixture : public support::Sandbox {
protected:
    PainterFixture();
    void Load(const std::vector<std::string> &rows);
    void Load(const QImage &image);
    // Press, moves, release, each a surface point.
    void Drag(MouseButton button, std::vector<std::pair<int, int>> points);
    void Click(MouseButton button, int x, int y) { Drag(button, {{x, y}}); }
    std::string Work() const { return Ascii(model.WorkBitmap()); }
    // The surface as a fresh redraw would leave it (the model is not changed).
    std::string Redrawn();

    TestDisplay display;
    PainterModel model;
};

} // namespace painter_test
