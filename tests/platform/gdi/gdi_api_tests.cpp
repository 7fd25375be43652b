// The host-facing C API: handles across the library boundary, 0x00RRGGBB colours.
#include "pictavo/gdi.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(GdiApi, CreatesReadsAndDeletesABitmap)
{
    // Counts are compared with this start value, so objects that are already alive do not matter.
    const int before = gdi_live_objects();
    // Row by row from the top: pixel (x, y) is at y * 3 + x, so 0x123456 is (0, 1).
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
    EXPECT_EQ(gdi_get_pixel(bitmap, 0, 1), 0x123456u);
    EXPECT_EQ(gdi_get_pixel(bitmap, 1, 1), 0x000000u); // the top byte is not a colour
    EXPECT_EQ(gdi_delete_object(bitmap), 1);
    // The handle died with the first delete; a second one reports failure and must not lower the
    // count again.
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
    for (const auto &size : {std::pair{0, 1}, {1, 0}, {-1, 5}, {40000, 1}, {1, 40000}, {20000, 20000}})
        EXPECT_EQ(gdi_create_bitmap(size.first, size.second, nullptr), 0);
    // A value that the failing call below must leave alone.
    int width = 7;
    EXPECT_EQ(gdi_get_bitmap_size(0, &width, nullptr), 0);
    EXPECT_EQ(width, 7);
    // The failure value cannot be mistaken for white, which is 0x00FFFFFF: a colour read back has
    // a zero top byte.
    EXPECT_EQ(gdi_get_pixel(0, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(gdi_delete_object(0), 0);
    EXPECT_EQ(gdi_load_bitmap_file(nullptr), 0);
    EXPECT_EQ(gdi_load_bitmap_file("/nonexistent/none.bmp"), 0);

    // Two pixels wide and one high, so the four points below each lie just one step outside, one
    // for each edge.
    const uint16_t bitmap = gdi_create_bitmap(2, 1, nullptr);
    for (const auto &p : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 1}})
        EXPECT_EQ(gdi_get_pixel(bitmap, p.first, p.second), 0xFFFFFFFFu);
    // Both outputs are optional, which makes this call succeed for a live handle.
    EXPECT_EQ(gdi_get_bitmap_size(bitmap, nullptr, nullptr), 1);
    EXPECT_EQ(gdi_save_bitmap_file(bitmap, nullptr), 0);
    EXPECT_EQ(gdi_save_bitmap_file(bitmap, "/nonexistent/dir/out.bmp"), 0);
    EXPECT_EQ(gdi_save_bitmap_file(0, "/tmp/never.bmp"), 0);
    gdi_delete_object(bitmap);
    // None of the refused creates and loads above may leave an object behind.
    EXPECT_EQ(gdi_live_objects(), before);
}

TEST(GdiApi, SavesAndLoadsHostPaths)
{
    // Removes the directory and the files in it when the test ends.
    QTemporaryDir dir;
    const std::string path = dir.filePath("glyph.bmp").toStdString();
    const uint32_t pixels[] = {0x800000, 0x008080, 0xC0C0C0, 0x000000};
    const uint16_t saved = gdi_create_bitmap(2, 2, pixels);
    ASSERT_EQ(gdi_save_bitmap_file(saved, path.c_str()), 1);
    const uint16_t loaded = gdi_load_bitmap_file(path.c_str());
    ASSERT_NE(loaded, 0);
    // i % 2 is the column and i / 2 the row, so i = 3 reads (1, 1). A file that came back upside
    // down would fail here.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gdi_get_pixel(loaded, i % 2, i / 2), pixels[i]) << i;
    gdi_delete_object(saved);
    gdi_delete_object(loaded);

    // The right first two letters for a bitmap file, but far too short for its header. The stream
    // is a temporary, so the file is written and closed before the load below opens it.
    std::ofstream(dir.filePath("broken.bmp").toStdString()) << "BMxx";
    EXPECT_EQ(gdi_load_bitmap_file(dir.filePath("broken.bmp").toStdString().c_str()), 0);
}

} // namespace

namespace {

TEST(GdiApi, BulkBitsRoundTripRowMajor)
{
    const uint32_t pixels[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xAB000000, 0xFFFFFF};
    // Starts out white, so the colours read below can only come from the bulk write.
    const uint16_t bitmap = gdi_create_bitmap(3, 2, nullptr);
    ASSERT_EQ(gdi_set_bitmap_bits(bitmap, pixels, 6), 1);
    EXPECT_EQ(gdi_get_pixel(bitmap, 2, 0), 0x0000FFu);
    EXPECT_EQ(gdi_get_pixel(bitmap, 0, 1), 0x123456u);

    uint32_t read[8];
    // Marks the whole buffer, so that a write past the six pixels of the bitmap is seen in the
    // last two entries.
    std::fill(std::begin(read), std::end(read), 0xDEADBEEFu);
    ASSERT_EQ(gdi_get_bitmap_bits(bitmap, read, 8), 1); // a larger buffer is fine
    // The fifth value was set as 0xAB000000 and comes back as 0: the top byte is dropped here too.
    const uint32_t expected[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x000000, 0xFFFFFF};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(read[i], expected[i]) << i;
    EXPECT_EQ(read[6], 0xDEADBEEFu);
    EXPECT_EQ(read[7], 0xDEADBEEFu);
    gdi_delete_object(bitmap);
}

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
    // For this bitmap of six pixels a write needs a count of exactly 6, while a read takes 6 or
    // more. That is why 7 and SIZE_MAX read but do not write; SIZE_MAX also shows that the count
    // is a limit and not the number of values copied.
    const Case cases[] = {
        {bitmap, buffer, 6, 1, 1},  {bitmap, buffer, 5, 0, 0},  {bitmap, buffer, 7, 1, 0},
        {bitmap, buffer, 0, 0, 0},  {bitmap, nullptr, 6, 0, 0}, {0, buffer, 6, 0, 0},
        {bitmap, buffer, SIZE_MAX, 1, 0},
    };
    for (const Case &c : cases) {
        // The write goes first, because a successful read overwrites the shared buffer.
        EXPECT_EQ(gdi_set_bitmap_bits(c.bitmap, c.pixels, c.count), c.set) << c.count;
        EXPECT_EQ(gdi_get_bitmap_bits(c.bitmap, c.pixels, c.count), c.get) << c.count;
    }
    // A refused write leaves the picture as it was.
    const uint32_t black[6] = {};
    ASSERT_EQ(gdi_set_bitmap_bits(bitmap, black, 6), 1);
    const uint32_t white[5] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    EXPECT_EQ(gdi_set_bitmap_bits(bitmap, white, 5), 0);
    // Still black, so a short buffer is refused as a whole and not copied as far as it goes.
    EXPECT_EQ(gdi_get_pixel(bitmap, 0, 0), 0u);

    // Both counts below would suit a live 1 x 1 bitmap, so only the dead handle can be the reason
    // for refusal.
    const uint16_t gone = gdi_create_bitmap(1, 1, nullptr);
    gdi_delete_object(gone);
    EXPECT_EQ(gdi_get_bitmap_bits(gone, buffer, 7), 0);
    EXPECT_EQ(gdi_set_bitmap_bits(gone, buffer, 1), 0);
    gdi_delete_object(bitmap);
}

TEST(GdiApi, WritingBitsChangesOnlyThatHandlesPicture)
{
    const uint32_t grey[4] = {0x808080, 0x808080, 0x808080, 0x808080};
    // Both bitmaps are made from the same array, yet each must have pixels of its own.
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
    // Otherwise a caller still holding the old handle would reach the new bitmap without noticing.
    EXPECT_NE(next, bitmap);
    // Asked again now that another bitmap is alive: the old handle must stay dead.
    EXPECT_EQ(gdi_bitmap_exists(bitmap), 0);
    gdi_delete_object(next);
}

} // namespace
