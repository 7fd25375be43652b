#include "platform/rtl/textsort.h"

#include "platform/rtl/comparetext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace rtl {

namespace {

struct Keyed {
    uint64_t head; // eight bytes of the key past what all share, most significant first, 0 past its end
    std::size_t at;
    uint32_t size, index; // a name's key and a folder's count fit; 24 bytes an entry, not 32
};

// Orders the entries by head alone: a radix pass a byte costs far less than
// the mispredicted branches of comparing names that share long prefixes.
void SortByHead(std::vector<Keyed> &keyed)
{
    // Every place of the spare is written before it is read, so it is left
    // uncleared: clearing it would touch all its pages once more.
    const std::unique_ptr<Keyed[]> spare(new Keyed[keyed.size()]);
    Keyed *from = keyed.data(), *to = spare.get();
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 257> start{};
        for (std::size_t i = 0; i < keyed.size(); ++i)
            ++start[(from[i].head >> shift & 0xFF) + 1];
        if (std::count(start.begin() + 1, start.end(), keyed.size()) == 1)
            continue; // every head has this byte alike
        for (std::size_t i = 1; i < start.size(); ++i)
            start[i] += start[i - 1];
        for (std::size_t i = 0; i < keyed.size(); ++i)
            to[start[from[i].head >> shift & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != keyed.data())
        std::copy(from, from + keyed.size(), keyed.data());
}

} // namespace

std::vector<std::size_t> SortedUniqueTexts(const std::vector<std::string> &texts)
{
    std::string keys;
    keys.reserve(texts.size() * 32);
    std::vector<Keyed> keyed;
    keyed.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t at = keys.size();
        AppendCompareTextKey(texts[i], keys);
        keyed.push_back(Keyed{0, at, uint32_t(keys.size() - at), uint32_t(i)});
    }
    // Names of one folder often share their start ("glyph0..."): the heads
    // are taken past what every key shares, or they would all be alike.
    std::size_t shared = keyed.empty() ? 0 : keyed.front().size;
    for (const Keyed &entry : keyed) {
        shared = std::min<std::size_t>(shared, entry.size);
        std::size_t same = 0;
        while (same < shared && keys[entry.at + same] == keys[keyed.front().at + same])
            ++same;
        shared = same;
    }
    for (Keyed &entry : keyed)
        for (std::size_t b = shared; b < shared + 8; ++b)
            entry.head = entry.head << 8 | (b < entry.size ? uint8_t(keys[entry.at + b]) : 0);
    SortByHead(keyed);

    // Equal heads are rare and few: those runs are ordered by the whole key,
    // and by bytes where keys are equal.
    const auto key = [&keys](const Keyed &entry) { return std::string_view(keys).substr(entry.at, entry.size); };
    for (auto run = keyed.begin(); run != keyed.end();) {
        const auto end = std::find_if(run, keyed.end(), [&](const Keyed &e) { return e.head != run->head; });
        if (end - run > 1)
            std::sort(run, end, [&](const Keyed &a, const Keyed &b) {
                const int order = key(a).compare(key(b));
                return order != 0 ? order < 0 : texts[a.index] < texts[b.index];
            });
        run = end;
    }

    std::vector<std::size_t> order;
    order.reserve(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        if (i == 0 || keyed[i].head != keyed[i - 1].head || key(keyed[i]) != key(keyed[i - 1]))
            order.push_back(keyed[i].index);
    return order;
}

} // namespace rtl
