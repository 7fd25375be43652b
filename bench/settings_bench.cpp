// Opening and closing the real editor window over the host's DELPHI.INI,
// beside the least any reader and writer of that file must do. Large: a
// 4 MB file holding 200 favourites; opening (creating the window, which
// loads the settings) and closing (SaveSettings) each against reading,
// parsing and writing that file once. Small: closing against one replace of
// the file. Each pair runs in turn in every iteration; "ratio" is the
// editor's time over the baseline's.
#include "editor/editorcall.h"
#include "editor/wbpictavo.h"
#include "host_sections.h"
#include "platform/rtl/hostfile.h"
#include "platform/rtl/inidocument.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Both files end with this text, so the editor meets the same settings, five dock bars and 200
// favourites in either; only the host part before it differs in size.
std::string EditorSections()
{
    std::string ours = "[Pictavo]\nInfo=Pictavo\nGrid1ColCount=2\nGrid2ColCount=8\nGrid1DefaultHeight=24\n"
                       "Grid2DefaultHeight=24\nDir=C:\\glyphs\nZoom1=1\nZoom2=1\nZoom3=1\nGrid=1\nLeft Pos=1\n"
                       "Top Pos=1\nSplit Pos1=200\nSplit Pos2=200\nPage=0\nDllLoadMode=0\n";
    // The modes for d = 1 to 5 come out as 1, 3, 2, 1, 1.
    for (int d = 1; d <= 5; ++d)
        ours += "\n[DockBar" + std::to_string(d) + "]\nMode=" + (d == 2 ? "3" : d == 3 ? "2" : "1") + "\n";
    ours += "\n[FavouriteList]\n";
    // Entry 8, for example, becomes "8=C:\glyphs\set1\glyph8.bmp", since 8 % 7 is 1.
    for (int i = 0; i < 200; ++i)
        ours += std::to_string(i) + "=C:\\glyphs\\set" + std::to_string(i % 7) + "\\glyph" + std::to_string(i) + ".bmp\n";
    return ours;
}

// Two Windows directories, each with its DELPHI.INI; the host's sections
// first, so the editor's are found last.
struct Files {
    // Must stay the first member: the paths below are initialised from it in declaration order.
    // Its destructor removes the folder with what is in it.
    QTemporaryDir root;
    std::string largeDir = root.path().toStdString() + "/large";
    std::string smallDir = root.path().toStdString() + "/small";
    std::string large = largeDir + "/DELPHI.INI";
    std::string small = smallDir + "/DELPHI.INI";
    std::string largeText;
    std::string smallText;

    Files()
    {
        const std::string host = bench::HostSections();
        largeText = host + EditorSections();
        smallText = "[Editor]\nFont=Courier\n\n" + EditorSections();
        rtl::ReplaceHostFile(large, largeText, true);
        rtl::ReplaceHostFile(small, smallText, true);
    }
};

// Built on the first call and kept until the process ends, so the benchmarks share one pair of
// files. Callers fetch it before their loops, which keeps the building out of the timings.
const Files &TheFiles()
{
    static const Files files;
    return files;
}

// The setting holds for the whole process until the next call, so a benchmark has to call this
// before it creates its window.
void UseWindowsDirectory(const std::string &folder)
{
    qputenv("PICTAVO_WINDIR", folder.c_str());
}

// Writes the parsed document back over the same path, so the file is there for the next iteration.
double ReadParseWrite(const std::string &path)
{
    const Clock::time_point start = Clock::now();
    std::string bytes;
    rtl::ReadHostFile(path, bytes);
    const rtl::IniDocument document(bytes);
    rtl::ReplaceHostFile(path, document.Bytes());
    return Seconds(start);
}

double Replace(const std::string &path, const std::string &bytes)
{
    const Clock::time_point start = Clock::now();
    rtl::ReplaceHostFile(path, bytes);
    return Seconds(start);
}

// Takes both totals in seconds. The ratio is of the totals, so the iteration count cancels out:
// 0.5 s against 0.25 s over 100 iterations gives 5 ms, 2.5 ms and 2.
void Report(benchmark::State &state, double ours, double baseline, int64_t iterations)
{
    state.counters["ours_ms"] = 1e3 * ours / static_cast<double>(iterations);
    state.counters["baseline_ms"] = 1e3 * baseline / static_cast<double>(iterations);
    state.counters["ratio"] = ours / baseline;
}

void BM_OpenLargeAgainstReadParseWrite(benchmark::State &state)
{
    const Files &files = TheFiles();
    UseWindowsDirectory(files.largeDir);
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        const double bare = ReadParseWrite(files.large);
        EditorCall call;
        const Clock::time_point start = Clock::now();
        auto form = std::make_unique<TwbPictavo>(call);
        const double open = Seconds(start);
        benchmark::DoNotOptimize(form.get());
        // Destroyed after the clock was read, so tearing the window down counts in neither figure,
        // and the next iteration starts without it.
        form.reset();
        ours += open;
        baseline += bare;
        // The library's own time column is therefore the sum of both sides; the separate figures
        // are in the counters.
        state.SetIterationTime(open + bare);
    }
    Report(state, ours, baseline, state.iterations());
}
BENCHMARK(BM_OpenLargeAgainstReadParseWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opening over no file at all: what the window costs before any setting.
void BM_OpenWithoutFile(benchmark::State &state)
{
    const Files &files = TheFiles();
    UseWindowsDirectory(files.root.path().toStdString() + "/none");
    // No manual time here: the measured time takes in the call object and the destruction of the
    // window as well as its creation.
    for (auto _ : state) {
        EditorCall call;
        auto form = std::make_unique<TwbPictavo>(call);
        benchmark::DoNotOptimize(form.get());
    }
}
BENCHMARK(BM_OpenWithoutFile)->Unit(benchmark::kMillisecond);

// One window, created outside the timing, serves all iterations. The baseline step returns its own
// seconds and runs just before each save, so a save follows a fresh write of the file.
void Close(benchmark::State &state, const std::string &windowsDirectory,
    const std::function<double()> &baselineStep)
{
    UseWindowsDirectory(windowsDirectory);
    EditorCall call;
    TwbPictavo form(call);
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        const double bare = baselineStep();
        const Clock::time_point start = Clock::now();
        form.SaveSettings();
        const double close = Seconds(start);
        ours += close;
        baseline += bare;
        state.SetIterationTime(close + bare);
    }
    Report(state, ours, baseline, state.iterations());
}

void BM_CloseLargeAgainstReadParseWrite(benchmark::State &state)
{
    const Files &files = TheFiles();
    // Each baseline run starts from the file as the previous save left it.
    Close(state, files.largeDir, [&] { return ReadParseWrite(files.large); });
}
BENCHMARK(BM_CloseLargeAgainstReadParseWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CloseSmallAgainstOneReplace(benchmark::State &state)
{
    const Files &files = TheFiles();
    // Puts the original small text back before each save, so changes do not build up over the
    // iterations.
    Close(state, files.smallDir, [&] { return Replace(files.small, files.smallText); });
}
// The unit applies to the library's time column only; the counters from Report stay in
// milliseconds.
BENCHMARK(BM_CloseSmallAgainstOneReplace)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
