// The painter's redraw against Qt's own zoom of what it shows. Redraw: a
// 256 x 256 picture, grid on, preview linked, scrolled to the middle where it
// does not fit; one redraw of the drawing surface and everything the user then
// sees repainted (the paint area, what lies over it, the preview). Baseline:
// QImage::scaled of the part of the picture the surface shows, to the
// surface's size (at zoom 1 that returns the part as it is, so the baseline is
// its copy alone). Beside it, Qt's own view: a plain widget of the paint
// area's size in a window of the form's size that draws the part zoomed in its
// paint event, timed from its update to the end of its repaint; it shows the
// least a repaint on screen costs ("view_ratio" is ours over it). A redraw
// repeats what the screen already shows, which ours finds in part; "changed"
// is the redraw after the picture changed (a glyph one pixel apart brought
// in, so the preview and, at zoom 1, the surface take it anew). Tool moves:
// a drag of the freehand and line tools at zoom 10, each move with its
// repaint, against one redraw at that zoom. "ratio" is ours over the baseline.
#include "components/painter/painter.h"
#include "vcl/control.h"
#include "vcl/paintbox.h"
#include "vcl/scrollbar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>

namespace {

constexpr int kSide = 256;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Blocks of the 16 palette colours, so neighbouring cells differ.
QImage Picture()
{
    static const QRgb kColours[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                    0x008080, 0x808080, 0xc0c0c0, 0xff0000, 0x00ff00, 0xffff00,
                                    0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.setPixel(x, y, 0xff000000u | kColours[(x / 3 * 7 + y / 2 * 5) % 16]);
    return image;
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

// Qt's own widget for the same view: the part drawn zoomed (nearest pixel,
// Qt's default) in its paint event, the least a plain Qt widget does to show it.
class QtView : public QWidget {
public:
    using QWidget::QWidget;
    QImage Picture;
    QRect Part;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(rect(), Picture, Part);
    }
};

// The paint editor page in small: the painter beside its preview.
struct Editor {
    explicit Editor(int zoom)
    {
        form.resize(960, 560);
        painter = new TPainter(&form);
        painter->setGeometry(0, 0, 660, 520);
        preview = new vcl::TPaintBox(&form);
        preview->setGeometry(680, 0, kSide + 20, kSide + 20);
        painter->SetPreView(preview);
        form.show();
        vcl::SendPendingResizes(&form);
        glyph.SetImage(Picture());
        QImage changed = Picture();
        changed.setPixel(kSide / 2, kSide / 2, 0xffff0000u);
        otherGlyph.SetImage(changed);
        painter->SetGlyph(glyph);
        painter->SetGrid(true);
        painter->SetZoomfactor(zoom);
        // Only where the picture does not fit: a disabled bar keeps position 0
        // for the user, and the surface must show picture pixels alone.
        for (vcl::TScrollBar *bar : {painter->HorzScrollBar(), painter->VertScrollBar()})
            if (bar->Enabled())
                bar->SetPosition(bar->Max() / 2);
        QApplication::processEvents();
        counter = std::make_unique<PaintCounter>(painter->PaintArea());

        // A window of the form's size holding Qt's view where the paint area lies.
        qtForm.resize(form.size());
        qtView = new QtView(&qtForm);
        qtView->setAttribute(Qt::WA_OpaquePaintEvent);
        qtView->setGeometry(QRect(painter->PaintArea()->mapTo(&form, QPoint(0, 0)), painter->PaintArea()->size()));
        qtView->Picture = painter->Model().WorkBitmap().Image();
        qtView->Part = Part();
        qtForm.show();
        QApplication::processEvents();
    }

    QRect Part() const
    {
        const int z = painter->Zoomfactor();
        return QRect(painter->HorzScrollBar()->Position(), painter->VertScrollBar()->Position(),
                     painter->PaintArea()->width() / z, painter->PaintArea()->height() / z);
    }

    // What the screen shows, as Qt would zoom it.
    QImage Shown() const
    {
        return painter->Model().WorkBitmap().Image().copy(Part()).scaled(painter->PaintArea()->size());
    }

    // The redraw of a changed picture: the other glyph brought in, one pixel
    // apart, laid out as before and redrawn.
    void ChangedRedraw()
    {
        painter->SetGlyph(++changes % 2 ? otherGlyph : glyph);
        QApplication::processEvents();
    }

    void QtRedraw()
    {
        qtView->update();
        QApplication::processEvents();
    }

    void Redraw()
    {
        painter->PaintArea()->OnPaint(painter->PaintArea());
        QApplication::processEvents();
    }

    void Send(QEvent::Type type, int x, int y)
    {
        const QPointF at(x, y);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, painter->PaintArea()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(painter->PaintArea(), &event);
        QApplication::processEvents();
    }

    QWidget form;
    TPainter *painter = nullptr;
    vcl::TPaintBox *preview = nullptr;
    std::unique_ptr<PaintCounter> counter;
    QWidget qtForm;
    QtView *qtView = nullptr;
    gdi::TBitmap glyph, otherGlyph;
    int changes = 0;
};

void BM_RedrawAgainstQtScaled(benchmark::State &state)
{
    Editor editor(int(state.range(0)));
    double ours = 0, qt = 0, view = 0, changed = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(editor.Shown());
        qt += Seconds(start);

        start = Clock::now();
        editor.QtRedraw();
        view += Seconds(start);

        start = Clock::now();
        editor.ChangedRedraw();
        changed += Seconds(start);

        start = Clock::now();
        editor.Redraw();
        const double redraw = Seconds(start);
        ours += redraw;
        state.SetIterationTime(redraw);
    }
    if (editor.counter->Count < int(state.iterations()))
        state.SkipWithError("the paint area was not repainted after every redraw");
    const double n = double(state.iterations());
    state.counters["ours_us"] = 1e6 * ours / n;
    state.counters["qt_scaled_us"] = 1e6 * qt / n;
    state.counters["ratio"] = ours / qt;
    state.counters["qt_view_us"] = 1e6 * view / n;
    state.counters["view_ratio"] = ours / view;
    state.counters["changed_us"] = 1e6 * changed / n;
    state.counters["changed_ratio"] = changed / qt;
}
BENCHMARK(BM_RedrawAgainstQtScaled)->DenseRange(1, 10)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A drag at zoom 10 over a few cells, back and forth; ratio is one move over
// one redraw, timed before the press (a redraw within a stroke would move its
// pen to the grid's last line).
void BM_ToolMoveAgainstRedraw(benchmark::State &state)
{
    Editor editor(10);
    editor.painter->SetTools(TTools(state.range(0)));
    constexpr int kRedraws = 200;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kRedraws; ++i)
        editor.Redraw();
    const double redraw = Seconds(start) / kRedraws;
    editor.Send(QEvent::MouseButtonPress, 105, 105);
    double move = 0;
    int step = 0;
    for (auto _ : state) {
        const int x = 105 + 10 * (step % 8), y = 105 + 10 * ((step / 8) % 8);
        ++step;
        start = Clock::now();
        editor.Send(QEvent::MouseMove, x, y);
        const double one = Seconds(start);
        move += one;
        state.SetIterationTime(one);
    }
    editor.Send(QEvent::MouseButtonRelease, 105, 105);
    const double n = double(state.iterations());
    state.counters["move_us"] = 1e6 * move / n;
    state.counters["redraw_us"] = 1e6 * redraw;
    state.counters["ratio"] = move / n / redraw;
}
BENCHMARK(BM_ToolMoveAgainstRedraw)
    ->Arg(psFreehand)
    ->Arg(psLine)
    ->Arg(psRectangle)
    ->Arg(psSpray)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
