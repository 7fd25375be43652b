// The caches' one shape: least recently used values go first, within the
// budget, but never the ones that must stay; a value that went lends its
// storage to the next one.
#include "platform/rtl/recentcache.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Cache = rtl::RecentCache<std::string, std::string>;

std::vector<std::string> Kept(Cache &cache, const std::vector<std::string> &keys)
{
    std::vector<std::string> kept;
    for (const std::string &key : keys)
        if (cache.Find(key))
            kept.push_back(key);
    return kept;
}

TEST(RecentCache, TheLeastRecentlyUsedGoFirstWithinTheBudget)
{
    const struct {
        const char *name;
        std::vector<std::string> puts;  // each costs 10
        std::vector<std::string> finds; // between the puts, before the last one
        size_t keep;
        std::vector<std::string> kept;
    } cases[] = {
        {"within the budget", {"a", "b", "c"}, {}, 1, {"a", "b", "c"}},
        {"oldest goes", {"a", "b", "c", "d"}, {}, 1, {"b", "c", "d"}},
        {"a found one is recent", {"a", "b", "c", "d"}, {"a"}, 1, {"a", "c", "d"}},
        {"a key put again replaces", {"a", "b", "a", "c"}, {}, 1, {"a", "b", "c"}},
        {"the screenful stays", {"a", "b", "c", "d", "e"}, {}, 5, {"a", "b", "c", "d", "e"}},
        {"some of it", {"a", "b", "c", "d", "e"}, {}, 4, {"b", "c", "d", "e"}},
    };
    for (const auto &c : cases) {
        Cache cache(30);
        for (size_t i = 0; i < c.puts.size(); ++i) {
            if (i + 1 == c.puts.size())
                for (const std::string &key : c.finds)
                    cache.Find(key);
            cache.Put(c.puts[i], 10, c.keep) = "value of " + c.puts[i];
        }
        const std::vector<std::string> all{"a", "b", "c", "d", "e"};
        EXPECT_EQ(Kept(cache, all), c.kept) << c.name;
        EXPECT_EQ(cache.Count(), c.kept.size()) << c.name;
        EXPECT_EQ(cache.Cost(), 10 * c.kept.size()) << c.name;
        for (const std::string &key : c.kept)
            EXPECT_EQ(*cache.Find(key), "value of " + key) << c.name;
    }
}

TEST(RecentCache, AValueThatWentIsHandedToTheNextOne)
{
    Cache cache(20);
    cache.Put("a", 10) = "a's storage";
    cache.Put("b", 10) = "b's storage";
    EXPECT_EQ(cache.Put("c", 10), "a's storage"); // a went for c
    EXPECT_EQ(cache.Find("a"), nullptr);
    EXPECT_EQ(cache.Put("d", 5), "b's storage");
    EXPECT_EQ(cache.Put("e", 5), ""); // room enough: a new value
    cache.Erase("c");
    EXPECT_EQ(cache.Cost(), 10u);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Cost(), 0u);
}

} // namespace
