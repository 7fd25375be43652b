// The host's DELPHI.INI through the real entry, in the shown window:
// - opening with a 4 MB file holding 200 favourites (the call to its first
//   paint, less the same call with a small file) and closing with it
//   (Cancel clicked until the entry returns), each against reading,
//   parsing and writing that file once (fsync, rename);
// - closing with a small file, on the rename path and on the in-place path
//   (the file hard-linked, so it is rewritten under its journal), against
//   one atomic write of the same bytes;
// - repainting the favourite grid over a folder of 10 000 glyphs, with the
//   favourites stored in another letter case than the files, against the
//   same favourites in exact case; "floor_ms" adds to that the look-up of
//   the folder that each such favourite needs to be spelt from its listing.
// Each pair runs in turn in every iteration; the counters are medians, and
// "ratio" is ours over the baseline.
#include "entry_call.h"
#include "host_sections.h"

#include "platform/rtl/hostfile.h"
#include "platform/rtl/inidocument.h"

#include <QAbstractScrollArea>
#include <cstdio>
#include <sys/stat.h>

namespace {

using bench::CallTimes;
using bench::Clock;
using bench::Samples;
using bench::Seconds;

bench::EntrySandbox *sandbox = nullptr;
bench::FirstPaint *watcher = nullptr;

constexpr int kFavourites = 200;
constexpr int kGlyphs = 10000;

std::string EditorSections(int page, const char *dir, const std::vector<std::string> &favourites)
{
    std::string ours = std::string("[Pictavo]\nInfo=Pictavo\nDir=") + dir + "\nPage=" + std::to_string(page) + "\n";
    for (int d = 1; d <= 5; ++d)
        ours += "\n[DockBar" + std::to_string(d) + "]\nMode=" + (d == 2 ? "3" : d == 3 ? "2" : "1") + "\n";
    ours += "\n[FavouriteList]\n";
    for (std::size_t i = 0; i < favourites.size(); ++i)
        ours += std::to_string(i) + "=" + favourites[i] + "\n";
    return ours;
}

std::vector<std::string> MissingFavourites()
{
    std::vector<std::string> names;
    for (int i = 0; i < kFavourites; ++i)
        names.push_back("C:\\glyphs\\set" + std::to_string(i % 7) + "\\glyph" + std::to_string(i) + ".bmp");
    return names;
}

// The host's sections first, so the editor's are found last.
std::string LargeText()
{
    return bench::HostSections() + EditorSections(0, "C:\\empty", MissingFavourites());
}

std::string SmallText()
{
    return "[Editor]\nFont=Courier\n\n" + EditorSections(0, "C:\\empty", MissingFavourites());
}

// A file beside DELPHI.INI for the baselines, so that they leave its links alone.
std::string BaselinePath()
{
    return sandbox->Windows().toStdString() + "/BASELINE.INI";
}

std::string LinkPath()
{
    return sandbox->Windows().toStdString() + "/DELPHI.LNK";
}

void UseIni(const std::string &text, bool linked)
{
    ::unlink(LinkPath().c_str());
    rtl::ReplaceHostFile(sandbox->IniPath(), text);
    if (linked && ::link(sandbox->IniPath().c_str(), LinkPath().c_str()) != 0)
        std::perror("link");
}

double ReadParseWrite(const std::string &path)
{
    const Clock::time_point start = Clock::now();
    const rtl::IniDocument document(bench::FileBytes(path));
    const Clock::time_point parsed = Clock::now();
    const double write = bench::AtomicIniWrite(BaselinePath(), document.Bytes());
    return write > 0 ? Seconds(start, parsed) + write : 0;
}

bool CallWith(const std::string &text, CallTimes &times)
{
    UseIni(text, false);
    return bench::Call(*watcher, bench::InModalWindow, true, times);
}

void BM_OpenLargeIni(benchmark::State &state)
{
    if (!bench::Settle(state))
        return;
    const std::string large = LargeText(), small = SmallText();
    CallTimes times;
    CallWith(small, times); // the process's first call loads what every call shares
    Samples ours, bare;
    for (auto _ : state) {
        CallTimes little, big;
        if (!CallWith(small, little) || !CallWith(large, big)) {
            state.SkipWithError("the editor window was never painted");
            return;
        }
        bare += ReadParseWrite(sandbox->IniPath());
        ours += std::max(big.toPaint - little.toPaint, 1e-9);
        state.SetIterationTime(std::max(big.toPaint - little.toPaint, 1e-9));
    }
    bench::Ratio(state, ours, bare);
    bench::ReportErrors(state);
}
BENCHMARK(BM_OpenLargeIni)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// When the editor window is hidden (its FormHide, which saves, starts) and
// when the first of its widgets is hidden after it (FormHide is over).
class HideWatch : public QObject {
public:
    HideWatch() { qApp->installEventFilter(this); }
    ~HideWatch() override { qApp->removeEventFilter(this); }
    Clock::time_point hidden, saved;
    bool Seen() const { return seenWindow_ && seenChild_; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Hide || !object->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(object);
        if (!seenWindow_ && widget->isWindow() && widget->isModal()) {
            seenWindow_ = true;
            hidden = Clock::now();
        } else if (seenWindow_ && !seenChild_ && !widget->isWindow() && widget->window()->isModal()) {
            seenChild_ = true;
            saved = Clock::now();
        }
        return false;
    }

private:
    bool seenWindow_ = false, seenChild_ = false;
};

// Closes with `text` as DELPHI.INI (`linked`: with a second name for the
// file, which makes the save write in place) against `baseline`. Of our
// close, "hide_ms" runs from the click to FormHide, "save_ms" is FormHide
// (the save), "teardown_ms" the rest until the entry returns; "over_ms" is
// ours less the baseline, iteration by iteration.
void Close(benchmark::State &state, const std::string &text, bool linked, const std::function<double()> &baseline)
{
    if (!bench::Settle(state))
        return;
    UseIni(text, linked);
    CallTimes times;
    Samples ours, bare, over, hide, save, teardown;
    for (auto _ : state) {
        HideWatch watch;
        if (!bench::Call(*watcher, bench::InModalWindow, true, times) || !watch.Seen()) {
            state.SkipWithError("the editor window was never painted");
            return;
        }
        const double write = baseline();
        bare += write;
        ours += times.close;
        over += times.close - write;
        hide += Seconds(times.closing, watch.hidden);
        save += Seconds(watch.hidden, watch.saved);
        teardown += Seconds(watch.saved, times.returned);
        state.SetIterationTime(times.close);
    }
    struct stat info {};
    if (linked && (::stat(sandbox->IniPath().c_str(), &info) != 0 || info.st_nlink != 2))
        state.SkipWithError("the save did not keep the file's second link");
    ::unlink(LinkPath().c_str());
    bench::Ratio(state, ours, bare);
    state.counters["over_ms"] = over.Ms();
    state.counters["hide_ms"] = hide.Ms();
    state.counters["save_ms"] = save.Ms();
    state.counters["teardown_ms"] = teardown.Ms();
    bench::ReportErrors(state);
}

void BM_CloseLargeIni(benchmark::State &state)
{
    Close(state, LargeText(), false, [] { return ReadParseWrite(sandbox->IniPath()); });
}
BENCHMARK(BM_CloseLargeIni)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

double OneAtomicWrite()
{
    return bench::AtomicIniWrite(BaselinePath(), bench::FileBytes(sandbox->IniPath()));
}

void BM_CloseSmallIniByRename(benchmark::State &state)
{
    Close(state, SmallText(), false, OneAtomicWrite);
}
BENCHMARK(BM_CloseSmallIniByRename)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_CloseSmallIniInPlace(benchmark::State &state)
{
    Close(state, SmallText(), true, OneAtomicWrite);
}
BENCHMARK(BM_CloseSmallIniInPlace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// --- favourites in another letter case --------------------------------------

constexpr int kRepaints = 5;

std::vector<std::string> GlyphFavourites(bool otherCase)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, otherCase ? "C:\\GLYPHS\\GLYPH%05d.BMP" : "C:\\glyphs\\glyph%05d.bmp",
                      i * (kGlyphs / 40));
        names.push_back(name);
    }
    return names;
}

// The favourite page shown, the median of kRepaints repaints of its grid.
bool FavouriteRepaint(bool otherCase, double &seconds)
{
    UseIni(EditorSections(1, "C:\\empty", GlyphFavourites(otherCase)), false);
    Samples repaints;
    CallTimes times;
    const bool called = bench::Call(*watcher, bench::Named("Grid2"), false, times, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *grid = modal ? modal->findChild<QWidget *>(QStringLiteral("Grid2")) : nullptr;
        if (!grid)
            return;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(grid))
            grid = area->viewport();
        for (int i = 0; i < kRepaints; ++i) {
            const Clock::time_point start = Clock::now();
            grid->repaint();
            repaints += Seconds(start, Clock::now());
        }
    });
    seconds = repaints.Median();
    return called && seconds > 0;
}

// The look-up that the grid makes for each other-case favourite beyond the
// exact one's at a repaint: its folder's, to check that the listing that
// spells the name is still the folder's (the file's own takes the place of
// the exact name's). The least the other case can cost over exact case
// while a rename or a new exact name shows at once.
double OutsideLookups(const std::string &folder)
{
    const size_t favourites = GlyphFavourites(true).size();
    const Clock::time_point start = Clock::now();
    struct stat info {};
    for (size_t i = 0; i < favourites; ++i)
        ::stat(folder.c_str(), &info);
    return Seconds(start, Clock::now());
}

void BM_FavouritesOtherCase(benchmark::State &state)
{
    if (!bench::Settle(state))
        return;
    const std::string folder = bench::GlyphFolder(*sandbox, "glyphs", kGlyphs);
    Samples ours, bare, outside;
    for (auto _ : state) {
        double exact = 0, other = 0;
        if (!FavouriteRepaint(false, exact) || !FavouriteRepaint(true, other)) {
            state.SkipWithError("the favourite grid was never painted");
            return;
        }
        bare += exact;
        ours += other;
        outside += exact + OutsideLookups(folder);
        state.SetIterationTime(other);
    }
    bench::Ratio(state, ours, bare);
    state.counters["floor_ms"] = outside.Ms();
    state.counters["ratio_floor"] = ours.Median() / outside.Median();
    bench::ReportErrors(state);
}
BENCHMARK(BM_FavouritesOtherCase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunEntryBenchmarks(argc, argv, sandbox, watcher);
}
