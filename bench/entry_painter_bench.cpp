// The painter in the real window: the entry called with a 256 x 256 glyph,
// opened on the paint editor page at the zoom and grid of the run, and the
// shown window driven there. Ours: one step of a scroll bar (alternately on
// and back) or one click of the grid button, each until the repaints it
// caused are done. Baseline, in the same iteration: a plain Qt widget of the
// paint area's size in a window of its own that draws the zoomed visible
// part in its paint event (QImage::copy of the part, scaled to the widget,
// drawn), from its update to the end of its repaint. "ratio" is ours over it
// at the medians. A scroll step must repaint its bar as well: "bar_us" is a
// bare QScrollBar of the same size in a window of its own, stepped the same way,
// and "floor_ratio" ours over the plain widget and that bar together.
// "repaints" counts the widgets painted per step, which
// shows whether anything beyond the surface, the preview and the moved bar
// was repainted.
#include "entry_call.h"
#include "pictavo/gdi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Samples;
using bench::Seconds;

constexpr int kSide = 256;

bench::EntrySandbox *sandbox = nullptr;
bench::FirstPaint *watcher = nullptr;

// Blocks of the 16 palette colours, so neighbouring cells differ.
std::vector<uint32_t> Pixels()
{
    static const uint32_t kColours[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                        0x808000, 0x808080, 0xc0c0c0, 0x0000ff, 0x00ff00, 0x00ffff,
                                        0xff0000, 0xff00ff, 0xffff00, 0xffffff};
    std::vector<uint32_t> pixels(size_t(kSide * kSide));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[size_t(y * kSide + x)] = kColours[(x / 3 * 7 + y / 2 * 5) % 16];
    return pixels;
}

QImage Picture(const std::vector<uint32_t> &pixels)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint32_t c = pixels[size_t(y * kSide + x)]; // 0x00BBGGRR
            image.setPixel(x, y, 0xff000000u | (c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff));
        }
    return image;
}

// The plain widget: the visible part zoomed in its paint event.
class PlainView : public QWidget {
public:
    QImage Picture;
    QRect Part;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, Picture.copy(Part).scaled(size()));
    }
};

// Counts the paint events of every widget while it lives.
class PaintCount : public QObject {
public:
    PaintCount() { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        Count += event->type() == QEvent::Paint && object->isWidgetType();
        return false;
    }
};

enum Action { kScroll, kGridToggle };

// Args: zoom, grid (0/1), action.
void BM_PainterInRealWindow(benchmark::State &state)
{
    if (!bench::Settle(state))
        return;
    const int zoom = int(state.range(0));
    const bool grid = state.range(1) != 0;
    const auto action = Action(state.range(2));
    rtl::TIniFile ini("DELPHI.INI");
    ini.WriteString("Pictavo", "Page", "2");
    ini.WriteString("Pictavo", "Zoom3", std::to_string(zoom));
    ini.WriteString("Pictavo", "Grid", grid ? "1" : "0");
    const std::vector<uint32_t> pixels = Pixels();
    const uint16_t glyph = gdi_create_bitmap(kSide, kSide, pixels.data());

    Samples ours, plain, plainBarTimes;
    double repaints = 0;
    std::string error;
    bool ran = false;
    const auto drive = [&] {
        ran = true;
        QWidget *modal = QApplication::activeModalWidget();
        QWidget *area = modal ? modal->findChild<QWidget *>(QStringLiteral("PaintArea")) : nullptr;
        auto *horz = modal ? modal->findChild<QScrollBar *>(QStringLiteral("HorzScrollBar")) : nullptr;
        auto *vert = modal ? modal->findChild<QScrollBar *>(QStringLiteral("VertScrollBar")) : nullptr;
        auto *gridButton = modal ? modal->findChild<QAbstractButton *>(QStringLiteral("btnPntGrid")) : nullptr;
        if (!area || !horz || !vert || !gridButton) {
            error = "the paint editor page was not found";
            return;
        }
        QScrollBar *bar = vert->isEnabled() ? vert : horz;
        if (action == kScroll && !bar->isEnabled()) {
            error = "nothing to scroll";
            return;
        }
        bar->setValue(bar->maximum() / 2);
        QApplication::processEvents();

        PlainView view;
        view.Picture = Picture(pixels);
        view.setAttribute(Qt::WA_OpaquePaintEvent);
        view.resize(area->size());
        view.Part = QRect(horz->value(), vert->value(), area->width() / zoom, area->height() / zoom);
        QScrollBar plainBar(bar->orientation());
        plainBar.resize(bar->size());
        plainBar.setRange(bar->minimum(), bar->maximum());
        plainBar.setValue(bar->value());
        view.show();
        plainBar.show();
        QApplication::processEvents();

        int step = 1;
        for (auto _ : state) {
            Clock::time_point start = Clock::now();
            view.update();
            QApplication::processEvents();
            plain += Seconds(start, Clock::now());

            start = Clock::now();
            plainBar.setValue(plainBar.value() + step);
            QApplication::processEvents();
            plainBarTimes += Seconds(start, Clock::now());

            PaintCount count;
            start = Clock::now();
            if (action == kScroll) {
                bar->setValue(bar->value() + step);
                step = -step;
            } else {
                gridButton->click();
            }
            QApplication::processEvents();
            const double one = Seconds(start, Clock::now());
            ours += one;
            repaints += count.Count;
            state.SetIterationTime(one);
        }
    };
    bench::CallTimes times;
    if (!bench::Call(*watcher, bench::Named("PaintArea"), false, times, drive, glyph) || !ran)
        error = "the paint area was never painted";
    gdi_delete_object(glyph);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::ReportErrors(state);
    state.counters["ours_us"] = 1e6 * ours.Median();
    state.counters["plain_us"] = 1e6 * plain.Median();
    state.counters["ratio"] = ours.Median() / plain.Median();
    if (action == kScroll) {
        state.counters["bar_us"] = 1e6 * plainBarTimes.Median();
        state.counters["floor_ratio"] = ours.Median() / (plain.Median() + plainBarTimes.Median());
    }
    state.counters["repaints"] = repaints / double(state.iterations());
}
BENCHMARK(BM_PainterInRealWindow)
    ->ArgsProduct({{1, 2, 5, 10}, {0, 1}, {kScroll, kGridToggle}})
    ->ArgNames({"zoom", "grid", "action"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunEntryBenchmarks(argc, argv, sandbox, watcher);
}
