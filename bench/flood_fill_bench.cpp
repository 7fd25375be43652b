// Flood fill of a 2048 x 2048 region against a plain pass over the same
// pixels (std::fill over the image bits). Both run in turn in every
// iteration, on one image, so caches and load on the machine hit them alike;
// the "ratio" counter is fill time over plain-pass time (goal: at most 3).
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kSide = 2048;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BM_FloodFillAgainstPlainPass(benchmark::State &state)
{
    gdi::TBitmap bitmap;
    bitmap.SetWidth(kSide);
    bitmap.SetHeight(kSide);
    gdi::TCanvas &canvas = bitmap.Canvas();
    canvas.Brush.SetColor(gdi::clRed);
    const QRgb white = gdi::ToQRgb(gdi::clWhite);
    double fillTime = 0, plainTime = 0;
    for (auto _ : state) {
        // The plain pass makes the region white again for the next fill.
        Clock::time_point start = Clock::now();
        QRgb *bits = reinterpret_cast<QRgb *>(bitmap.MutableImage().bits());
        std::fill(bits, bits + size_t(kSide) * kSide, white);
        benchmark::DoNotOptimize(bits);
        benchmark::ClobberMemory();
        plainTime += Seconds(start);

        start = Clock::now();
        canvas.FloodFill(kSide / 2, kSide / 2, gdi::clWhite, gdi::fsSurface);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
        const double fill = Seconds(start);
        fillTime += fill;
        state.SetIterationTime(fill);
    }
    state.counters["plain_ms"] = 1e3 * plainTime / double(state.iterations());
    state.counters["fill_ms"] = 1e3 * fillTime / double(state.iterations());
    state.counters["ratio"] = fillTime / plainTime;
}
BENCHMARK(BM_FloodFillAgainstPlainPass)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
