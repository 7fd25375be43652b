// One table lists every key of section Pictavo with its encoding and the
// member of EditorSettings it fills and is written from; reading and writing
// both walk it. A key's default is that member's initial value.
#include "editor/editorsettings.h"

#include "platform/rtl/checked.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/inifile.h"

#include <algorithm>
#include <cstring>
#include <map>

const char *const kEditorIniFileName = "DELPHI.INI";
const char *const kDockBarSections[kDockBarCount] = {"DockBar1", "DockBar2", "DockBar3", "DockBar4", "DockBar5"};

namespace {

const char *const kMainSection = "Pictavo";
const char *const kFavouriteSection = "FavouriteList";
const char *const kDockModeKey = "Mode";
const char *const kLeftPosKey = "Left Pos";
const char *const kTopPosKey = "Top Pos";
const char *const kProductInfo = "Pictavo - glyph editor for buttons";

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
int ColCountInRange(int count) { return std::clamp(count, kMinGridColCount, kMaxGridColCount); }
int RowHeightInRange(int height) { return std::clamp(height, kMinGridRowHeight, kMaxGridRowHeight); }

const Key kKeys[] = {
    {"Info", Encoding::Text, nullptr, [](const EditorSettings &) { return Text(kProductInfo); }},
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
    {kLeftPosKey, Encoding::Short, [](EditorSettings &s, const Value &v) { s.LeftPos = v.number; },
     [](const EditorSettings &s) { return Number(s.LeftPos); }},
    {kTopPosKey, Encoding::Short, [](EditorSettings &s, const Value &v) { s.TopPos = v.number; },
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

Value Read(const rtl::TMemIniFile &ini, const Key &key, const Value &fallback)
{
    switch (key.encoding) {
    case Encoding::Integer:
        return Number(ini.ReadInteger(kMainSection, key.name, fallback.number));
    case Encoding::Short:
        return Number(rtl::Int16(ini.ReadInteger(kMainSection, key.name, fallback.number)));
    case Encoding::Boolean:
        return Number(ini.ReadBool(kMainSection, key.name, fallback.number != 0));
    case Encoding::Text:
        break;
    }
    return Text(ini.ReadString(kMainSection, key.name, fallback.text));
}

void Write(rtl::TMemIniFile &ini, const Key &key, const Value &value)
{
    switch (key.encoding) {
    case Encoding::Integer:
    case Encoding::Short:
        ini.WriteInteger(kMainSection, key.name, value.number);
        return;
    case Encoding::Boolean:
        ini.WriteBool(kMainSection, key.name, value.number != 0);
        return;
    case Encoding::Text:
        ini.WriteString(kMainSection, key.name, value.text);
        return;
    }
}

// A missing key, or one that holds no number, reads as whatever default is asked.
bool HoldsNumber(const rtl::TMemIniFile &ini, const char *key)
{
    return ini.ReadInteger(kMainSection, key, 0) == ini.ReadInteger(kMainSection, key, 1);
}

bool IsPlaceKey(const Key &key)
{
    return std::strcmp(key.name, kLeftPosKey) == 0 || std::strcmp(key.name, kTopPosKey) == 0;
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
    const rtl::TMemIniFile ini(iniFileName);
    const EditorSettings defaults;
    EditorSettings settings = designed;
    settings.PlaceStored = HoldsNumber(ini, kLeftPosKey) && HoldsNumber(ini, kTopPosKey);
    for (const Key &key : kKeys) {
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

    for (int bar = 0; bar < kDockBarCount; ++bar) {
        try {
            settings.DockModes[bar] =
                CheckedDockMode(ini.ReadInteger(kDockBarSections[bar], kDockModeKey, designed.DockModes[bar]));
        } catch (const std::exception &error) {
            report(error);
        }
    }

    // One entry per key, an empty value included: counting only the keys
    // with a value would drop the last favourites of a list with an empty
    // entry. Entry i is the value of key "i", empty when there is none, and
    // entries past the count are not read.
    const auto entries = ini.SectionEntries(kFavouriteSection);
    std::map<std::string, std::string> byKey;
    for (const auto &[key, value] : entries)
        byKey.emplace(key, value.value_or(std::string()));
    settings.Favourites.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto found = byKey.find(std::to_string(i));
        settings.Favourites.push_back(found == byKey.end() ? std::string() : found->second);
    }
    return settings;
}

std::string FavouriteProblem(const std::string &fileName)
{
    // Every entry is one line "n=path"; which number it gets does not matter.
    return rtl::ProfileEntryProblem(kEditorIniFileName, kFavouriteSection, "0", fileName);
}

std::vector<std::string> WriteEditorSettings(const std::string &iniFileName, const EditorSettings &settings)
{
    // Everything is gathered first and reaches the file in one locked
    // rewrite: a crash or a failing write leaves the old file whole, and of
    // two closes at once the later one is kept whole.
    rtl::TMemIniFile ini(iniFileName);
    for (const Key &key : kKeys)
        if (!(settings.KeepStoredPlace && IsPlaceKey(key)))
            Write(ini, key, key.write(settings));

    for (int bar = 0; bar < kDockBarCount; ++bar)
        ini.WriteInteger(kDockBarSections[bar], kDockModeKey, settings.DockModes[bar]);

    // Numbered from 0 without gaps over the entries that can be kept, so it
    // holds exactly the current list.
    ini.ReplaceSectionList(kFavouriteSection, settings.Favourites);

    std::vector<rtl::SkippedEntry> skipped;
    try {
        skipped = ini.UpdateFile();
    } catch (const rtl::EInOutError &error) {
        // One transaction: a failure (a read-only file, another program's
        // lock held too long) wrote nothing at all.
        throw rtl::EInOutError(std::string(error.what()) + "\nThe settings were not saved.");
    }
    std::vector<std::string> leftOut;
    for (const rtl::SkippedEntry &entry : skipped)
        leftOut.push_back(entry.message);
    return leftOut;
}
