#pragma once
// Values kept by key within a budget, the least recently used going first:
// the one shape of every cache that stands in for work done again (decoded
// pictures, stretch steps, drawn names), so that none of them grows without
// bound.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <unordered_map>

namespace rtl {

template <class Key, class Value, class Hash = std::hash<Key>>
class RecentCache {
public:
    explicit RecentCache(std::size_t budget) : budget_(budget) {}
    RecentCache(const RecentCache &) = delete;
    RecentCache &operator=(const RecentCache &) = delete;

    // The value kept for key, now the most recent; null when none is.
    Value *Find(const Key &key)
    {
        const auto found = index_.find(key);
        if (found == index_.end())
            return nullptr;
        recent_.splice(recent_.begin(), recent_, found->second);
        return &found->second->value;
    }

    // The value for key, now the most recent, for the caller to fill; one
    // kept for key before is dropped. The least recent values go as far as
    // the new one's cost asks, but the `keep` most recent ones (the new one
    // among them) always stay. The new value is a default one or, where one
    // went, the one that went last, so that its storage can be written over.
    Value &Put(const Key &key, std::size_t cost, std::size_t keep = 1)
    {
        Erase(key);
        std::list<Entry> dropped;
        while (!recent_.empty() && cost_ + cost > budget_ && recent_.size() + 1 > std::max<std::size_t>(keep, 1)) {
            cost_ -= recent_.back().cost;
            index_.erase(recent_.back().key);
            dropped.splice(dropped.begin(), recent_, std::prev(recent_.end()));
        }
        if (dropped.empty())
            recent_.emplace_front();
        else
            recent_.splice(recent_.begin(), dropped, dropped.begin());
        Entry &entry = recent_.front();
        entry.key = key;
        entry.cost = cost;
        cost_ += cost;
        index_.emplace(key, recent_.begin());
        return entry.value;
    }

    void Erase(const Key &key)
    {
        const auto found = index_.find(key);
        if (found == index_.end())
            return;
        cost_ -= found->second->cost;
        recent_.erase(found->second);
        index_.erase(found);
    }

    void Clear()
    {
        index_.clear();
        recent_.clear();
        cost_ = 0;
    }

    std::size_t Cost() const { return cost_; }
    std::size_t Count() const { return recent_.size(); }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t cost = 0;
    };
    std::size_t budget_;
    std::size_t cost_ = 0;
    std::list<Entry> recent_; // most recent first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

} // namespace rtl
