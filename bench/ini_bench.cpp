// Loading and saving the editor's settings in a large DELPHI.INI (4 MB, 200
// favourites), beside the least any reader and writer must do: read, parse
// and write the file once (and beside the write-through object, which
// writes once per key). And one save of a small file beside one plain
// replace of it.
#include "host_sections.h"
#include "platform/rtl/hostfile.h"
#include "platform/rtl/inidocument.h"
#include "platform/rtl/inifile.h"
#include "platform/rtl/stringlist.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The fixture, the load and both saves walk this one list, and each treats a key's value as an
// integer, "Dir" included. A key added here joins all of them at once.
const char *const kPictavoKeys[] = {
    "Grid1ColCount", "Grid2ColCount", "Grid1DefaultHeight", "Grid2DefaultHeight", "Dir", "Zoom1", "Zoom2", "Zoom3",
    "Grid", "Left Pos", "Top Pos", "Split Pos1", "Split Pos2", "Page", "DllLoadMode",
};

// Owns the temporary folder and both INI files in it; the folder goes when the object is
// destroyed. The texts stay in memory so that the files can be written from them again.
struct Files {
    QTemporaryDir dir;
    std::string large;
    std::string small;
    std::string largeText;
    std::string smallText;

    // The benches open "LARGE.INI" and "SMALL.INI" by bare name although the files lie under dir,
    // so PICTAVO_WINDIR has to point there before the first of them is opened.
    Files()
    {
        ::setenv("PICTAVO_WINDIR", dir.path().toStdString().c_str(), 1);
        const std::string host = bench::HostSections();
        std::string ours = "[Pictavo]\nInfo=Pictavo\n";
        for (const char *key : kPictavoKeys)
            ours += std::string(key) + "=1\n";
        for (int d = 1; d <= 5; ++d)
            ours += "\n[DockBar" + std::to_string(d) + "]\nMode=1\n";
        ours += "\n[FavouriteList]\n";
        // Entry 9, for example, becomes "9=C:\glyphs\set2\glyph9.bmp", as 9 % 7 is 2. Keys run
        // from 0 without a gap, which the load bench relies on.
        for (int i = 0; i < 200; ++i)
            ours += std::to_string(i) + "=C:\\glyphs\\set" + std::to_string(i % 7) + "\\glyph" + std::to_string(i) + ".bmp\n";
        // The editor's sections last, where a search finds them latest.
        largeText = host + ours;
        // Both files end in the same editor sections, so they differ only in how much of the
        // host's text comes before.
        smallText = "[Editor]\nFont=Courier\n\n" + ours;
        large = dir.path().toStdString() + "/LARGE.INI";
        small = dir.path().toStdString() + "/SMALL.INI";
        Reset();
    }
    void Reset() const
    {
        rtl::ReplaceHostFile(large, largeText);
        rtl::ReplaceHostFile(small, smallText);
    }
};

const Files &TheFiles()
{
    // Built at the first call and kept until exit. The benches share the files on disk, so what
    // one save leaves there is what the next bench finds.
    static const Files files;
    return files;
}

void Baseline(benchmark::State &state, const std::string &path)
{
    for (auto _ : state) {
        std::string bytes;
        rtl::ReadHostFile(path, bytes);
        const rtl::IniDocument document(bytes);
        rtl::ReplaceHostFile(path, document.Bytes());
    }
}

void BM_Baseline_ReadParseWriteLarge(benchmark::State &state)
{
    Baseline(state, TheFiles().large);
}

void BM_LoadSettingsLarge(benchmark::State &state)
{
    // Called for its effect alone: it creates the files and sets the folder before timing starts,
    // also when a filter runs this bench by itself.
    TheFiles();
    for (auto _ : state) {
        const rtl::TMemIniFile ini("LARGE.INI");
        int sum = 0;
        for (const char *key : kPictavoKeys)
            sum += ini.ReadInteger("Pictavo", key, 0);
        for (int d = 1; d <= 5; ++d)
            sum += ini.ReadInteger("DockBar" + std::to_string(d), "Mode", 1);
        rtl::TStringList keys;
        ini.ReadSection("FavouriteList", keys);
        std::vector<std::string> favourites;
        // Only the number of keys found is used; the values are looked up by index, from "0" to
        // Count - 1.
        for (int i = 0; i < keys.Count(); ++i)
            favourites.push_back(ini.ReadString("FavouriteList", std::to_string(i), ""));
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(favourites);
    }
}

// The folders differ from the fixture's: entry 8 was in set1 (8 % 7) and is now in new3 (8 % 5),
// so a first save really changes the list.
std::vector<std::string> Favourites()
{
    std::vector<std::string> list;
    for (int i = 0; i < 200; ++i)
        list.push_back("C:\\glyphs\\new" + std::to_string(i % 5) + "\\glyph" + std::to_string(i) + ".bmp");
    return list;
}

void SaveSettings(const std::string &fileName)
{
    static const std::vector<std::string> favourites = Favourites();
    rtl::TMemIniFile ini(fileName);
    ini.WriteString("Pictavo", "Info", "Pictavo");
    for (const char *key : kPictavoKeys)
        ini.WriteInteger("Pictavo", key, 2);
    for (int d = 1; d <= 5; ++d)
        ini.WriteInteger("DockBar" + std::to_string(d), "Mode", 3);
    ini.ReplaceSectionList("FavouriteList", favourites);
    // The changes gathered in ini go to the file here in one write, so this has to follow the last
    // of them.
    ini.UpdateFile();
}

void BM_SaveSettingsLarge(benchmark::State &state)
{
    TheFiles();
    for (auto _ : state)
        SaveSettings("LARGE.INI");
}

// The write-through object: one locked read-modify-write per key.
void BM_WriteThroughSaveLarge(benchmark::State &state)
{
    TheFiles();
    static const std::vector<std::string> favourites = Favourites();
    for (auto _ : state) {
        rtl::TIniFile ini("LARGE.INI");
        ini.WriteString("Pictavo", "Info", "Pictavo");
        for (const char *key : kPictavoKeys)
            ini.WriteInteger("Pictavo", key, 2);
        for (int d = 1; d <= 5; ++d)
            ini.WriteInteger("DockBar" + std::to_string(d), "Mode", 3);
        // Clears old entries that a shorter new list would not overwrite.
        ini.EraseSection("FavouriteList");
        for (std::size_t i = 0; i < favourites.size(); ++i)
            ini.WriteString("FavouriteList", std::to_string(i), favourites[i]);
    }
}

void BM_Baseline_ReplaceSmall(benchmark::State &state)
{
    const Files &files = TheFiles();
    for (auto _ : state)
        rtl::ReplaceHostFile(files.small, files.smallText);
}

void BM_SaveSettingsSmall(benchmark::State &state)
{
    TheFiles();
    for (auto _ : state)
        SaveSettings("SMALL.INI");
}

} // namespace

BENCHMARK(BM_Baseline_ReadParseWriteLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSettingsLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSettingsLarge)->Unit(benchmark::kMillisecond);
// One iteration already makes 222 changes to the 4 MB file: 1 for Info, 15 keys, 5 dock bars, 1
// erase and 200 favourites.
BENCHMARK(BM_WriteThroughSaveLarge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Baseline_ReplaceSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSettingsSmall)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
