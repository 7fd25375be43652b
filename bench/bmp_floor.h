#pragma once
// The least that reading an uncompressed 24-bit BMP into a picture can cost:
// the file's bytes read bare, a new image, and its rows converted bottom-up
// with SSSE3, four pixels per shuffle.
#include <QImage>
#include <cstdint>
#include <fcntl.h>
#include <immintrin.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bench {

inline std::vector<uint8_t> ReadFileBare(const std::string &path)
{
    std::vector<uint8_t> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0)
        return bytes;
    if (::fstat(fd, &info) == 0) {
        bytes.resize(size_t(info.st_size));
        size_t done = 0;
        ssize_t got;
        while (done < bytes.size() && (got = ::read(fd, bytes.data() + done, bytes.size() - done)) > 0)
            done += size_t(got);
        bytes.resize(done);
    }
    ::close(fd);
    return bytes;
}

// The last group of a row, whose 16-byte load would pass the row's end,
// goes byte by byte.
__attribute__((target("ssse3"))) inline void FloorRow(const uint8_t *src, uint32_t *dst, int width)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; x + 6 <= width; x += 4) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), _mm_or_si128(_mm_shuffle_epi8(in, spread), opaque));
    }
    for (; x < width; ++x)
        dst[x] = 0xff000000u | uint32_t(src[3 * x + 2]) << 16 | uint32_t(src[3 * x + 1]) << 8 | src[3 * x];
}

// A null image when the file is too short for its header's rows.
inline QImage Floor(const std::string &path)
{
    const std::vector<uint8_t> bytes = ReadFileBare(path);
    if (bytes.size() < 54)
        return QImage();
    const uint32_t offBits = uint32_t(bytes[10]) | uint32_t(bytes[11]) << 8;
    const int width = int(bytes[18] | bytes[19] << 8), height = int(bytes[22] | bytes[23] << 8);
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    if (bytes.size() < offBits + stride * size_t(height))
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        FloorRow(bytes.data() + offBits + size_t(height - 1 - y) * stride, reinterpret_cast<uint32_t *>(image.scanLine(y)),
                 width);
    return image;
}

} // namespace bench
