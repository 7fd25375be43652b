// The glyph list over a folder of thousands of glyphs against the bare cost
// of reading them. Scan: ReadFileList (without the paint) against a bare
// readdir of the same folder. Scroll: painting every page of the list from top to
// bottom, as a user paging through it would, against reading and decoding
// each file once. Each pair runs in turn in every iteration; "ratio" is the
// grid's time over the bare pass, and "page_ms" is what one page of the
// scroll costs, the pause a user sees per step.
#include "bare_readdir.h"
#include "components/bmpgrid/bmpgrid.h"
#include "platform/gdi/bmpfile.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/findfile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 3000;
const std::string kFolder = "C:\\glyphs";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// kFiles 16 x 16 glyphs of a few colours each, on drive C: of a temporary
// map, with a Windows directory of its own there too.
class GlyphFolder {
public:
    GlyphFolder()
    {
        qputenv("PICTAVO_WINDIR", root_.path().toUtf8());
        const QString glyphs = root_.path() + "/glyphs";
        QDir().mkpath(glyphs);
        for (int i = 0; i < kFiles; ++i) {
            QImage image(16, 16, QImage::Format_RGB32);
            image.fill(QColor::fromRgb(0xc0c0c0));
            for (int y = 4; y < 12; ++y)
                for (int x = 4; x < 12; ++x)
                    image.setPixel(x, y, 0xff000000u | uint32_t(i * 2654435761u >> 8));
            char name[32];
            std::snprintf(name, sizeof name, "/glyph%04d.bmp", i);
            gdi::WriteBmpFile((glyphs + name).toStdString(), image);
        }
        rtl::Drives::SetMap({{'C', root_.path().toStdString()}});
    }

    std::string HostPath(const std::string &name) const { return (root_.path() + "/glyphs/").toStdString() + name; }
    std::string HostFolder() const { return (root_.path() + "/glyphs").toStdString(); }

private:
    QTemporaryDir root_;
};

const GlyphFolder &Folder()
{
    static const GlyphFolder folder;
    return folder;
}

std::vector<std::string> BareListing()
{
    std::vector<std::string> names;
    rtl::TSearchRec match;
    if (rtl::FindFirst(kFolder + "\\*.bmp", rtl::faAnyFile, match) == 0) {
        do
            names.push_back(match.Name);
        while (rtl::FindNext(match) == 0);
    }
    rtl::FindClose(match);
    return names;
}

std::unique_ptr<TBmpGrid> GlyphList()
{
    auto grid = std::make_unique<TBmpGrid>();
    grid->SetBounds(0, 0, 255, 400);
    grid->show();
    grid->SetDirectory(kFolder);
    grid->SetInitFileList(true);
    return grid;
}

void BM_ScanAgainstBareListing(benchmark::State &state)
{
    const std::string host = Folder().HostFolder();
    const std::unique_ptr<TBmpGrid> grid = GlyphList();
    double gridTime = 0, bareTime = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (bench::BareReaddir(host) != kFiles)
            state.SkipWithError("the folder lists short");
        bareTime += Seconds(start);

        start = Clock::now();
        grid->ReadFileList();
        const double scan = Seconds(start);
        gridTime += scan;
        state.SetIterationTime(scan);
    }
    if (grid->FileList()->Count() != kFiles)
        state.SkipWithError("the grid did not list every glyph");
    state.counters["bare_ms"] = 1e3 * bareTime / double(state.iterations());
    state.counters["grid_ms"] = 1e3 * gridTime / double(state.iterations());
    state.counters["ratio"] = gridTime / bareTime;
}
BENCHMARK(BM_ScanAgainstBareListing)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScrollThroughAgainstBareReading(benchmark::State &state)
{
    const GlyphFolder &folder = Folder();
    const std::unique_ptr<TBmpGrid> grid = GlyphList();
    const std::vector<std::string> names = BareListing();
    const int page = grid->VisibleRowCount();
    double gridTime = 0, bareTime = 0;
    int pages = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (const std::string &name : names)
            benchmark::DoNotOptimize(gdi::DecodeBmp(gdi::ReadBmpFile(folder.HostPath(name)), name));
        bareTime += Seconds(start);

        start = Clock::now();
        for (int top = 0; top < grid->RowCount(); top += page, ++pages) {
            grid->SetTopRow(top);
            grid->Paint();
        }
        const double scroll = Seconds(start);
        gridTime += scroll;
        state.SetIterationTime(scroll);
    }
    if (grid->DrawFailureCount() != 0)
        state.SkipWithError(grid->LastDrawFailure().c_str());
    state.counters["bare_ms"] = 1e3 * bareTime / double(state.iterations());
    state.counters["grid_ms"] = 1e3 * gridTime / double(state.iterations());
    state.counters["page_ms"] = 1e3 * gridTime / pages;
    state.counters["ratio"] = gridTime / bareTime;
}
BENCHMARK(BM_ScrollThroughAgainstBareReading)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
