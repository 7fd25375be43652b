#pragma once
// The class library's string list: unsorted or kept sorted by CompareText,
// with a duplicates rule for sorted adds, and change handlers so that every
// view of one list (a list box, a grid) stays current.
#include "platform/api.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rtl {

// What a sorted list does when Add meets an equal text. No effect when
// unsorted.
enum TDuplicates { dupIgnore, dupAccept, dupError };

class PICTAVO_PLATFORM_API TStringList {
public:
    using ChangeHandler = std::function<void()>;

    TStringList() = default;
    // Views hold on to a list by reference; copy its texts with Assign.
    TStringList(const TStringList &) = delete;
    TStringList &operator=(const TStringList &) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    // Raise EStringListError "List index out of bounds (N)".
    const std::string &Strings(int index) const;
    const std::string &operator[](int index) const { return Strings(index); }
    // Replaces one text; not allowed on a sorted list.
    void Put(int index, const std::string &text);

    bool Sorted() const { return sorted_; }
    // Switching on sorts the list (stable, duplicates kept).
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }

    // Appends, or on a sorted list inserts at the text's place. Returns the
    // index; dupIgnore returns the existing text's index and changes nothing,
    // dupError raises "String list does not allow duplicates".
    int Add(std::string text);
    // Not allowed on a sorted list ("Operation not allowed on sorted string list").
    void Insert(int index, const std::string &text);
    void Delete(int index);
    // Swaps two texts; does not keep a sorted list's order.
    void Exchange(int index1, int index2);
    void Clear();
    // Replaces the texts with the source's (through Add, so a sorted target
    // sorts and applies its duplicates rule); all or nothing.
    void Assign(const TStringList &source);

    // Index of the first text equal without regard to case, or -1.
    int IndexOf(const std::string &text) const;
    // Sorted: binary search; index is the match, or where the text would go.
    // Unsorted: linear search; index is the match, or Count().
    bool Find(const std::string &text, int &index) const;

    // "name=value" entries: the name is the part before the first '=', and
    // an entry without '=' has none ("").
    std::string Names(int index) const;
    int IndexOfName(const std::string &name) const;
    // Empty when no entry has that name.
    std::string Values(const std::string &name) const;
    // Sets an entry's value: adds "name=value", replaces the entry, or
    // deletes it when the value is empty. A non-empty value raises on a
    // sorted list ("Operation not allowed on sorted string list").
    void SetValue(const std::string &name, const std::string &value);

    // Called after every change. Returns a token for RemoveChangeHandler.
    int AddChangeHandler(ChangeHandler handler);
    void RemoveChangeHandler(int token);

    std::vector<std::string>::const_iterator begin() const { return items_.begin(); }
    std::vector<std::string>::const_iterator end() const { return items_.end(); }

private:
    void CheckIndex(int index, int limit) const;
    void CheckUnsorted() const;
    // Position of an Add into `items` under this list's rules; -1 - index when
    // dupIgnore keeps the existing text at index.
    int AddPosition(const std::vector<std::string> &items, const std::string &text) const;
    void Changed();

    std::vector<std::string> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
    std::vector<std::pair<int, ChangeHandler>> handlers_;
    int nextToken_ = 1;
};

} // namespace rtl
