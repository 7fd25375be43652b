// Big and hostile glyph files, and many calls, through the real entry:
// - a folder whose first file is an 8192 x 8192 24-bit BMP, so it is taken
//   as the glyph: the call to the window's first paint, less the same call
//   on a folder of one small glyph, against reading the file into a fresh
//   buffer; "extra_mb" is the call's peak resident memory over what the
//   process held before it, "extra_per_picture" that over the decoded
//   picture's 256 MB;
// - the same for a 1 080-byte RLE8 file of 8192 x 8192;
// - the same for a 1024 x 1024 24-bit BMP, against the floor of decoding
//   it: the file read and its rows converted with SSSE3 into a new image,
//   run inside a call on the small folder once its window is painted, where
//   memory is as the window's build leaves it for our decode ("bare_ms"),
//   and between calls ("quiet_ms", "quiet_ratio");
// - a file whose header claims 16000 x 16000 x 32 (1 GB of pixels, which
//   the reader refuses) first in the folder: the extra time, and
//   "read_mb", what a call reads from files beyond the small folder's call;
// - resident memory over many calls in one process ("calls" of them, 10 000
//   unless PICTAVO_BENCH_CALLS says): "growth_mb" from the 100th call on.
// Each pair runs in turn in every iteration; the counters are medians.
#include "bmp_floor.h"
#include "entry_call.h"

#include <QImage>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using bench::CallTimes;
using bench::Samples;

bench::EntrySandbox *sandbox = nullptr;
bench::FirstPaint *watcher = nullptr;

constexpr int kHugeSide = 8192;
constexpr int kMegaSide = 1024;
constexpr double kMb = 1024.0 * 1024.0;

void Put32(std::string &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(char(v >> (8 * i)));
}

// File and info header of an uncompressed or RLE8 picture.
std::string Headers(int width, int height, int bpp, uint32_t compression, uint32_t tableSize, uint64_t pixelBytes)
{
    const uint32_t colours = tableSize / 4;
    std::string file = "BM";
    const uint32_t offBits = 14 + 40 + tableSize;
    Put32(file, uint32_t(offBits + pixelBytes));
    Put32(file, 0);
    Put32(file, offBits);
    for (uint32_t v : {40u, uint32_t(width), uint32_t(height), 1u | uint32_t(bpp) << 16, compression,
                       uint32_t(pixelBytes), 0u, 0u, colours, 0u})
        Put32(file, v);
    return file;
}

void Write(const std::string &path, const std::string &bytes, uint64_t size = 0)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    if (size > bytes.size() && truncate(path.c_str(), off_t(size)) != 0)
        std::perror("truncate");
}

// C:\small: one 16 x 16 glyph, the baseline call's folder.
const char *SmallFolder()
{
    static const bool made = [] {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(0xff808080u);
        return image.save(QString::fromStdString(sandbox->Folder("small") + "/small.bmp"), "BMP");
    }();
    return made ? "C:\\small" : "C:\\empty";
}

std::string MakeFolder(const char *name, const char *file, const std::function<void(const std::string &)> &write)
{
    const std::string folder = sandbox->Folder(name);
    const std::string path = folder + "/" + file;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        write(path);
    return path;
}

// 8192 x 8192 x 24 of stripes, 192 MB.
std::string HugeFile()
{
    return MakeFolder("huge", "aa_huge.bmp", [](const std::string &path) {
        const size_t stride = size_t(kHugeSide) * 3;
        std::string row(stride, '\0');
        for (size_t x = 0; x < stride; ++x)
            row[x] = char(x * 7 / 3);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string head = Headers(kHugeSide, kHugeSide, 24, 0, 0, uint64_t(stride) * kHugeSide);
        out.write(head.data(), std::streamsize(head.size()));
        for (int y = 0; y < kHugeSide; ++y)
            out.write(row.data(), std::streamsize(row.size()));
    });
}

// 1024 x 1024 x 24 of many colours, 3 MB.
std::string MegapixelFile()
{
    return MakeFolder("mega", "aa_mega.bmp", [](const std::string &path) {
        const size_t stride = size_t(kMegaSide) * 3;
        std::string file = Headers(kMegaSide, kMegaSide, 24, 0, 0, uint64_t(stride) * kMegaSide);
        for (int y = 0; y < kMegaSide; ++y)
            for (size_t x = 0; x < stride; ++x)
                file.push_back(char(x * 7 + size_t(y) * 13 + x / 3 * y));
        Write(path, file);
    });
}

double FloorDecode(const std::string &path)
{
    const bench::Clock::time_point start = bench::Clock::now();
    const QImage image = bench::Floor(path);
    benchmark::DoNotOptimize(image.constBits());
    return image.isNull() ? 0 : bench::Seconds(start, bench::Clock::now());
}

// The floor inside a call on C:\small, once its window is painted. The same
// work between calls meets caches and page tables that the last call just
// warmed, and runs up to 2.5 x faster than in a window just built.
double FloorInWindow(const std::string &path)
{
    bench::SetGlyphDir(SmallFolder());
    double seconds = 0;
    CallTimes times;
    if (!bench::Call(*watcher, bench::InModalWindow, false, times, [&] { seconds = FloorDecode(path); }))
        return 0;
    return seconds;
}

// 8192 x 8192 RLE8 in about a kilobyte: each row one run of index 1 and an
// end of line; the stream is as long as the rows need.
std::string RleFile()
{
    return MakeFolder("rle", "aa_rle.bmp", [](const std::string &path) {
        std::string stream;
        stream += std::string("\x00\x02\x00\xff", 4); // skip the bottom 255 rows
        for (int y = 0; y < 3; ++y)
            stream += std::string("\xff\x01\x00\x00", 4);
        stream += std::string("\x00\x01", 2);
        std::string table;
        for (uint32_t c : {0xc0c0c0u, 0x0000ffu})
            Put32(table, c);
        std::string file = Headers(kHugeSide, kHugeSide, 8, 1, uint32_t(table.size()), stream.size());
        Write(path, file + table + stream);
    });
}

// A 1 GB sparse file whose header claims 16000 x 16000 x 32.
std::string UndecodableFile()
{
    return MakeFolder("claim", "aa_claim.bmp", [](const std::string &path) {
        const uint64_t pixels = 16000ull * 16000 * 4;
        Write(path, Headers(16000, 16000, 32, 0, 0, pixels), 54 + pixels);
    });
}

double ReadBare(const std::string &path)
{
    const bench::Clock::time_point start = bench::Clock::now();
    const std::vector<uint8_t> bytes = bench::ReadFileBare(path);
    benchmark::DoNotOptimize(bytes.data());
    return bytes.empty() ? 0 : bench::Seconds(start, bench::Clock::now());
}

// A field of /proc/self/status in kB, or of /proc/self/io in bytes.
double ProcField(const char *file, const char *field)
{
    std::ifstream in(file);
    std::string line;
    const std::string wanted = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(wanted, 0) == 0)
            return std::stod(line.substr(wanted.size()));
    return 0;
}
double ResidentMb() { return ProcField("/proc/self/status", "VmRSS") / 1024.0; }
double PeakResidentMb() { return ProcField("/proc/self/status", "VmHWM") / 1024.0; }
double BytesReadMb() { return ProcField("/proc/self/io", "rchar") / kMb; }
// The peak starts again from the resident memory now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Measured {
    double seconds = 0, extraMb = 0, readMb = 0;
};

bool MeasuredCall(const char *dir, Measured &out)
{
    bench::SetGlyphDir(dir);
    CallTimes times;
    const double before = ResidentMb(), read = BytesReadMb();
    ResetPeak();
    if (!bench::Call(*watcher, bench::InModalWindow, false, times))
        return false;
    out.seconds = times.toPaint;
    out.extraMb = PeakResidentMb() - before;
    out.readMb = BytesReadMb() - read;
    return true;
}

// Runs first, in a process that has not yet held a huge picture. No
// baseline: the figure is the growth itself, which should stay near zero.
void BM_ManyCalls(benchmark::State &state)
{
    if (!bench::Settle(state))
        return;
    const int calls = qEnvironmentVariableIsSet("PICTAVO_BENCH_CALLS") ? qEnvironmentVariableIntValue("PICTAVO_BENCH_CALLS")
                                                                       : 10000;
    bench::SetGlyphDir(SmallFolder());
    double after100 = 0;
    CallTimes times;
    for (auto _ : state) {
        for (int i = 1; i <= calls; ++i) {
            if (!bench::Call(*watcher, bench::InModalWindow, false, times)) {
                state.SkipWithError("the editor window was never painted");
                return;
            }
            if (i == std::min(100, calls))
                after100 = ResidentMb();
        }
    }
    state.counters["calls"] = calls;
    state.counters["rss_100_mb"] = after100;
    state.counters["rss_end_mb"] = ResidentMb();
    state.counters["growth_mb"] = ResidentMb() - after100;
    bench::ReportErrors(state);
}
BENCHMARK(BM_ManyCalls)->Unit(benchmark::kSecond)->Iterations(1);

// Our call on `dir` less the same on C:\small, beside `baseline` (reading
// `path` bare unless given) and `quiet` when given; "extra_per_picture" is
// over `side`² × 4 bytes.
void TakeFirstFile(benchmark::State &state, const std::string &path, const char *dir, int side = kHugeSide,
                   const std::function<double(const std::string &)> &baseline = ReadBare,
                   const std::function<double(const std::string &)> &quiet = {})
{
    const char *small = SmallFolder();
    if (!bench::Settle(state))
        return;
    Measured warm;
    MeasuredCall(small, warm); // the process's first call loads what every call shares
    Samples ours, bare, calm, extra, read;
    for (auto _ : state) {
        Measured big, little;
        bare += baseline(path);
        if (quiet)
            calm += quiet(path);
        if (!MeasuredCall(small, little) || !MeasuredCall(dir, big)) {
            state.SkipWithError("the editor window was never painted");
            return;
        }
        ours += std::max(big.seconds - little.seconds, 1e-9);
        extra += big.extraMb;
        read += big.readMb - little.readMb;
        state.SetIterationTime(std::max(big.seconds - little.seconds, 1e-9));
    }
    bench::Ratio(state, ours, bare);
    if (quiet) {
        state.counters["quiet_ms"] = calm.Ms();
        state.counters["quiet_ratio"] = ours.Median() / calm.Median();
    }
    state.counters["extra_mb"] = extra.Median();
    state.counters["extra_per_picture"] = extra.Median() / (double(side) * side * 4 / kMb);
    state.counters["read_mb"] = read.Median();
    bench::ReportErrors(state);
}

void BM_TakeHugeGlyph(benchmark::State &state)
{
    TakeFirstFile(state, HugeFile(), "C:\\huge");
}
BENCHMARK(BM_TakeHugeGlyph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TakeMegapixelGlyph(benchmark::State &state)
{
    TakeFirstFile(state, MegapixelFile(), "C:\\mega", kMegaSide, FloorInWindow, FloorDecode);
}
BENCHMARK(BM_TakeMegapixelGlyph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TakeRle8Glyph(benchmark::State &state)
{
    TakeFirstFile(state, RleFile(), "C:\\rle");
}
BENCHMARK(BM_TakeRle8Glyph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UndecodableClaimFirst(benchmark::State &state)
{
    TakeFirstFile(state, UndecodableFile(), "C:\\claim");
}
BENCHMARK(BM_UndecodableClaimFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunEntryBenchmarks(argc, argv, sandbox, watcher);
}
