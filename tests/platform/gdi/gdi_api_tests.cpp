// The host-facing C API: handles across the library boundary, 0x00RRGGBB colours.
#include "pictavo/gdi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Exercises the C functions that create, read, write, save, load and delete bitmaps through 16-bit
// handles, where 0 stands for no bitmap. Besides return values, the tests follow two pieces of
// shared state: the count of live objects, which belongs to the whole process, and the last error
// code, which each thread has to itself. Since the calls overwrite that code, it has to be read
// right after the call under test. Handles must be deleted by the test that made them, because
// later tests use the same table. The last tests fill the table, run out of address space and
// compare version numbers.
TEST(GdiApi, CreatesReadsAndDeletesABitmap)
{
    // Compared as a difference, so that objects alive before the test do not matter.
    const int before = gdi_live_objects();
    const uint32_t pixels[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xAB000000, 0xFFFFFF};
    const uint16_t bitmap = gdi_create_bitmap(3, 2, pixels);
    ASSERT_NE(bitmap, 0);
    EXPECT_EQ(gdi_live_objects(), before + 1);
    int width = 0, height = 0;
    EXPECT_EQ(gdi_get_bitmap_size(bitmap, &width, &height), 1);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(gdi_get_pixel(bitmap, 0, 0), 0xFF0000u);
    EXPECT_EQ(gdi_get_pixel(bitmap, 2, 0), 0x0000FFu);
    // Pixels are given row by row: (0, 1) is index 1 * 3 + 0 = 3 of the array.
    EXPECT_EQ(gdi_get_pixel(bitmap, 0, 1), 0x123456u);
    EXPECT_EQ(gdi_get_pixel(bitmap, 1, 1), 0x000000u); // the top byte is not a colour
    EXPECT_EQ(gdi_delete_object(bitmap), 1);
    // A second delete of the same handle fails and does not lower the count again.
    EXPECT_EQ(gdi_delete_object(bitmap), 0);
    EXPECT_EQ(gdi_live_objects(), before);
}

TEST(GdiApi, NullPixelsGiveAWhiteBitmap)
{
    const uint16_t bitmap = gdi_create_bitmap(2, 2, nullptr);
    EXPECT_EQ(gdi_get_pixel(bitmap, 1, 1), 0xFFFFFFu);
    gdi_delete_object(bitmap);
}

TEST(GdiApi, BadArgumentsGiveTheFailureValues)
{
    const int before = gdi_live_objects();
    // A side of 40000 is too long by itself. 20000 x 20000 has shorter sides but 400,000,000
    // pixels, so it tries the limit on the area.
    for (const auto &size : {std::pair{0, 1}, {1, 0}, {-1, 5}, {40000, 1}, {1, 40000}, {20000, 20000}})
        EXPECT_EQ(gdi_create_bitmap(size.first, size.second, nullptr), 0);
    int width = 7;
    EXPECT_EQ(gdi_get_bitmap_size(0, &width, nullptr), 0);
    // A failed call leaves the caller's variable alone.
    EXPECT_EQ(width, 7);
    // The failure value cannot be mistaken for a colour: colours have a zero top byte, so even
    // white is 0x00FFFFFF.
    EXPECT_EQ(gdi_get_pixel(0, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(gdi_delete_object(0), 0);
    EXPECT_EQ(gdi_load_bitmap_file(nullptr), 0);
    EXPECT_EQ(gdi_load_bitmap_file("/nonexistent/none.bmp"), 0);

    const uint16_t bitmap = gdi_create_bitmap(2, 1, nullptr);
    // The bitmap is 2 x 1, so (2, 0) and (0, 1) lie just past the last column and row.
    for (const auto &p : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 1}})
        EXPECT_EQ(gdi_get_pixel(bitmap, p.first, p.second), 0xFFFFFFFFu);
    // Both results are optional; with neither, the call merely checks the handle.
    EXPECT_EQ(gdi_get_bitmap_size(bitmap, nullptr, nullptr), 1);
    EXPECT_EQ(gdi_save_bitmap_file(bitmap, nullptr), 0);
    EXPECT_EQ(gdi_save_bitmap_file(bitmap, "/nonexistent/dir/out.bmp"), 0);
    EXPECT_EQ(gdi_save_bitmap_file(0, "/tmp/never.bmp"), 0);
    gdi_delete_object(bitmap);
    // None of the refused calls may leave an object behind.
    EXPECT_EQ(gdi_live_objects(), before);
}

TEST(GdiApi, SavesAndLoadsHostPaths)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("glyph.bmp").toStdString();
    // Four different colours, so that rows or columns swapped on the way through the file would
    // show.
    const uint32_t pixels[] = {0x800000, 0x008080, 0xC0C0C0, 0x000000};
    const uint16_t saved = gdi_create_bitmap(2, 2, pixels);
    ASSERT_EQ(gdi_save_bitmap_file(saved, path.c_str()), 1);
    const uint16_t loaded = gdi_load_bitmap_file(path.c_str());
    ASSERT_NE(loaded, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gdi_get_pixel(loaded, i % 2, i / 2), pixels[i]) << i;
    gdi_delete_object(saved);
    gdi_delete_object(loaded);

    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the load below. They have the BMP signature but no complete header.
    std::ofstream(dir.filePath("broken.bmp").toStdString()) << "BMxx";
    EXPECT_EQ(gdi_load_bitmap_file(dir.filePath("broken.bmp").toStdString().c_str()), 0);
}

} // namespace

namespace {

TEST(GdiApi, BulkBitsRoundTripRowMajor)
{
    const uint32_t pixels[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xAB000000, 0xFFFFFF};
    const uint16_t bitmap = gdi_create_bitmap(3, 2, nullptr);
    ASSERT_EQ(gdi_set_bitmap_bits(bitmap, pixels, 6), 1);
    EXPECT_EQ(gdi_get_pixel(bitmap, 2, 0), 0x0000FFu);
    EXPECT_EQ(gdi_get_pixel(bitmap, 0, 1), 0x123456u);

    uint32_t read[8];
    // Fills the buffer with a value that is no colour, so that a write past the six pixels shows
    // in the last two entries.
    std::fill(std::begin(read), std::end(read), 0xDEADBEEFu);
    ASSERT_EQ(gdi_get_bitmap_bits(bitmap, read, 8), 1); // a larger buffer is fine
    const uint32_t expected[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x000000, 0xFFFFFF};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(read[i], expected[i]) << i;
    EXPECT_EQ(read[6], 0xDEADBEEFu);
    EXPECT_EQ(read[7], 0xDEADBEEFu);
    gdi_delete_object(bitmap);
}

// Reading and writing judge the count differently. A read accepts any buffer of at least width *
// height entries, a write wants exactly that many: for 3 x 2, a count of 7 can be read into but
// not written from, and 5 is refused both ways.
TEST(GdiApi, BulkBitsRefuseBuffersThatDoNotFit)
{
    const uint16_t bitmap = gdi_create_bitmap(3, 2, nullptr);
    uint32_t buffer[7] = {1, 2, 3, 4, 5, 6, 7};
    struct Case {
        uint16_t bitmap;
        uint32_t *pixels;
        size_t count;
        int get, set;
    };
    const Case cases[] = {
        {bitmap, buffer, 6, 1, 1},  {bitmap, buffer, 5, 0, 0},  {bitmap, buffer, 7, 1, 0},
        {bitmap, buffer, 0, 0, 0},  {bitmap, nullptr, 6, 0, 0}, {0, buffer, 6, 0, 0},
        {bitmap, buffer, SIZE_MAX, 1, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gdi_set_bitmap_bits(c.bitmap, c.pixels, c.count), c.set) << c.count;
        EXPECT_EQ(gdi_get_bitmap_bits(c.bitmap, c.pixels, c.count), c.get) << c.count;
    }
    // A refused write leaves the picture as it was.
    const uint32_t black[6] = {};
    ASSERT_EQ(gdi_set_bitmap_bits(bitmap, black, 6), 1);
    const uint32_t white[5] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    // The five white entries would cover (0, 0), so a partial write before the refusal would turn
    // that pixel white.
    EXPECT_EQ(gdi_set_bitmap_bits(bitmap, white, 5), 0);
    EXPECT_EQ(gdi_get_pixel(bitmap, 0, 0), 0u);

    const uint16_t gone = gdi_create_bitmap(1, 1, nullptr);
    gdi_delete_object(gone);
    EXPECT_EQ(gdi_get_bitmap_bits(gone, buffer, 7), 0);
    // One entry is the right count for the 1 x 1 bitmap, so the dead handle is the sole reason to
    // refuse.
    EXPECT_EQ(gdi_set_bitmap_bits(gone, buffer, 1), 0);
    gdi_delete_object(bitmap);
}

// Both bitmaps start from the same array. If they shared their pixels, the second would turn red
// with the first.
TEST(GdiApi, WritingBitsChangesOnlyThatHandlesPicture)
{
    const uint32_t grey[4] = {0x808080, 0x808080, 0x808080, 0x808080};
    const uint16_t first = gdi_create_bitmap(2, 2, grey);
    const uint16_t second = gdi_create_bitmap(2, 2, grey);
    const uint32_t red[4] = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
    ASSERT_EQ(gdi_set_bitmap_bits(first, red, 4), 1);
    EXPECT_EQ(gdi_get_pixel(first, 1, 1), 0xFF0000u);
    EXPECT_EQ(gdi_get_pixel(second, 1, 1), 0x808080u);
    gdi_delete_object(first);
    gdi_delete_object(second);
}

TEST(GdiApi, ExistsAnswersForLiveHandlesOnly)
{
    const uint16_t bitmap = gdi_create_bitmap(1, 1, nullptr);
    EXPECT_EQ(gdi_bitmap_exists(bitmap), 1);
    EXPECT_EQ(gdi_bitmap_exists(0), 0);
    gdi_delete_object(bitmap);
    EXPECT_EQ(gdi_bitmap_exists(bitmap), 0);
    // The freed number is not the next one handed out.
    const uint16_t next = gdi_create_bitmap(1, 1, nullptr);
    // A caller that still holds the old number must not find itself with the new bitmap at once.
    EXPECT_NE(next, bitmap);
    EXPECT_EQ(gdi_bitmap_exists(bitmap), 0);
    gdi_delete_object(next);
}

} // namespace

namespace {

// Binary mode keeps the bytes exactly as given, and the temporary stream has closed the file by
// the time the function returns.
void WriteBytes(const QString &path, const std::string &bytes)
{
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// A well-formed header of a 24-bit picture of the given size, without its
// pixels: the reader refuses an oversized one before it looks for them.
std::string BmpHeader(int32_t width, int32_t height)
{
    std::string bytes = "BM";
    // Appends the low bytes of the value, least significant first, as BMP wants them: 40000 is
    // 0x9C40 and becomes 40 9C 00 00 in hex.
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
    };
    // The two header parts are 14 and 40 bytes long, 54 together, which serves both as the file
    // size and as the offset of the pixels, since none follow.
    put(54, 4), put(0, 4), put(54, 4); // file size, reserved, offset of the pixels
    put(40, 4), put(uint32_t(width), 4), put(uint32_t(height), 4), put(1, 2), put(24, 2);
    // Zero compression means plain pixels; the remaining fields may then be zero as well.
    put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
    return bytes;
}

// Gives each test a live 2 x 1 bitmap, a handle already deleted, and a temporary folder with good
// and bad files. The folder goes away with the fixture, the bitmaps in TearDown.
class GdiErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        live = gdi_create_bitmap(2, 1, nullptr);
        gone = gdi_create_bitmap(1, 1, nullptr);
        // The number must go on naming nothing while the cases create more bitmaps, so this relies
        // on freed numbers not being handed out again right away.
        gdi_delete_object(gone);
        ASSERT_EQ(gdi_save_bitmap_file(live, path("good.bmp")), 1);
        WriteBytes(dir.filePath("broken.bmp"), "BMxx");
        // The width alone is too large, so this tiny file reaches the size check without any
        // pixels.
        WriteBytes(dir.filePath("huge.bmp"), BmpHeader(40000, 1));
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder.bmp"));
        QFile giant(dir.filePath("giant.bmp")); // sparse: past 1 GiB without the disk
        // One byte past 1 GiB, computed in 64 bits.
        ASSERT_TRUE(giant.open(QIODevice::WriteOnly) && giant.resize((qint64(1) << 30) + 1));
    }
    void TearDown() override
    {
        // The list may hold 0 from refused calls and a handle that its case has already deleted;
        // deleting those merely fails.
        for (uint16_t handle : made)
            gdi_delete_object(handle);
        gdi_delete_object(live);
    }
    // Returns a full path in the temporary folder. The pointer stays valid as long as the fixture,
    // since the string is kept in the list.
    const char *path(const char *name)
    {
        paths.push_back(dir.filePath(name).toStdString());
        return paths.back().c_str();
    }
    // Notes the handle for TearDown and passes it on. It calls no library function, so the error
    // code of the call around it survives.
    uint16_t keep(uint16_t handle)
    {
        made.push_back(handle);
        return handle;
    }

    QTemporaryDir dir;
    // A list never moves its elements when it grows. In a vector a short string could move with
    // its buffer and leave earlier pointers dangling.
    std::list<std::string> paths; // stable c_str() for the calls
    std::vector<uint16_t> made;
    uint16_t live = 0, gone = 0;
    uint32_t buffer[4] = {};
};

// Every call sets the code, whatever the one before left: each case runs
// after a failure of another kind.
TEST_F(GdiErrors, EachCallSetsTheCodeOfItsOutcome)
{
    struct Case {
        const char *call;
        std::function<void()> run;
        int error;
    };
    // The bitmap behind live has two pixels, which sets the counts: reading into 4 entries works
    // and into 1 does not, while writing takes 2 and refuses 3. For the deleted 1 x 1 handle the
    // count of 1 would fit, so the handle is what fails. In the delete case the create runs first,
    // and the code checked is that of the delete.
    const Case cases[] = {
        {"load NULL", [&] { keep(gdi_load_bitmap_file(nullptr)); }, GDI_ERROR_BAD_ARGUMENT},
        {"load a missing file", [&] { keep(gdi_load_bitmap_file(path("none.bmp"))); }, GDI_ERROR_FILE_NOT_FOUND},
        {"load below a file", [&] { keep(gdi_load_bitmap_file(path("good.bmp/x.bmp"))); }, GDI_ERROR_FILE_NOT_FOUND},
        {"load a folder", [&] { keep(gdi_load_bitmap_file(path("folder.bmp"))); }, GDI_ERROR_CANNOT_READ},
        {"load a non-BMP", [&] { keep(gdi_load_bitmap_file(path("broken.bmp"))); }, GDI_ERROR_NOT_BMP},
        {"load an oversized BMP", [&] { keep(gdi_load_bitmap_file(path("huge.bmp"))); }, GDI_ERROR_TOO_LARGE},
        {"load a file past 1 GiB", [&] { keep(gdi_load_bitmap_file(path("giant.bmp"))); }, GDI_ERROR_TOO_LARGE},
        {"load", [&] { keep(gdi_load_bitmap_file(path("good.bmp"))); }, GDI_ERROR_NONE},
        {"save a deleted handle", [&] { gdi_save_bitmap_file(gone, path("out.bmp")); }, GDI_ERROR_NO_SUCH_BITMAP},
        {"save to NULL", [&] { gdi_save_bitmap_file(live, nullptr); }, GDI_ERROR_BAD_ARGUMENT},
        {"save into a missing folder", [&] { gdi_save_bitmap_file(live, path("none/out.bmp")); }, GDI_ERROR_CANNOT_WRITE},
        {"save over a folder", [&] { gdi_save_bitmap_file(live, path("folder.bmp")); }, GDI_ERROR_CANNOT_WRITE},
        {"save", [&] { gdi_save_bitmap_file(live, path("out.bmp")); }, GDI_ERROR_NONE},
        {"create 0 wide", [&] { keep(gdi_create_bitmap(0, 1, nullptr)); }, GDI_ERROR_BAD_ARGUMENT},
        {"create -1 high", [&] { keep(gdi_create_bitmap(1, -1, nullptr)); }, GDI_ERROR_BAD_ARGUMENT},
        {"create 32768 wide", [&] { keep(gdi_create_bitmap(32768, 1, nullptr)); }, GDI_ERROR_TOO_LARGE},
        {"create 20000 x 20000", [&] { keep(gdi_create_bitmap(20000, 20000, nullptr)); }, GDI_ERROR_TOO_LARGE},
        {"create", [&] { keep(gdi_create_bitmap(1, 1, buffer)); }, GDI_ERROR_NONE},
        {"size of a deleted handle", [&] { gdi_get_bitmap_size(gone, nullptr, nullptr); }, GDI_ERROR_NO_SUCH_BITMAP},
        {"size", [&] { gdi_get_bitmap_size(live, nullptr, nullptr); }, GDI_ERROR_NONE},
        {"exists 0", [&] { gdi_bitmap_exists(0); }, GDI_ERROR_NO_SUCH_BITMAP},
        {"exists", [&] { gdi_bitmap_exists(live); }, GDI_ERROR_NONE},
        {"pixel of a deleted handle", [&] { gdi_get_pixel(gone, 0, 0); }, GDI_ERROR_NO_SUCH_BITMAP},
        {"pixel outside", [&] { gdi_get_pixel(live, 2, 0); }, GDI_ERROR_BAD_ARGUMENT},
        {"pixel", [&] { gdi_get_pixel(live, 1, 0); }, GDI_ERROR_NONE},
        {"get bits of 0", [&] { gdi_get_bitmap_bits(0, buffer, 4); }, GDI_ERROR_NO_SUCH_BITMAP},
        {"get bits into NULL", [&] { gdi_get_bitmap_bits(live, nullptr, 4); }, GDI_ERROR_BAD_ARGUMENT},
        {"get bits into too few", [&] { gdi_get_bitmap_bits(live, buffer, 1); }, GDI_ERROR_BAD_ARGUMENT},
        {"get bits", [&] { gdi_get_bitmap_bits(live, buffer, 4); }, GDI_ERROR_NONE},
        {"set bits of a deleted handle", [&] { gdi_set_bitmap_bits(gone, buffer, 1); }, GDI_ERROR_NO_SUCH_BITMAP},
        {"set bits from NULL", [&] { gdi_set_bitmap_bits(live, nullptr, 2); }, GDI_ERROR_BAD_ARGUMENT},
        {"set bits of another count", [&] { gdi_set_bitmap_bits(live, buffer, 3); }, GDI_ERROR_BAD_ARGUMENT},
        {"set bits", [&] { gdi_set_bitmap_bits(live, buffer, 2); }, GDI_ERROR_NONE},
        {"delete a deleted handle", [&] { gdi_delete_object(gone); }, GDI_ERROR_NO_SUCH_BITMAP},
        {"delete", [&] { gdi_delete_object(keep(gdi_create_bitmap(1, 1, nullptr))); }, GDI_ERROR_NONE},
        {"live objects", [&] { gdi_live_objects(); }, GDI_ERROR_NONE},
    };
    for (const Case &c : cases) {
        // Plants a code that differs from the expected one: a 0 x 0 create leaves a bad argument,
        // deleting 0 leaves no such bitmap. Without this, a call that forgot to set its code could
        // pass on what the case before it left.
        if (c.error == GDI_ERROR_NO_SUCH_BITMAP)
            gdi_create_bitmap(0, 0, nullptr);
        else
            gdi_delete_object(0);
        ASSERT_NE(gdi_last_error(), c.error) << c.call;
        c.run();
        EXPECT_EQ(gdi_last_error(), c.error) << c.call << ": " << gdi_error_text(gdi_last_error());
    }
}

TEST(GdiErrorText, EveryCodeHasAText)
{
    const int codes[] = {GDI_ERROR_NONE,        GDI_ERROR_NO_SUCH_BITMAP, GDI_ERROR_BAD_ARGUMENT, GDI_ERROR_FILE_NOT_FOUND,
                         GDI_ERROR_CANNOT_READ, GDI_ERROR_NOT_BMP,        GDI_ERROR_TOO_LARGE,    GDI_ERROR_NO_MEMORY,
                         GDI_ERROR_TABLE_FULL,  GDI_ERROR_CANNOT_WRITE};
    // Copied into a string, so the comparisons below do not depend on how long the returned
    // pointer stays good.
    const std::string unknown = gdi_error_text(-1);
    std::set<std::string> texts;
    for (int code : codes) {
        ASSERT_NE(gdi_error_text(code), nullptr) << code;
        const std::string text = gdi_error_text(code);
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_NE(text, unknown) << code;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), std::size(codes)); // no two codes read alike
    // The first value counts on GDI_ERROR_CANNOT_WRITE being the highest code. A new code after it
    // must be added to the list above and take its place here.
    for (int code : {GDI_ERROR_CANNOT_WRITE + 1, 1000, INT_MIN, INT_MAX})
        EXPECT_EQ(gdi_error_text(code), unknown) << code;

    // Reading the code, or its text, leaves it as it was.
    gdi_delete_object(0);
    gdi_error_text(GDI_ERROR_NONE);
    gdi_version();
    // Read twice, because a getter that cleared the code would pass the first check and fail the
    // second.
    EXPECT_EQ(gdi_last_error(), GDI_ERROR_NO_SUCH_BITMAP);
    EXPECT_EQ(gdi_last_error(), GDI_ERROR_NO_SUCH_BITMAP);
}

TEST(GdiErrorThreads, EachThreadSeesItsOwnCode)
{
    gdi_create_bitmap(0, 0, nullptr);
    // -1 is meant to differ from the codes checked below, so a value that was never stored would
    // show.
    int atStart = -1, inThread = -1;
    std::thread([&] {
        atStart = gdi_last_error();
        gdi_delete_object(0);
        inThread = gdi_last_error();
    }).join();
    EXPECT_EQ(atStart, GDI_ERROR_NONE); // a new thread starts clean
    EXPECT_EQ(inThread, GDI_ERROR_NO_SUCH_BITMAP);
    EXPECT_EQ(gdi_last_error(), GDI_ERROR_BAD_ARGUMENT);

    // Many threads failing and succeeding at once each keep their own.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 2000; ++i) {
                // Neighbouring threads are out of step: at i = 0 thread 0 fails while thread 1
                // succeeds. A code shared between threads would thus soon be seen by the wrong
                // one.
                const bool fail = (i + t) % 2 == 0;
                const uint16_t handle = gdi_create_bitmap(fail ? 0 : 1, 1, nullptr);
                if (gdi_last_error() != (fail ? GDI_ERROR_BAD_ARGUMENT : GDI_ERROR_NONE))
                    ++wrong;
                // After a refused create the handle is 0 and this sets yet another code, which the
                // create of the next round has to replace.
                gdi_delete_object(handle);
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    // The main thread has made no failing or succeeding call since the first line, so its code is
    // unchanged.
    EXPECT_EQ(gdi_last_error(), GDI_ERROR_BAD_ARGUMENT);
}

// Creates 1 x 1 bitmaps until the table refuses. Handles have 16 bits and 0 is not one of them,
// which leaves 65536 - 1 = 65535.
TEST(GdiErrorLimits, AFullTableIsReportedAsSuch)
{
    std::vector<uint16_t> handles;
    for (uint16_t handle; (handle = gdi_create_bitmap(1, 1, nullptr)) != 0;)
        handles.push_back(handle);
    // Has to come before gdi_live_objects, which succeeds and resets the code.
    EXPECT_EQ(gdi_last_error(), GDI_ERROR_TABLE_FULL);
    EXPECT_EQ(gdi_live_objects(), 65535);
    QTemporaryDir dir;
    const std::string file = dir.filePath("glyph.bmp").toStdString();
    // Saving needs no new handle and still works with a full table; loading the same good file
    // does need one and fails.
    ASSERT_EQ(gdi_save_bitmap_file(handles.front(), file.c_str()), 1);
    EXPECT_EQ(gdi_load_bitmap_file(file.c_str()), 0);
    EXPECT_EQ(gdi_last_error(), GDI_ERROR_TABLE_FULL);
    // Frees the whole table again, or later tests in this process could create nothing.
    for (uint16_t handle : handles)
        gdi_delete_object(handle);
}

// Ends with 0 when a picture that finds no room in the address space is
// refused as no memory.
[[noreturn, maybe_unused]] void CreateWithoutRoom() // unused where the sanitizer skips its test
{
    long pages = 0;
    // The first number in statm is the size of the address space in pages.
    std::ifstream("/proc/self/statm") >> pages;
    // Leaves 64 MiB above what the process already uses, enough for small needs but far below the
    // 256 MiB of the picture.
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(64) << 20);
    const rlimit room{limit, limit};
    // Lowers the hard limit too, and for the whole process, so this must run in a child process
    // that ends here.
    setrlimit(RLIMIT_AS, &room);
    const uint16_t bitmap = gdi_create_bitmap(8192, 8192, nullptr); // 256 MiB
    // Leaves at once, without running static destructors or exit handlers under the tight limit.
    std::_Exit(bitmap == 0 && gdi_last_error() == GDI_ERROR_NO_MEMORY ? 0 : 1);
}

TEST(GdiErrorLimits, NoMemoryIsReportedAsSuch)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
    // In this style the death test starts the test program afresh for the child, which does not
    // inherit the memory or threads of earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CreateWithoutRoom(), ::testing::ExitedWithCode(0), "");
#endif
}

// The version macros come from the project's version, and the library says
// the same at run time.
TEST(GdiVersion, TheLibraryAndTheHeadersAgreeWithTheProject)
{
    EXPECT_EQ(gdi_version(), PICTAVO_VERSION);
    EXPECT_EQ(PICTAVO_VERSION, PICTAVO_VERSION_CHECK(PICTAVO_VERSION_MAJOR, PICTAVO_VERSION_MINOR, PICTAVO_VERSION_PATCH));
    EXPECT_STREQ(PICTAVO_VERSION_STR, PICTAVO_PROJECT_VERSION);
    // The patch starts at 0 because a version of two parts, such as 1.2, leaves it unread; sscanf
    // then returns 2, which is accepted.
    int major = -1, minor = -1, patch = 0;
    ASSERT_GE(std::sscanf(PICTAVO_PROJECT_VERSION, "%d.%d.%d", &major, &minor, &patch), 2);
    EXPECT_EQ(PICTAVO_VERSION_MAJOR, major);
    EXPECT_EQ(PICTAVO_VERSION_MINOR, minor);
    EXPECT_EQ(PICTAVO_VERSION_PATCH, patch);
    // A minor or patch number of 255 must not spill into the part above it, so that combined
    // versions compare in the right order.
    EXPECT_LT(PICTAVO_VERSION_CHECK(0, 255, 255), PICTAVO_VERSION_CHECK(1, 0, 0));
    EXPECT_LT(PICTAVO_VERSION_CHECK(1, 2, 255), PICTAVO_VERSION_CHECK(1, 3, 0));
}

} // namespace
