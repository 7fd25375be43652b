// Opening and closing the editor through its real entry, each beside the
// bare cost of the same thing:
// - first call in a fresh process, entry call to the end of the first paint,
//   against a fresh process that makes a QApplication and shows an empty
//   QWidget (all run by startup_driver, one process per run); "text_ms" is
//   the same window with one label, the least any window with text costs
//   (Qt loads its font database for the first text), and "like_ms" a
//   plain-Qt window of the same kinds and number of widgets as the editor's;
//   "ratio_like" and "ratio_text" count our libraries' loading in ("load_ms",
//   their dlopen), as a host that loads them on first use pays it;
//   "bar_ms" is the one-label window with an empty toolbar beside the label
//   ("bar_over_text": what Qt's first toolbar costs any window, its
//   extension arrow loading every image plugin);
//   "like_over_text" is how far the one-label window is below any window
//   of the editor's widgets; "named_ms" is our first call opening on a
//   folder of sixteen glyphs with everyday names, its grid drawing their
//   pictures and names (the others open on the empty drive C:);
// - a later call in the same process against the same fresh bare window,
//   and against an empty QWidget shown in the warm process;
// - closing (Cancel clicked until the entry returns) against one atomic
//   replace of DELPHI.INI, with "ini_replaces" counting how many replaces a
//   close does (the open over a big glyph folder is entry_list_bench's).
// Each pair runs in turn in every iteration; the counters are medians over
// the iterations, and "ratio" is ours over the bare figure. The editor
// reads and writes a Windows directory and drive C: of the bench's own.
#include "entry_call.h"

#include <QAbstractButton>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using bench::CallTimes;
using bench::Clock;
using bench::Ratio;
using bench::ReportErrors;
using bench::Samples;
using bench::Seconds;
using bench::SetGlyphDir;
using bench::Settle;

bench::EntrySandbox *sandbox = nullptr;
bench::FirstPaint *watcher = nullptr;

bool Call(const bench::FirstPaint::Match &match, bool cancelButton, CallTimes &times)
{
    return bench::Call(*watcher, match, cancelButton, times);
}

// An empty QWidget shown in this process, until its first paint is over.
double BareWindow()
{
    QEventLoop loop;
    Clock::time_point painted;
    const Clock::time_point start = Clock::now();
    auto window = std::make_unique<QWidget>();
    QWidget *shown = window.get();
    watcher->Arm([shown](QWidget *widget) { return widget == shown; },
                 [&](Clock::time_point at) {
                     painted = at;
                     loop.quit();
                 });
    window->show();
    loop.exec();
    return Seconds(start, painted);
}

// --- first call in a fresh process ---------------------------------------

// C:\named: sixteen glyphs under the names a glyph folder holds.
void MakeNamedFolder()
{
    const QString host = QString::fromStdString(sandbox->Folder("named"));
    const char *const names[] = {"arrow_down", "arrow_left", "brush",     "bucket",   "button_cancel", "button_ok",
                                 "clock",      "copy",       "cut",       "disk",     "folder_open",   "help",
                                 "pencil",     "Printer",    "Undo_Left", "zoom_in2"};
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(0xc0c0c0));
    for (const char *name : names)
        image.save(host + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".bmp"), "BMP");
}

struct DriverRun {
    double firstPaint = 0; // seconds, as the driver measured
    double load = 0;       // dlopen of the library, outside firstPaint
    double process = 0;    // spawn to exit, as seen from here
};

bool RunDriver(const std::vector<std::string> &arguments, DriverRun &run)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char *> argv;
    std::string program = STARTUP_DRIVER;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string &argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    ssize_t got;
    while (spawned == 0 && ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)))
        if (got > 0)
            output.append(buffer, size_t(got));
    close(pipeEnds[0]);
    if (spawned != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.process = Seconds(start, Clock::now());
    long long paintNs = 0, loadNs = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(output.c_str(), "%lld %lld", &paintNs, &loadNs) != 2)
        return false;
    run.firstPaint = double(paintNs) * 1e-9;
    run.load = double(loadNs) * 1e-9;
    return true;
}

void BM_FirstCallInFreshProcess(benchmark::State &state)
{
    MakeNamedFolder();
    Samples ours, loaded, named, bare, text, bar, like, load, process, bareProcess;
    for (auto _ : state) {
        DriverRun bareRun, textRun, barRun, likeRun, entryRun, namedRun;
        if (!RunDriver({"bare"}, bareRun) || !RunDriver({"text"}, textRun) || !RunDriver({"bar"}, barRun) ||
            !RunDriver({"like"}, likeRun) ||
            !RunDriver({"entry", PICTAVO_LIBRARY}, entryRun)) {
            state.SkipWithError("the start-up driver failed");
            return;
        }
        SetGlyphDir("C:\\named");
        const bool namedOk = RunDriver({"entry", PICTAVO_LIBRARY}, namedRun);
        SetGlyphDir("C:\\");
        if (!namedOk) {
            state.SkipWithError("the start-up driver failed");
            return;
        }
        named += namedRun.load + namedRun.firstPaint;
        bare += bareRun.firstPaint;
        text += textRun.firstPaint;
        bar += barRun.firstPaint;
        like += likeRun.firstPaint;
        bareProcess += bareRun.process;
        ours += entryRun.firstPaint;
        load += entryRun.load;
        loaded += entryRun.load + entryRun.firstPaint;
        process += entryRun.process;
        state.SetIterationTime(entryRun.firstPaint);
    }
    Ratio(state, ours, bare);
    state.counters["text_ms"] = text.Ms();
    state.counters["like_ms"] = like.Ms();
    state.counters["ours_loaded_ms"] = loaded.Ms();
    state.counters["ratio_like"] = loaded.Median() / like.Median();
    state.counters["ratio_text"] = loaded.Median() / text.Median();
    state.counters["like_over_text"] = like.Median() / text.Median();
    state.counters["bar_ms"] = bar.Ms();
    state.counters["bar_over_text"] = bar.Median() / text.Median();
    state.counters["named_ms"] = named.Ms();
    state.counters["load_ms"] = load.Ms();
    state.counters["process_ms"] = process.Ms();
    state.counters["bare_process_ms"] = bareProcess.Ms();
}
BENCHMARK(BM_FirstCallInFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// --- a later call in the same process -------------------------------------

// Against the same fresh bare window as the first call ("ratio"), and
// against an empty QWidget shown in this warm process ("ratio_warm").
void BM_SecondCall(benchmark::State &state)
{
    if (!Settle(state))
        return;
    SetGlyphDir("C:\\empty");
    CallTimes times;
    if (!Call(bench::InModalWindow, false, times)) { // the process's first call
        state.SkipWithError("the editor window was never painted");
        return;
    }
    Samples ours, bare, warm;
    for (auto _ : state) {
        DriverRun bareRun;
        if (!RunDriver({"bare"}, bareRun)) {
            state.SkipWithError("the start-up driver failed");
            return;
        }
        bare += bareRun.firstPaint;
        warm += BareWindow();
        if (!Call(bench::InModalWindow, false, times)) {
            state.SkipWithError("the editor window was never painted");
            return;
        }
        ours += times.toPaint;
        state.SetIterationTime(times.toPaint);
    }
    Ratio(state, ours, bare);
    state.counters["warm_bare_ms"] = warm.Ms();
    state.counters["ratio_warm"] = ours.Median() / warm.Median();
    ReportErrors(state);
}
BENCHMARK(BM_SecondCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// --- closing ---------------------------------------------------------------

// Counts the files renamed onto DELPHI.INI, the last step of every replace.
// The temporary files' moves are watched too: inotify merges identical
// events in a row, and two moves onto one name look identical.
class ReplaceCounter {
public:
    explicit ReplaceCounter(const QString &folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            inotify_add_watch(fd_, folder.toLocal8Bit().constData(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~ReplaceCounter()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Take()
    {
        int count = 0;
        alignas(inotify_event) char buffer[16384];
        ssize_t got;
        while (fd_ >= 0 && (got = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char *at = buffer; at < buffer + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if ((event->mask & IN_MOVED_TO) && event->len && std::strcmp(event->name, "DELPHI.INI") == 0)
                    ++count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    int fd_;
};

void BM_CloseByCancel(benchmark::State &state)
{
    if (!Settle(state))
        return;
    SetGlyphDir("C:\\empty");
    CallTimes times;
    if (!Call(bench::InModalWindow, true, times)) {
        state.SkipWithError("the editor window was never painted");
        return;
    }
    ReplaceCounter replaces(sandbox->Windows());
    replaces.Take();
    Samples ours, bare;
    int replaced = 0;
    for (auto _ : state) {
        const double write = bench::AtomicIniWrite(sandbox->IniPath(), bench::FileBytes(sandbox->IniPath()));
        if (write <= 0) {
            state.SkipWithError("DELPHI.INI cannot be replaced");
            return;
        }
        bare += write;
        replaces.Take();
        if (!Call(bench::InModalWindow, true, times)) {
            state.SkipWithError("the editor window was never painted");
            return;
        }
        replaced += replaces.Take();
        ours += times.close;
        state.SetIterationTime(times.close);
    }
    Ratio(state, ours, bare);
    state.counters["ini_replaces"] = double(replaced) / double(state.iterations());
    ReportErrors(state);
}
BENCHMARK(BM_CloseByCancel)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunEntryBenchmarks(argc, argv, sandbox, watcher);
}
