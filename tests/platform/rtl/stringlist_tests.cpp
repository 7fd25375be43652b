/*
 * Checks the string list's ordering, duplicate handling, index errors, name=value access and
 * change notification. Most tests fill a list, act on it and compare the whole contents, so a
 * misplaced or lost text shows up as well as a wrong return value. Errors are compared by their
 * message. Sorting and duplicate mode are set before the texts are added, except where switching
 * them on later is the point.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/stringlist.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

Texts Contents(const rtl::TStringList &list)
{
    return Texts(list.begin(), list.end());
}

void Fill(rtl::TStringList &list, const Texts &texts)
{
    for (const std::string &text : texts)
        list.Add(text);
}

// The message of the EStringListError an action raises, or "" for none.
std::string ListError(const std::function<void()> &action)
{
    // Only EStringListError is turned into text; another exception type leaves this function and
    // fails the test.
    try {
        action();
    } catch (const rtl::EStringListError &e) {
        return e.what();
    }
    return "";
}

TEST(StringList, SortedAddKeepsCaseInsensitiveOrder)
{
    rtl::TStringList list;
    list.SetSorted(true);
    Fill(list, {"b.bmp", "A.bmp", "_x.bmp", "10.bmp", "C.bmp", "a-b.bmp"});
    // This is not byte order with case ignored: there '_' (0x5F) would follow the digits, and '-'
    // (0x2D) would put a-b.bmp before A.bmp, whose second character is '.' (0x2E).
    EXPECT_EQ(Contents(list), (Texts{"_x.bmp", "10.bmp", "A.bmp", "a-b.bmp", "b.bmp", "C.bmp"}));
}

TEST(StringList, SwitchingSortedOnSortsExistingTexts)
{
    rtl::TStringList list;
    Fill(list, {"b", "C", "a", "B"});
    list.SetSorted(true);
    // Both b and B stay, so switching sorting on orders the texts already present without dropping
    // duplicates.
    EXPECT_EQ(Contents(list), (Texts{"a", "b", "B", "C"}));
}

TEST(StringList, DuplicateModes)
{
    // The secondIndex is what Add("abc") returns after ABC and x are in the list. The mode counts
    // only while sorted: an ignored duplicate gives the index of the kept text, an accepted one
    // goes in front of it at 0, and an unsorted list appends at 2 whatever the mode.
    const struct {
        bool sorted;
        rtl::TDuplicates mode;
        Texts contents;
        int secondIndex;
        std::string error;
    } cases[] = {
        {true, rtl::dupIgnore, {"ABC", "x"}, 0, ""},
        {true, rtl::dupAccept, {"abc", "ABC", "x"}, 0, ""},
        {true, rtl::dupError, {"ABC", "x"}, -1, "String list does not allow duplicates"},
        {false, rtl::dupError, {"ABC", "x", "abc"}, 2, ""},
        {false, rtl::dupIgnore, {"ABC", "x", "abc"}, 2, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "sorted " << c.sorted << ", mode " << c.mode);
        rtl::TStringList list;
        list.SetSorted(c.sorted);
        list.SetDuplicates(c.mode);
        Fill(list, {"ABC", "x"});
        // Stays -1 when Add throws, because the assignment in the lambda is then never reached.
        int index = -1;
        EXPECT_EQ(ListError([&] { index = list.Add("abc"); }), c.error);
        EXPECT_EQ(index, c.secondIndex);
        EXPECT_EQ(Contents(list), c.contents);
    }
}

TEST(StringList, IndexErrorsNameTheIndex)
{
    rtl::TStringList list;
    Fill(list, {"a", "b"});
    // The list holds two texts, so 2 is already out of range for reading, Put and Delete. Insert
    // may also name the position just past the end, which is why its case uses 3.
    const struct {
        const char *name;
        std::function<void()> action;
        std::string error;
    } cases[] = {
        {"Strings(-1)", [&] { list.Strings(-1); }, "List index out of bounds (-1)"},
        {"[2]", [&] { list[2]; }, "List index out of bounds (2)"},
        {"Delete(5)", [&] { list.Delete(5); }, "List index out of bounds (5)"},
        {"Exchange(0, 3)", [&] { list.Exchange(0, 3); }, "List index out of bounds (3)"},
        {"Put(2)", [&] { list.Put(2, "x"); }, "List index out of bounds (2)"},
        {"Insert(3)", [&] { list.Insert(3, "x"); }, "List index out of bounds (3)"},
        {"Names(-1)", [&] { list.Names(-1); }, "List index out of bounds (-1)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ListError(c.action), c.error) << c.name;
    EXPECT_EQ(Contents(list), (Texts{"a", "b"}));
}

TEST(StringList, SortedListRefusesPlacedTextsButExchanges)
{
    rtl::TStringList list;
    list.SetSorted(true);
    Fill(list, {"a", "b", "c"});
    const std::string refused = "Operation not allowed on sorted string list";
    EXPECT_EQ(ListError([&] { list.Insert(0, "z"); }), refused);
    EXPECT_EQ(ListError([&] { list.Put(0, "z"); }), refused);
    // Exchange does not check the order, so the list still counts as sorted but its texts no
    // longer are.
    list.Exchange(0, 2);
    EXPECT_EQ(Contents(list), (Texts{"c", "b", "a"}));
}

TEST(StringList, EditingAnUnsortedList)
{
    rtl::TStringList list;
    Fill(list, {"a", "b"});
    list.Insert(0, "first");
    list.Insert(3, "last");
    list.Put(1, "A");
    list.Delete(2);
    list.Exchange(0, 2);
    // Step by step: first,a,b; first,a,b,last; first,A,b,last; first,A,last; then the ends swap.
    EXPECT_EQ(Contents(list), (Texts{"last", "A", "first"}));
    EXPECT_EQ(list.Count(), 3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, FindAndIndexOf)
{
    rtl::TStringList sorted;
    sorted.SetSorted(true);
    Fill(sorted, {"b", "d"});
    int index = -1;
    EXPECT_TRUE(sorted.Find("D", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(sorted.Find("c", index));
    EXPECT_EQ(index, 1) << "where the text would go";
    EXPECT_EQ(sorted.IndexOf("B"), 0);
    EXPECT_EQ(sorted.IndexOf("c"), -1);

    rtl::TStringList unsorted;
    Fill(unsorted, {"d", "b"});
    EXPECT_TRUE(unsorted.Find("B", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(unsorted.Find("c", index));
    // An unsorted list has no natural place for a missing text, so the index is the count, where
    // Add would append it.
    EXPECT_EQ(index, 2);
}

TEST(StringList, AssignAppliesTheTargetsRulesAllOrNothing)
{
    rtl::TStringList source;
    Fill(source, {"b", "a", "B"});
    rtl::TStringList target;
    target.SetSorted(true);
    target.Assign(source);
    EXPECT_EQ(Contents(target), (Texts{"a", "b"}));

    rtl::TStringList strict;
    strict.SetSorted(true);
    strict.SetDuplicates(rtl::dupError);
    strict.Add("kept");
    // B repeats b when case is ignored, so the assignment fails as a whole and the earlier content
    // must still be there.
    EXPECT_EQ(ListError([&] { strict.Assign(source); }), "String list does not allow duplicates");
    EXPECT_EQ(Contents(strict), (Texts{"kept"}));
}

TEST(StringList, NameValueEntries)
{
    rtl::TStringList list;
    list.Add("0=C:\\a.bmp");
    list.SetValue("1", "C:\\b.bmp");
    // Name 0 exists, so its entry is replaced in place; name 1 above did not and was appended.
    list.SetValue("0", "C:\\c.bmp");
    EXPECT_EQ(Contents(list), (Texts{"0=C:\\c.bmp", "1=C:\\b.bmp"}));
    EXPECT_EQ(list.Values("1"), "C:\\b.bmp");
    EXPECT_EQ(list.Values("2"), "");
    EXPECT_EQ(list.Names(1), "1");
    // An empty value deletes the entry, so afterwards the name reads like one that was never set.
    list.SetValue("0", "");
    EXPECT_EQ(Contents(list), (Texts{"1=C:\\b.bmp"}));
    list.Add("plain");
    EXPECT_EQ(list.Names(1), "") << "an entry without '=' has no name";
    list.SetValue("", "x");
    EXPECT_EQ(Contents(list), (Texts{"1=C:\\b.bmp", "plain", "=x"}));

    rtl::TStringList sorted;
    sorted.SetSorted(true);
    sorted.Add("Key=1");
    // KEY matches the existing entry and New matches none; replacing and adding are both refused.
    for (const char *name : {"KEY", "New"})
        EXPECT_EQ(ListError([&] { sorted.SetValue(name, "2"); }), "Operation not allowed on sorted string list") << name;
    sorted.SetValue("key", "");
    EXPECT_EQ(sorted.Count(), 0) << "deleting is allowed";
}

TEST(StringList, ViewsAreToldOfEveryChange)
{
    rtl::TStringList list;
    list.SetSorted(true);
    int listBox = 0;
    int grid = 0;
    list.AddChangeHandler([&] { ++listBox; });
    const int gridToken = list.AddChangeHandler([&] { ++grid; });
    list.Add("a");
    list.Add("A"); // ignored duplicate: no change
    list.Add("b");
    list.Delete(0);
    list.Clear();
    list.Clear(); // already empty
    // Four calls changed something: two Adds, the Delete and the first Clear.
    EXPECT_EQ(listBox, 4);
    EXPECT_EQ(grid, 4);
    list.RemoveChangeHandler(gridToken);
    list.Add("c");
    EXPECT_EQ(listBox, 5);
    EXPECT_EQ(grid, 4);
}

TEST(StringList, HandlerMayRemoveAnotherWhileNotified)
{
    rtl::TStringList list;
    int second = 0;
    int secondToken = 0;
    // Captures secondToken by reference because the token is only known after the next line. The
    // removed handler must not run even though the notification has already begun.
    list.AddChangeHandler([&] { list.RemoveChangeHandler(secondToken); });
    secondToken = list.AddChangeHandler([&] { ++second; });
    list.Add("a");
    EXPECT_EQ(second, 0);
}

} // namespace
