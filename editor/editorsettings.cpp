// One table lists every key of section Pictavo with its encoding and the
// member of EditorSettings it fills and is written from; reading and writing
// both walk it. A key's default is that member's initial value.
#include "editor/editorsettings.h"

#include "platform/rtl/checked.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/inifile.h"
#include "platform/rtl/stringlist.h"

#include <algorithm>

const char *const EditorIniFileName = "DELPHI.INI";
const char *const DockBarSections[DockBarCount] = {"DockBar1", "DockBar2", "DockBar3", "DockBar4", "DockBar5"};

namespace {

const char *const MainSection = "Pictavo";
const char *const FavouriteSection = "FavouriteList";
const char *const DockModeKey = "Mode";
const char *const LeftPosKey = "Left Pos";
const char *const TopPosKey = "Top Pos";
const char *const ProductInfo = "Pictavo - glyph editor for buttons";

enum class Encoding {
    Integer, // 32-bit
    Short,   // 32-bit in the file, a 16-bit signed field in the window
    Boolean,
    Text,
};

struct Value {
    int number = 0;
    std::string text;
};

struct Key {
    const char *name;
    Encoding encoding;
    void (*read)(EditorSettings &settings, const Value &value); // null: written only
    Value (*write)(const EditorSettings &settings);
};

Value Number(int number) { return Value{number, {}}; }
Value Text(const std::string &text) { return Value{0, text}; }

// The grids take what the options dialog offers; a hand-edited count or
// height beyond that would make the grids unusable, not just odd.
int ColCountInRange(int count) { return std::clamp(count, MinGridColCount, MaxGridColCount); }
int RowHeightInRange(int height) { return std::clamp(height, MinGridRowHeight, MaxGridRowHeight); }

const Key Keys[] = {
    {"Info", Encoding::Text, nullptr, [](const EditorSettings &) { return Text(ProductInfo); }},
    {"Grid1ColCount", Encoding::Integer,
     [](EditorSettings &s, const Value &v) { s.Options.Grid1ColCount = ColCountInRange(v.number); },
     [](const EditorSettings &s) { return Number(s.Options.Grid1ColCount); }},
    {"Grid2ColCount", Encoding::Integer,
     [](EditorSettings &s, const Value &v) { s.Options.Grid2ColCount = ColCountInRange(v.number); },
     [](const EditorSettings &s) { return Number(s.Options.Grid2ColCount); }},
    {"Grid1DefaultHeight", Encoding::Short,
     [](EditorSettings &s, const Value &v) { s.Options.Grid1RowHeight = RowHeightInRange(v.number); },
     [](const EditorSettings &s) { return Number(s.Options.Grid1RowHeight); }},
    {"Grid2DefaultHeight", Encoding::Short,
     [](EditorSettings &s, const Value &v) { s.Options.Grid2RowHeight = RowHeightInRange(v.number); },
     [](const EditorSettings &s) { return Number(s.Options.Grid2RowHeight); }},
    {"Dir", Encoding::Text, [](EditorSettings &s, const Value &v) { s.Dir = v.text; },
     [](const EditorSettings &s) { return Text(s.Dir); }},
    {"Zoom1", Encoding::Short, [](EditorSettings &s, const Value &v) { s.Zoom1 = v.number; },
     [](const EditorSettings &s) { return Number(s.Zoom1); }},
    {"Zoom2", Encoding::Short, [](EditorSettings &s, const Value &v) { s.Zoom2 = v.number; },
     [](const EditorSettings &s) { return Number(s.Zoom2); }},
    {"Zoom3", Encoding::Short, [](EditorSettings &s, const Value &v) { s.Zoom3 = v.number; },
     [](const EditorSettings &s) { return Number(s.Zoom3); }},
    {"Grid", Encoding::Boolean, [](EditorSettings &s, const Value &v) { s.Grid = v.number != 0; },
     [](const EditorSettings &s) { return Number(s.Grid); }},
    {LeftPosKey, Encoding::Short, [](EditorSettings &s, const Value &v) { s.LeftPos = v.number; },
     [](const EditorSettings &s) { return Number(s.LeftPos); }},
    {TopPosKey, Encoding::Short, [](EditorSettings &s, const Value &v) { s.TopPos = v.number; },
     [](const EditorSettings &s) { return Number(s.TopPos); }},
    {"Split Pos1", Encoding::Short, [](EditorSettings &s, const Value &v) { s.SplitPos1 = v.number; },
     [](const EditorSettings &s) { return Number(s.SplitPos1); }},
    {"Split Pos2", Encoding::Short, [](EditorSettings &s, const Value &v) { s.SplitPos2 = v.number; },
     [](const EditorSettings &s) { return Number(s.SplitPos2); }},
    {"Page", Encoding::Short, [](EditorSettings &s, const Value &v) { s.Page = v.number; },
     [](const EditorSettings &s) { return Number(s.Page); }},
    {"DllLoadMode", Encoding::Boolean,
     [](EditorSettings &s, const Value &v) { s.Options.DllLoadMode = v.number != 0; },
     [](const EditorSettings &s) { return Number(s.Options.DllLoadMode); }},
};

Value Read(const rtl::TIniFile &ini, const Key &key, const Value &fallback)
{
    switch (key.encoding) {
    case Encoding::Integer:
        return Number(ini.ReadInteger(MainSection, key.name, fallback.number));
    case Encoding::Short:
        return Number(rtl::Int16(ini.ReadInteger(MainSection, key.name, fallback.number)));
    case Encoding::Boolean:
        return Number(ini.ReadBool(MainSection, key.name, fallback.number != 0));
    case Encoding::Text:
        break;
    }
    return Text(ini.ReadString(MainSection, key.name, fallback.text));
}

void Write(rtl::TIniFile &ini, const Key &key, const Value &value)
{
    switch (key.encoding) {
    case Encoding::Integer:
    case Encoding::Short:
        ini.WriteInteger(MainSection, key.name, value.number);
        return;
    case Encoding::Boolean:
        ini.WriteBool(MainSection, key.name, value.number != 0);
        return;
    case Encoding::Text:
        ini.WriteString(MainSection, key.name, value.text);
        return;
    }
}

// A missing key, or one that holds no number, reads as whatever default is asked.
bool HoldsNumber(const rtl::TIniFile &ini, const char *key)
{
    return ini.ReadInteger(MainSection, key, 0) == ini.ReadInteger(MainSection, key, 1);
}

bool IsPlaceKey(const Key &key)
{
    return key.name == LeftPosKey || key.name == TopPosKey;
}

int CheckedDockMode(int mode)
{
    if (mode < 0 || mode > 4)
        throw rtl::ERangeError("Range check error");
    return mode;
}

} // namespace

EditorSettings ReadEditorSettings(const std::string &iniFileName, const EditorSettings &designed,
                                  const SettingsErrorReport &report)
{
    // A value out of its field's range keeps the designed value, but the keys
    // after it are still read: skipping them would leave the favourites
    // unread, and the save at the end of the call would then erase them.
    const rtl::TIniFile ini(iniFileName);
    const EditorSettings defaults;
    EditorSettings settings = designed;
    settings.PlaceStored = HoldsNumber(ini, LeftPosKey) && HoldsNumber(ini, TopPosKey);
    for (const Key &key : Keys) {
        if (!key.read)
            continue;
        try {
            key.read(settings, Read(ini, key, key.write(defaults)));
        } catch (const std::exception &error) {
            report(error);
            if (IsPlaceKey(key))
                settings.PlaceStored = false;
        }
    }

    for (int bar = 0; bar < DockBarCount; ++bar) {
        try {
            settings.DockModes[bar] =
                CheckedDockMode(ini.ReadInteger(DockBarSections[bar], DockModeKey, designed.DockModes[bar]));
        } catch (const std::exception &error) {
            report(error);
        }
    }

    // One entry per key, an empty value included: counting only the keys
    // with a value would drop the last favourites of a list with an empty
    // entry. Entries past the count are not read.
    rtl::TStringList keys;
    ini.ReadSection(FavouriteSection, keys);
    settings.Favourites.clear();
    for (int i = 0; i < keys.Count(); ++i)
        settings.Favourites.push_back(ini.ReadString(FavouriteSection, std::to_string(i), ""));
    return settings;
}

void WriteEditorSettings(const std::string &iniFileName, const EditorSettings &settings)
{
    rtl::TIniFile ini(iniFileName);
    for (const Key &key : Keys)
        Write(ini, key, key.write(settings));

    for (int bar = 0; bar < DockBarCount; ++bar)
        ini.WriteInteger(DockBarSections[bar], DockModeKey, settings.DockModes[bar]);

    // The section is rewritten whole, so it holds exactly the current list.
    // An error here is ignored: every other key has been saved by now, and
    // the list is written again, whole, at the end of the next call.
    try {
        ini.EraseSection(FavouriteSection);
        for (std::size_t i = 0; i < settings.Favourites.size(); ++i)
            ini.WriteString(FavouriteSection, std::to_string(i), settings.Favourites[i]);
    } catch (const std::exception &) {
    }
}
