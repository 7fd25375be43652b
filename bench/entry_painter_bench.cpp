// The painter in the real window: the entry called with a 256 x 256 glyph,
// opened on the paint editor page at the zoom and grid of the run, and the
// shown window driven there. Ours: one step of a scroll bar (alternately on
// and back) or one click of the grid button, each until the repaints it
// caused are done. Baseline, in the same iteration: a plain Qt widget of the
// paint area's size in a window of its own that draws the zoomed visible
// part in its paint event (QImage::copy of the part, scaled to the widget,
// drawn), from its update to the end of its repaint. "ratio" is ours over it
// at the medians.
//
// A step must also repaint the preview and the moved bar (a grid click its
// button and tool bar), which the plain widget does not. "floor_us" is what
// plain Qt widgets take for the same repaints in one pass of one window: the
// plain widget, a widget of the preview's size drawing the picture and its
// dotted frame, and a QScrollBar of the bar's size stepped the same way and
// repainted over the region ours was (or a checkable QToolButton clicked on
// an opaque QToolBar); "floor_ratio" is ours over it. "bar_us" is a bare
// QScrollBar stepped with Qt's own whole repaint, in a window of its own.
// "repaints" counts the widgets painted per step, which shows whether
// anything beyond the surface, the preview and the moved bar was repainted;
// "floor_repaints" the same for the floor window.
#include "entry_call.h"
#include "pictavo/gdi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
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

// A plain widget showing the picture, Part being what the paint area shows.
class PictureWidget : public QWidget {
public:
    QImage Picture;
    QRect Part;
};

// The plain widget: the visible part zoomed in its paint event.
class PlainView : public PictureWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, Picture.copy(Part).scaled(size()));
    }
};

// The preview's part of the floor: the whole picture at its natural size
// with the dotted frame of the part shown.
class PlainPreview : public PictureWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, Picture);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(Part.adjusted(0, 0, -1, -1));
    }
};

// A scroll bar that repaints a step over a region given to it, as ours
// repaints only around its slider.
class PlainPartBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;
    QRegion StepRegion;

protected:
    void sliderChange(SliderChange change) override
    {
        if (change == SliderValueChange && !StepRegion.isEmpty())
            update(StepRegion);
        else
            QScrollBar::sliderChange(change);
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

    Samples ours, plain, plainBarTimes, floor;
    double repaints = 0, floorRepaints = 0;
    std::string error;
    bool ran = false;
    const auto drive = [&] {
        ran = true;
        QWidget *modal = QApplication::activeModalWidget();
        QWidget *area = modal ? modal->findChild<QWidget *>(QStringLiteral("PaintArea")) : nullptr;
        auto *horz = modal ? modal->findChild<QScrollBar *>(QStringLiteral("HorzScrollBar")) : nullptr;
        auto *vert = modal ? modal->findChild<QScrollBar *>(QStringLiteral("VertScrollBar")) : nullptr;
        auto *gridButton = modal ? modal->findChild<QAbstractButton *>(QStringLiteral("btnPntGrid")) : nullptr;
        QWidget *preview = modal ? modal->findChild<QWidget *>(QStringLiteral("PaintBox1")) : nullptr;
        if (!area || !horz || !vert || !gridButton || !preview) {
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
        const auto act = [&](int step) {
            if (action == kScroll)
                bar->setValue(bar->value() + step);
            else
                gridButton->click();
            QApplication::processEvents();
        };
        // Two steps there and back: the region of the bar a step repaints.
        QRegion barRegion;
        for (int step : {1, -1}) {
            bench::PaintCount count(bar);
            act(step);
            barRegion = count.WatchedRegion;
        }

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

        // The floor: the same kinds of repaints in one window.
        QWidget floorWindow;
        floorWindow.resize(area->width() + preview->width() + bar->width() + gridButton->width() + 64,
                           std::max({area->height(), preview->height(), bar->height(), gridButton->height()}) + 64);
        PlainView floorView;
        floorView.setParent(&floorWindow);
        floorView.Picture = view.Picture;
        floorView.Part = view.Part;
        floorView.setAttribute(Qt::WA_OpaquePaintEvent);
        floorView.setGeometry(QRect(QPoint(0, 0), area->size()));
        PlainPreview floorPreview;
        floorPreview.setParent(&floorWindow);
        floorPreview.Picture = view.Picture;
        floorPreview.Part = view.Part;
        floorPreview.setAttribute(Qt::WA_OpaquePaintEvent);
        floorPreview.setGeometry(QRect(QPoint(floorView.geometry().right() + 8, 0), preview->size()));
        PlainPartBar floorBar(bar->orientation(), &floorWindow);
        floorBar.setAutoFillBackground(true);
        floorBar.setGeometry(QRect(QPoint(floorPreview.geometry().right() + 8, 0), bar->size()));
        floorBar.setRange(bar->minimum(), bar->maximum());
        floorBar.setValue(bar->value());
        floorBar.StepRegion = action == kScroll ? barRegion : QRegion();
        QToolBar floorTools(&floorWindow);
        floorTools.setAutoFillBackground(true);
        floorTools.move(floorBar.geometry().right() + 8, 0);
        QToolButton *floorButton = new QToolButton(&floorTools);
        floorButton->setCheckable(true);
        floorButton->setText(QStringLiteral("G"));
        floorButton->setFixedSize(gridButton->size());
        floorTools.addWidget(floorButton);
        floorTools.adjustSize();
        floorWindow.show();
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

            {
                bench::PaintCount floorCount;
                start = Clock::now();
                floorView.update();
                floorPreview.update();
                if (action == kScroll)
                    floorBar.setValue(floorBar.value() + step);
                else
                    floorButton->click();
                QApplication::processEvents();
                floor += Seconds(start, Clock::now());
                floorRepaints += floorCount.Count;
            }

            bench::PaintCount count;
            start = Clock::now();
            act(step);
            step = -step;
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
    state.counters["floor_us"] = 1e6 * floor.Median();
    state.counters["floor_ratio"] = ours.Median() / floor.Median();
    if (action == kScroll)
        state.counters["bar_us"] = 1e6 * plainBarTimes.Median();
    state.counters["repaints"] = repaints / double(state.iterations());
    state.counters["floor_repaints"] = floorRepaints / double(state.iterations());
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
