// The glyph list where a user waits on it, each path beside the bare cost of
// the same work in the same binary:
//  - Open/N: rebuilding the list over N glyphs and painting it once, against
//    a bare readdir of the folder. "per_file_us" shows how it grows with N;
//    "findfirst_ms" is a FindFirst/FindNext pass over the same folder, which
//    looks up every file's attributes.
//  - Paging: showing every page of 10 000 glyphs in turn, against reading and
//    decoding each page's files once; "cache_kb" is what the grid keeps.
//  - Huge first paint: a fresh grid over a folder holding one 8192 x 8192
//    picture, against reading the folder's files once; "rss_mb" is what the
//    process keeps after it, "peak_mb" how far its peak rose (the reading
//    included), "cache_kb" what the grid keeps of the pictures.
//  - Huge repaint: repainting that grid, against repainting a grid over the
//    same folder without the huge picture.
// "ratio" is always the grid's time over its baseline's.
#include "bare_readdir.h"
#include "components/bmpgrid/bmpgrid.h"
#include "platform/gdi/bmpfile.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/findfile.h"

#include <QApplication>
#include <QEvent>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double ResidentMb()
{
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The process's peak so far; it only grows, so the huge picture's bench runs
// first.
double PeakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A 16 x 16 glyph of a few colours on silver.
std::vector<uint8_t> Glyph(int i)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(0xc0c0c0));
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            image.setPixel(x, y, 0xff000000u | uint32_t(uint32_t(i) * 2654435761u >> 8));
    return gdi::EncodeBmp(image);
}

void WriteBytes(const QString &path, const std::vector<uint8_t> &bytes)
{
    std::FILE *file = std::fopen(path.toLocal8Bit().constData(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// A 24-bit picture written row by row, so that making it costs no picture
// in memory. Its bottom-left pixel is silver.
void WriteHugeBmp(const QString &path, int side)
{
    const uint32_t stride = uint32_t(side) * 3;
    const uint32_t pixels = stride * uint32_t(side);
    std::vector<uint8_t> header(54, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = uint8_t(v >> (8 * i));
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54 + pixels);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(side));
    put32(22, uint32_t(side));
    header[26] = 1;
    header[28] = 24;
    put32(34, pixels);
    std::FILE *file = std::fopen(path.toLocal8Bit().constData(), "wb");
    std::fwrite(header.data(), 1, header.size(), file);
    std::vector<uint8_t> row(stride);
    for (int y = 0; y < side; ++y) { // bottom row first
        for (int x = 0; x < side; ++x) {
            const bool key = (x / 8 + y / 8) % 3 == 0;
            row[3 * x] = key ? 0xc0 : uint8_t(x);
            row[3 * x + 1] = key ? 0xc0 : uint8_t(y);
            row[3 * x + 2] = key ? 0xc0 : uint8_t(x ^ y);
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
}

// Drive C: of a temporary map, with folders made on first use.
class Drive {
public:
    Drive()
    {
        qputenv("PICTAVO_WINDIR", root_.path().toUtf8());
        rtl::Drives::SetMap({{'C', root_.path().toStdString()}});
    }

    // "C:\n<count>" holding count glyphs under names of mixed case and digits.
    std::string Glyphs(int count)
    {
        const std::string folder = "n" + std::to_string(count);
        if (made_.emplace(folder, true).second) {
            const QString dir = root_.path() + "/" + QString::fromStdString(folder);
            QDir().mkpath(dir);
            const char *stems[] = {"Arrow", "arrow", "Open", "save", "Cut", "copy", "Paste", "del"};
            for (int i = 0; i < count; ++i) {
                char name[48];
                std::snprintf(name, sizeof name, "/%s%d.bmp", stems[i % 8], i);
                WriteBytes(dir + name, Glyph(i));
            }
        }
        return "C:\\" + folder;
    }

    // "C:\plain" with 20 glyphs, and "C:\huge" with the same glyphs and one
    // 8192 x 8192 picture that sorts first.
    std::string Plain() { return Small("plain", false); }
    std::string Huge() { return Small("huge", true); }

    std::string Host(const std::string &folder) const { return rtl::ToHostPath(folder); }

private:
    std::string Small(const std::string &folder, bool huge)
    {
        if (made_.emplace(folder, true).second) {
            const QString dir = root_.path() + "/" + QString::fromStdString(folder);
            QDir().mkpath(dir);
            for (int i = 0; i < 20; ++i)
                WriteBytes(dir + QString("/glyph%1.bmp").arg(i, 2, 10, QChar('0')), Glyph(i));
            if (huge)
                WriteHugeBmp(dir + "/big.bmp", 8192);
        }
        return "C:\\" + folder;
    }

    QTemporaryDir root_;
    std::map<std::string, bool> made_;
};

Drive &TheDrive()
{
    static Drive drive;
    return drive;
}

std::vector<std::string> BareListing(const std::string &folder)
{
    std::vector<std::string> names;
    rtl::TSearchRec match;
    if (rtl::FindFirst(folder + "\\*.bmp", rtl::faAnyFile, match) == 0) {
        do
            names.push_back(match.Name);
        while (rtl::FindNext(match) == 0);
    }
    rtl::FindClose(match);
    return names;
}

std::unique_ptr<TBmpGrid> GlyphList(const std::string &folder, int height = 400)
{
    auto grid = std::make_unique<TBmpGrid>();
    grid->SetBounds(0, 0, 255, height);
    grid->show();
    grid->SetDirectory(folder);
    grid->SetInitFileList(true);
    return grid;
}

// Counts the paints the event loop gives a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// What a user waits for after a change: the events it queued, the paint
// among them. A change that left nothing to paint is a fault of the bench.
void Settle(TBmpGrid &grid)
{
    static PaintCounter counter;
    grid.viewport()->removeEventFilter(&counter);
    grid.viewport()->installEventFilter(&counter);
    const int before = counter.paints;
    QCoreApplication::processEvents();
    if (counter.paints == before)
        std::fprintf(stderr, "no paint after a change\n"), std::abort();
}

void Report(benchmark::State &state, double gridTime, double bareTime)
{
    state.counters["grid_ms"] = 1e3 * gridTime / double(state.iterations());
    state.counters["bare_ms"] = 1e3 * bareTime / double(state.iterations());
    state.counters["ratio"] = gridTime / bareTime;
}

void BM_HugeFirstPaint(benchmark::State &state)
{
    Drive &drive = TheDrive();
    const std::string folder = drive.Huge();
    const std::vector<std::string> names = BareListing(folder);
    double gridTime = 0, bareTime = 0, grown = 0;
    size_t held = 0;
    const double peakBefore = PeakMb();
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (const std::string &name : names)
            benchmark::DoNotOptimize(gdi::ReadBmpFile(drive.Host(folder + "\\" + name)));
        bareTime += Seconds(start);

        const double before = ResidentMb();
        start = Clock::now();
        std::unique_ptr<TBmpGrid> grid = GlyphList(folder);
        Settle(*grid);
        const double paint = Seconds(start);
        grown = std::max(grown, ResidentMb() - before);
        held = grid->CachedPictureBytes();
        gridTime += paint;
        state.SetIterationTime(paint);
        if (grid->DrawFailureCount() != 0)
            state.SkipWithError(grid->LastDrawFailure().c_str());
    }
    Report(state, gridTime, bareTime);
    state.counters["rss_mb"] = grown;
    state.counters["peak_mb"] = PeakMb() - peakBefore;
    state.counters["cache_kb"] = double(held) / 1024.0;
}
BENCHMARK(BM_HugeFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HugeRepaint(benchmark::State &state)
{
    Drive &drive = TheDrive();
    const std::unique_ptr<TBmpGrid> huge = GlyphList(drive.Huge());
    const std::unique_ptr<TBmpGrid> plain = GlyphList(drive.Plain());
    Settle(*huge);
    Settle(*plain);
    double gridTime = 0, bareTime = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        plain->Invalidate();
        Settle(*plain);
        bareTime += Seconds(start);

        start = Clock::now();
        huge->Invalidate();
        Settle(*huge);
        const double paint = Seconds(start);
        gridTime += paint;
        state.SetIterationTime(paint);
    }
    Report(state, gridTime, bareTime);
    state.counters["cache_kb"] = double(huge->CachedPictureBytes()) / 1024.0;
}
BENCHMARK(BM_HugeRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_Open(benchmark::State &state)
{
    const int count = int(state.range(0));
    const std::string folder = TheDrive().Glyphs(count);
    const std::string host = TheDrive().Host(folder);
    const std::unique_ptr<TBmpGrid> grid = GlyphList(folder);
    Settle(*grid);
    double gridTime = 0, bareTime = 0, findFirstTime = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (bench::BareReaddir(host) != count)
            state.SkipWithError("the folder lists short");
        bareTime += Seconds(start);

        start = Clock::now();
        benchmark::DoNotOptimize(BareListing(folder));
        findFirstTime += Seconds(start);

        start = Clock::now();
        grid->ReadFileList();
        Settle(*grid);
        const double open = Seconds(start);
        gridTime += open;
        state.SetIterationTime(open);
    }
    if (grid->FileList()->Count() != count)
        state.SkipWithError("the grid did not list every glyph");
    Report(state, gridTime, bareTime);
    state.counters["per_file_us"] = 1e6 * gridTime / double(state.iterations()) / count;
    state.counters["findfirst_ms"] = 1e3 * findFirstTime / double(state.iterations());
}
BENCHMARK(BM_Open)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_Paging(benchmark::State &state)
{
    Drive &drive = TheDrive();
    const std::string folder = drive.Glyphs(10000);
    const std::unique_ptr<TBmpGrid> grid = GlyphList(folder);
    Settle(*grid);
    const int page = grid->VisibleRowCount();
    const std::string host = drive.Host(folder) + "/";
    rtl::TStringList &list = *grid->FileList();
    double gridTime = 0, bareTime = 0;
    int pages = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int top = 0; top < list.Count(); top += page) {
            for (int i = top; i < std::min(list.Count(), top + page); ++i) {
                const std::string &entry = list.Strings(i);
                const std::string name = entry.substr(entry.rfind('\\') + 1);
                benchmark::DoNotOptimize(gdi::DecodeBmp(gdi::ReadBmpFile(host + name), entry));
            }
        }
        bareTime += Seconds(start);

        start = Clock::now();
        for (int top = 0; top < grid->RowCount(); top += page, ++pages) {
            grid->SetTopRow(top);
            Settle(*grid);
        }
        const double paging = Seconds(start);
        gridTime += paging;
        state.SetIterationTime(paging);
    }
    if (grid->DrawFailureCount() != 0)
        state.SkipWithError(grid->LastDrawFailure().c_str());
    Report(state, gridTime, bareTime);
    state.counters["page_ms"] = 1e3 * gridTime / pages;
    state.counters["cache_kb"] = double(grid->CachedPictureBytes()) / 1024.0;
}
BENCHMARK(BM_Paging)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
