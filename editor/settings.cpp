// The editor's settings in the host's DELPHI.INI. One table lists every key of
// section Pictavo with its encoding, its default, where a read goes and where
// a write comes from; LoadSettings and SaveSettings both walk it.
#include "editor/callstate.h"
#include "editor/dialogs/dlgoptions.h"
#include "editor/wbpictavo.h"
#include "platform/rtl/checked.h"
#include "platform/rtl/inifile.h"
#include "vcl/application.h"

#include <algorithm>
#include <string>

namespace {

const char *const IniFileName = "DELPHI.INI";
const char *const MainSection = "Pictavo";
const char *const FavouriteSection = "FavouriteList";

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

struct Setting {
    const char *key;
    Encoding encoding;
    Value fallback;
    void (*apply)(TwbPictavo &form, const Value &value); // null: written only
    Value (*source)(TwbPictavo &form);
};

Value Number(int number) { return Value{number, {}}; }
Value Text(const std::string &text) { return Value{0, text}; }

// The grids take what the options dialog offers; a hand-edited count or
// height beyond that would make the grids unusable, not just odd.
int ColCountInRange(int count) { return std::clamp(count, MinGridColCount, MaxGridColCount); }
int RowHeightInRange(int height) { return std::clamp(height, MinGridRowHeight, MaxGridRowHeight); }

const Setting Settings[] = {
    {"Info", Encoding::Text, {}, nullptr,
     [](TwbPictavo &) { return Text("Pictavo - glyph editor for buttons"); }},
    {"Grid1ColCount", Encoding::Integer, Number(2),
     [](TwbPictavo &f, const Value &v) { f.Grid1->SetColCount(ColCountInRange(v.number)); },
     [](TwbPictavo &f) { return Number(f.Grid1->ColCount()); }},
    {"Grid2ColCount", Encoding::Integer, Number(8),
     [](TwbPictavo &f, const Value &v) { f.Grid2->SetColCount(ColCountInRange(v.number)); },
     [](TwbPictavo &f) { return Number(f.Grid2->ColCount()); }},
    {"Grid1DefaultHeight", Encoding::Short, Number(24),
     [](TwbPictavo &f, const Value &v) { f.Grid1->SetDefaultRowHeight(RowHeightInRange(v.number)); },
     [](TwbPictavo &f) { return Number(f.Grid1->DefaultRowHeight()); }},
    {"Grid2DefaultHeight", Encoding::Short, Number(24),
     [](TwbPictavo &f, const Value &v) { f.Grid2->SetDefaultRowHeight(RowHeightInRange(v.number)); },
     [](TwbPictavo &f) { return Number(f.Grid2->DefaultRowHeight()); }},
    {"Dir", Encoding::Text, Text("C:\\"),
     [](TwbPictavo &, const Value &v) { GlyphDir = v.text; },
     [](TwbPictavo &) { return Text(GlyphDir); }},
    {"Zoom1", Encoding::Short, Number(1),
     [](TwbPictavo &f, const Value &v) { f.Zoom1 = v.number; },
     [](TwbPictavo &f) { return Number(f.Zoom1); }},
    {"Zoom2", Encoding::Short, Number(1),
     [](TwbPictavo &f, const Value &v) { f.Zoom2 = v.number; },
     [](TwbPictavo &f) { return Number(f.Zoom2); }},
    {"Zoom3", Encoding::Short, Number(1),
     [](TwbPictavo &f, const Value &v) { f.Painter1->SetZoomfactor(v.number); },
     [](TwbPictavo &f) { return Number(f.Painter1->Zoomfactor()); }},
    {"Grid", Encoding::Boolean, Number(1),
     [](TwbPictavo &f, const Value &v) { f.btnPntGrid->SetDown(v.number != 0); },
     [](TwbPictavo &f) { return Number(f.btnPntGrid->Down()); }},
    {"Left Pos", Encoding::Short, Number(1),
     [](TwbPictavo &f, const Value &v) { f.SetLeft(v.number); },
     [](TwbPictavo &f) { return Number(f.Left()); }},
    {"Top Pos", Encoding::Short, Number(1),
     [](TwbPictavo &f, const Value &v) { f.SetTop(v.number); },
     [](TwbPictavo &f) { return Number(f.Top()); }},
    {"Split Pos1", Encoding::Short, Number(200),
     [](TwbPictavo &f, const Value &v) { f.Split1->SetPosition(v.number); },
     [](TwbPictavo &f) { return Number(f.Split1->Position()); }},
    {"Split Pos2", Encoding::Short, Number(200),
     [](TwbPictavo &f, const Value &v) { f.Split2->SetPosition(v.number); },
     [](TwbPictavo &f) { return Number(f.Split2->Position()); }},
    {"Page", Encoding::Short, Number(0),
     [](TwbPictavo &f, const Value &v) { f.StartPage = v.number; },
     [](TwbPictavo &f) { return Number(f.NBook->PageIndex()); }},
    {"DllLoadMode", Encoding::Boolean, Number(0),
     [](TwbPictavo &f, const Value &v) { f.DllLoadMode = v.number != 0; },
     [](TwbPictavo &f) { return Number(f.DllLoadMode); }},
};

// The toolbars whose dock position is kept, each in a section of its name.
vcl::TDockBar *TwbPictavo::*const DockBars[] = {
    &TwbPictavo::DockBar1, &TwbPictavo::DockBar2, &TwbPictavo::DockBar3,
    &TwbPictavo::DockBar4, &TwbPictavo::DockBar5,
};
const char *const DockModeKey = "Mode";

Value Read(rtl::TIniFile &ini, const Setting &setting)
{
    switch (setting.encoding) {
    case Encoding::Integer:
        return Number(ini.ReadInteger(MainSection, setting.key, setting.fallback.number));
    case Encoding::Short:
        return Number(rtl::Int16(ini.ReadInteger(MainSection, setting.key, setting.fallback.number)));
    case Encoding::Boolean:
        return Number(ini.ReadBool(MainSection, setting.key, setting.fallback.number != 0));
    case Encoding::Text:
        break;
    }
    return Text(ini.ReadString(MainSection, setting.key, setting.fallback.text));
}

void Write(rtl::TIniFile &ini, const Setting &setting, const Value &value)
{
    switch (setting.encoding) {
    case Encoding::Integer:
    case Encoding::Short:
        ini.WriteInteger(MainSection, setting.key, value.number);
        return;
    case Encoding::Boolean:
        ini.WriteBool(MainSection, setting.key, value.number != 0);
        return;
    case Encoding::Text:
        ini.WriteString(MainSection, setting.key, value.text);
        return;
    }
}

int CheckedDockMode(int mode)
{
    if (mode < 0 || mode > 4)
        throw rtl::ERangeError("Range check error");
    return mode;
}

} // namespace

void TwbPictavo::LoadSettings()
{
    // A value out of its field's range is reported and leaves the field as
    // designed, but the keys after it are still read: skipping them would
    // leave the favourites unread, and the save at the end of the call would
    // then erase them from the file.
    rtl::TIniFile ini(IniFileName);
    for (const Setting &setting : Settings)
        if (setting.apply)
            vcl::Guarded([&] { setting.apply(*this, Read(ini, setting)); });

    for (vcl::TDockBar *TwbPictavo::*member : DockBars) {
        vcl::TDockBar *bar = this->*member;
        // The kit refuses a position the bar's options do not allow.
        vcl::Guarded([&] {
            bar->SetDockPosition(CheckedDockMode(ini.ReadInteger(bar->Name(), DockModeKey, bar->DockPosition())));
        });
    }

    // One entry per key, an empty value included: counting only the keys
    // with a value would drop the last favourites of a list with an empty
    // entry. Entries past the count are not read.
    ListBox1->Items().Clear();
    rtl::TStringList keys;
    ini.ReadSection(FavouriteSection, keys);
    for (int i = 0; i < keys.Count(); ++i)
        ListBox1->Items().Add(ini.ReadString(FavouriteSection, std::to_string(i), ""));
    Grid2->Invalidate();
}

void TwbPictavo::SaveSettings()
{
    rtl::TIniFile ini(IniFileName);
    for (const Setting &setting : Settings)
        Write(ini, setting, setting.source(*this));

    for (vcl::TDockBar *TwbPictavo::*member : DockBars) {
        vcl::TDockBar *bar = this->*member;
        ini.WriteInteger(bar->Name(), DockModeKey, bar->DockPosition());
    }

    // The section is rewritten whole, so it holds exactly the current list.
    try {
        ini.EraseSection(FavouriteSection);
        const rtl::TStringList &items = ListBox1->Items();
        for (int i = 0; i < items.Count(); ++i)
            ini.WriteString(FavouriteSection, std::to_string(i), items[i]);
    } catch (const std::exception &) {
    }
}
