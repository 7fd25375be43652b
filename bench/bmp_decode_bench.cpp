// Decodes the same in-memory BMP files with our reader, Qt's QImageReader and
// stb_image. Our reader should be no slower than the fastest peer on each.
// stb_image has no RLE support, so the RLE glyph is compared with Qt only.
// BM_DecodeFromFile reads and decodes the 1024 x 1024 24-bit file from disk
// beside the least that can cost: reading the file and converting its rows
// with SSSE3 into a new image, each iteration running all in turn: the
// file's bytes decoded ("ours"), and the rows read straight into the
// picture as loading a bitmap does ("streamed").
#include "bmp_floor.h"
#include "platform/gdi/bmpfile.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

using Bytes = std::vector<uint8_t>;

// Colours come in three-pixel runs that shift from row to row. The product wraps at 32 bits and
// the shift leaves 24, so alpha stays 0xff. At 1024 x 1024 the number peaks at 341 + 7161 = 7502,
// so a modulus of 100000 changes nothing.
QImage Pattern(int width, int height, uint32_t colours)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xff000000 | ((uint32_t(x / 3 + y * 7) % colours) * 0x9e3779b1u >> 8));
    return image;
}

void Put32(Bytes &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A 32 x 16 glyph of horizontal runs, RLE8 with a 256-entry table.
Bytes RleGlyph()
{
    const int width = 32, height = 16;
    Bytes stream;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 8) {
            stream.push_back(8);
            stream.push_back(uint8_t((x / 8 + y) % 12));
        }
        // The escape 0 0 ends a row, and 0 1 ends the bitmap after the last one. With four
        // two-byte runs before it, a row takes 10 bytes and the stream 160.
        stream.push_back(0);
        stream.push_back(y + 1 == height ? 1 : 0);
    }
    Bytes file{'B', 'M'};
    const uint32_t offBits = 14 + 40 + 1024;
    Put32(file, uint32_t(offBits + stream.size()));
    Put32(file, 0);
    Put32(file, offBits);
    // The fourth value packs two 16-bit fields, one plane and 8 bits a pixel; the 1 after it means
    // RLE8. Zero colours used means a full table of 256.
    for (uint32_t v : {40u, uint32_t(width), uint32_t(height), 1u | 8u << 16, 1u, uint32_t(stream.size()), 0u, 0u, 0u, 0u})
        Put32(file, v);
    for (uint32_t i = 0; i < 256; ++i)
        Put32(file, i * 0x9e3779b1u >> 8);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

// Built on the first call, which each bench makes before its loop so that encoding is not timed.
// The index is unchecked and must be 0 to 2, in the same order as the names in SetLabel.
const Bytes &File(int which)
{
    static const Bytes files[] = {
        gdi::EncodeBmp(Pattern(16, 16, 16)), // the writer keeps 16 colours as 4 bits
        RleGlyph(),
        gdi::EncodeBmp(Pattern(1024, 1024, 100000)), // too many colours: 24 bits
    };
    return files[which];
}

void SetLabel(benchmark::State &state)
{
    static const char *names[] = {"16x16 4-bit glyph", "32x16 8-bit RLE glyph", "1024x1024 24-bit"};
    state.SetLabel(names[state.range(0)]);
    // Counts encoded file bytes, not decoded pixels. It belongs after the loop, when iterations()
    // holds the final count.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(File(int(state.range(0))).size()));
}

void Ours(benchmark::State &state)
{
    const Bytes &file = File(int(state.range(0)));
    for (auto _ : state) {
        QImage image = gdi::DecodeBmp(file, "bench.bmp");
        benchmark::DoNotOptimize(image.constBits());
    }
    SetLabel(state);
}

void Qt(benchmark::State &state)
{
    const Bytes &file = File(int(state.range(0)));
    // Wraps the bytes without copying them, which holds because File() keeps them until the
    // process ends.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()), int(file.size()));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "bmp");
        QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("Qt could not read the file");
        benchmark::DoNotOptimize(image.constBits());
    }
    SetLabel(state);
}

// stb's fastest path: its native channel count, no conversion.
void Stb(benchmark::State &state)
{
    const Bytes &file = File(int(state.range(0)));
    for (auto _ : state) {
        int w, h, channels;
        stbi_uc *pixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &channels, 0);
        if (!pixels)
            state.SkipWithError("stb_image could not read the file");
        benchmark::DoNotOptimize(pixels);
        // Freed inside the loop, as the images of the other two benches are, so each timing covers
        // decoding and release.
        stbi_image_free(pixels);
    }
    SetLabel(state);
}

// --- from file, beside the floor ------------------------------------------

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_DecodeFromFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/big.bmp").toStdString();
    const Bytes &file = File(2);
    if (FILE *out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }
    gdi::FileVersion checked;
    const QImage floorImage = bench::Floor(path);
    if (floorImage != gdi::DecodeBmp(gdi::ReadBmpFile(path), path) || floorImage != gdi::ReadBmp(path, path, checked)) {
        state.SkipWithError("the floor and the reader disagree");
        return;
    }
    // Which runs first alternates, so neither inherits the other's freed memory.
    std::vector<double> ours, floor, streamed;
    const auto timed = [](auto decode) {
        const Clock::time_point start = Clock::now();
        QImage image = decode();
        benchmark::DoNotOptimize(image.constBits());
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    const auto ourRun = [&] { ours.push_back(timed([&] { return gdi::DecodeBmp(gdi::ReadBmpFile(path), path); })); };
    const auto floorRun = [&] { floor.push_back(timed([&] { return bench::Floor(path); })); };
    gdi::FileVersion version;
    const auto streamedRun = [&] { streamed.push_back(timed([&] { return gdi::ReadBmp(path, path, version); })); };
    for (auto _ : state) {
        if (ours.size() % 2) {
            ourRun();
            streamedRun();
            floorRun();
        } else {
            floorRun();
            streamedRun();
            ourRun();
        }
        state.SetIterationTime(1e-3 * ours.back());
    }
    state.counters["ours_ms"] = Median(ours);
    state.counters["floor_ms"] = Median(floor);
    state.counters["ratio"] = Median(ours) / Median(floor);
    state.counters["streamed_ms"] = Median(streamed);
    state.counters["ratio_streamed"] = Median(streamed) / Median(floor);
    state.SetLabel("1024x1024 24-bit from file");
}

BENCHMARK(Ours)->DenseRange(0, 2);
BENCHMARK(Qt)->DenseRange(0, 2);
BENCHMARK(Stb)->Arg(0)->Arg(2);
BENCHMARK(BM_DecodeFromFile)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

} // namespace

BENCHMARK_MAIN();
