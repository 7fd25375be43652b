/*
 * Holds the texts in one vector, items_, kept in CompareText's order while sorted_ is set, except
 * after Exchange. Put and Insert refuse a sorted list, while Add and Assign both ask AddPosition
 * for a text's place and so share one duplicates rule. Checks run before the vector is touched, so
 * a raised EStringListError leaves the texts as they were. An edit that goes through ends in
 * Changed, which calls the handlers once the new texts are in place.
 */
#include "platform/rtl/stringlist.h"

#include "platform/rtl/comparetext.h"
#include "platform/rtl/errors.h"

#include <algorithm>
#include <utility>

namespace rtl {

namespace {

// Sorting and searching must share this order, or the binary search would miss texts.
bool SortsBefore(const std::string &a, const std::string &b)
{
    return CompareText(a, b) < 0;
}

// First position whose text does not sort before `text`, and whether it is equal.
bool SortedFind(const std::vector<std::string> &items, const std::string &text, int &index)
{
    // Needs items already in this order. With "a", "B", "b", "c", looking for "b" gives index 1,
    // the first of the equals.
    const auto at = std::lower_bound(items.begin(), items.end(), text, SortsBefore);
    index = static_cast<int>(at - items.begin());
    return at != items.end() && CompareText(*at, text) == 0;
}

// The part before the first '='; an entry without one has no name.
std::string NameOf(const std::string &entry)
{
    // "a=b=c" gives "a"; "=x" gives an empty name, just as an entry without '=' does.
    const std::string::size_type equals = entry.find('=');
    return equals == std::string::npos ? std::string() : entry.substr(0, equals);
}

} // namespace

void TStringList::CheckIndex(int index, int limit) const
{
    // The limit is exclusive: Insert passes Count() + 1, so that it can also append.
    if (index < 0 || index >= limit)
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TStringList::CheckUnsorted() const
{
    if (sorted_)
        throw EStringListError("Operation not allowed on sorted string list");
}

const std::string &TStringList::Strings(int index) const
{
    // The reference points into items_ and may dangle after the next edit.
    CheckIndex(index, Count());
    return items_[index];
}

void TStringList::Put(int index, const std::string &text)
{
    CheckUnsorted();
    CheckIndex(index, Count());
    items_[index] = text;
    Changed();
}

void TStringList::SetSorted(bool sorted)
{
    // Setting the same state again neither sorts nor notifies; to re-sort after Exchange, switch
    // off first.
    if (sorted == sorted_)
        return;
    sorted_ = sorted;
    if (sorted) {
        std::stable_sort(items_.begin(), items_.end(), SortsBefore);
        Changed();
    }
}

int TStringList::AddPosition(const std::vector<std::string> &items, const std::string &text) const
{
    if (!sorted_)
        return static_cast<int>(items.size());
    int index = 0;
    if (SortedFind(items, text, index)) {
        // Encoded so that index 0 stays distinct from success: 0 becomes -1, 3 becomes -4. The
        // same formula decodes it in Add.
        if (duplicates_ == dupIgnore)
            return -1 - index;
        if (duplicates_ == dupError)
            throw EStringListError("String list does not allow duplicates");
    }
    // With dupAccept a new text lands before its existing equals.
    return index;
}

int TStringList::Add(std::string text)
{
    const int index = AddPosition(items_, text);
    if (index < 0)
        return -1 - index;
    items_.insert(items_.begin() + index, std::move(text));
    Changed();
    return index;
}

void TStringList::Insert(int index, const std::string &text)
{
    CheckUnsorted();
    CheckIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, text);
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    std::swap(items_[index1], items_[index2]);
    Changed();
}

void TStringList::Clear()
{
    if (items_.empty())
        return;
    items_.clear();
    Changed();
}

void TStringList::Assign(const TStringList &source)
{
    // Assigning a list to itself changes nothing and calls no handler.
    if (&source == this)
        return;
    // Built aside, so a duplicate that raises halfway leaves items_ whole. Texts dropped by
    // dupIgnore are skipped: "b", "A", "a" become "A", "b" in a sorted target.
    std::vector<std::string> items;
    for (const std::string &text : source.items_) {
        const int index = AddPosition(items, text);
        if (index >= 0)
            items.insert(items.begin() + index, text);
    }
    items_ = std::move(items);
    Changed();
}

int TStringList::IndexOf(const std::string &text) const
{
    int index = 0;
    return Find(text, index) ? index : -1;
}

bool TStringList::Find(const std::string &text, int &index) const
{
    if (sorted_)
        return SortedFind(items_, text, index);
    const auto at = std::find_if(items_.begin(), items_.end(),
        [&](const std::string &item) { return SameText(item, text); });
    index = static_cast<int>(at - items_.begin());
    return at != items_.end();
}

std::string TStringList::Names(int index) const
{
    return NameOf(Strings(index));
}

int TStringList::IndexOfName(const std::string &name) const
{
    // The '=' test keeps entries without a name from matching an empty name.
    const auto at = std::find_if(items_.begin(), items_.end(),
        [&](const std::string &item) { return item.find('=') != std::string::npos && SameText(NameOf(item), name); });
    return at == items_.end() ? -1 : static_cast<int>(at - items_.begin());
}

std::string TStringList::Values(const std::string &name) const
{
    const int index = IndexOfName(name);
    // IndexOfName returns only entries with '=', so the find succeeds; "p=a=b" gives "a=b".
    return index < 0 ? std::string() : items_[index].substr(items_[index].find('=') + 1);
}

void TStringList::SetValue(const std::string &name, const std::string &value)
{
    const int index = IndexOfName(name);
    // Removing keeps the order, so this works on a sorted list too.
    if (value.empty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    // Writing an entry places it, which a sorted list does not allow, new
    // name or not; refused before anything changes.
    CheckUnsorted();
    if (index < 0)
        Add(name + "=" + value);
    else
        Put(index, name + "=" + value);
}

int TStringList::AddChangeHandler(ChangeHandler handler)
{
    // Tokens count up and are not reused, so an old token cannot remove a newer handler.
    handlers_.emplace_back(nextToken_, std::move(handler));
    return nextToken_++;
}

void TStringList::RemoveChangeHandler(int token)
{
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                        [token](const auto &entry) { return entry.first == token; }),
        handlers_.end());
}

void TStringList::Changed()
{
    // A handler may remove itself or others (a view being destroyed): call
    // only those still registered, each through a copy.
    std::vector<int> tokens;
    // Handlers added during the calls wait for the next change.
    for (const auto &entry : handlers_)
        tokens.push_back(entry.first);
    for (int token : tokens) {
        // Searched afresh each time, since a handler may have altered the vector and invalidated
        // iterators.
        const auto at = std::find_if(handlers_.begin(), handlers_.end(),
            [token](const auto &entry) { return entry.first == token; });
        if (at != handlers_.end()) {
            // Without the copy, a handler removing itself would destroy the function while it
            // runs.
            const ChangeHandler handler = at->second;
            handler();
        }
    }
}

} // namespace rtl
