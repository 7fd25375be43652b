// The process-wide handle table.
#include "platform/gdi/handles.h"

#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace gdi {
namespace {

// One white pixel is enough here, because the tests count handles and compare their numbers
// without looking at the picture.
PicturePtr OnePixel()
{
    QImage pixels(1, 1, QImage::Format_RGB32);
    pixels.fill(Qt::white);
    return std::make_shared<Picture>(Picture{pixels});
}

TEST(Handles, CountsLiveHandles)
{
    // The table is shared by the whole process, so counts are compared with the number alive at
    // the start, not with zero.
    const int before = Handles::LiveCount();
    const HBITMAP a = Handles::Create(OnePixel());
    const HBITMAP b = Handles::Create(OnePixel());
    EXPECT_NE(a, 0);
    EXPECT_NE(b, a);
    EXPECT_EQ(Handles::LiveCount(), before + 2);
    EXPECT_TRUE(Handles::Delete(a));
    EXPECT_EQ(Handles::LiveCount(), before + 1);
    EXPECT_TRUE(Handles::Delete(b));
    EXPECT_EQ(Handles::LiveCount(), before);
}

TEST(Handles, UnknownAndDeletedHandlesReportFailure)
{
    // Delete and Lookup treat zero like a number already freed, and Create returns it when given a
    // null picture.
    const HBITMAP handle = Handles::Create(OnePixel());
    EXPECT_TRUE(Handles::Delete(handle));
    EXPECT_FALSE(Handles::Delete(handle));
    EXPECT_FALSE(Handles::Delete(0));
    EXPECT_EQ(Handles::Lookup(handle), nullptr);
    EXPECT_EQ(Handles::Lookup(0), nullptr);
    EXPECT_EQ(Handles::Create(nullptr), 0);
}

TEST(Handles, AFreedNumberIsNotHandedOutAgainAtOnce)
{
    const HBITMAP freed = Handles::Create(OnePixel());
    Handles::Delete(freed);
    std::vector<HBITMAP> later;
    // A thousand creations after the delete must avoid the freed number, so a stale handle does
    // not at once name another picture.
    for (int i = 0; i < 1000; ++i) {
        later.push_back(Handles::Create(OnePixel()));
        EXPECT_NE(later.back(), freed);
    }
    for (HBITMAP handle : later)
        Handles::Delete(handle);
}

TEST(Handles, FillsUpAndRecoversWithoutReusingLiveNumbers)
{
    const int before = Handles::LiveCount();
    const PicturePtr picture = OnePixel();
    std::vector<HBITMAP> all;
    // Create returns 0 once the table is full, which ends this loop. With 3 handles alive
    // beforehand it collects 65532.
    for (HBITMAP h; (h = Handles::Create(picture)) != 0;)
        all.push_back(h);
    EXPECT_EQ(Handles::LiveCount(), 65535);
    EXPECT_EQ(std::set<HBITMAP>(all.begin(), all.end()).size(), all.size());
    EXPECT_EQ(int(all.size()), 65535 - before);
    for (HBITMAP handle : all)
        Handles::Delete(handle);
    EXPECT_EQ(Handles::LiveCount(), before);
    const HBITMAP again = Handles::Create(picture);
    EXPECT_NE(again, 0);
    Handles::Delete(again);
}

TEST(Handles, AreSafeFromManyThreads)
{
    const int before = Handles::LiveCount();
    std::vector<std::thread> threads;
    // The eight lists exist before the first thread starts, since each thread holds a reference to
    // its own and a growing vector would move them.
    std::vector<std::vector<HBITMAP>> made(8);
    for (auto &mine : made)
        threads.emplace_back([&mine] {
            for (int i = 0; i < 2000; ++i) {
                const HBITMAP h = Handles::Create(OnePixel());
                if (i % 2)
                    Handles::Delete(h);
                else
                    mine.push_back(h);
                Handles::Lookup(h);
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    std::set<HBITMAP> live;
    for (const auto &mine : made)
        live.insert(mine.begin(), mine.end());
    // Each thread keeps the handles of its even rounds, 1000 of 2000. A number given to two
    // threads would collapse in the set and leave fewer than 8000.
    EXPECT_EQ(live.size(), size_t(8 * 1000));
    EXPECT_EQ(Handles::LiveCount(), before + 8 * 1000);
    for (HBITMAP h : live)
        EXPECT_TRUE(Handles::Delete(h));
}

} // namespace
} // namespace gdi
