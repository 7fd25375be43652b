// One opening in a fresh process, for the start-up bench: "bare" makes a
// QApplication and shows an empty QWidget, "text" the same with one label
// on it; "entry LIBRARY" loads the library
// as the host does and calls D_GETPICTAVO(0), which makes the application
// itself. Either way the clock runs from just before that work to the end of
// the window's first paint; the window is then closed as a user would close
// it. Prints "first_paint_ns load_ns" on success.
#include "first_paint.h"

#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Made before any application exists; armed before the clock starts.
bench::FirstPaint *watcher = nullptr;
bench::Clock::time_point painted;

// Runs inside the QApplication constructor, so the entry's own application
// is watched from its first event on.
void WatchApplication()
{
    qApp->installEventFilter(watcher);
}

long long Nanoseconds(bench::Clock::time_point from, bench::Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
}

// With a caption, the window needs the font database too.
int Bare(int argc, char **argv, bool withText)
{
    const bench::Clock::time_point start = bench::Clock::now();
    QApplication app(argc, argv);
    QWidget window;
    if (withText)
        new QLabel(QStringLiteral("Pictavo 16 Bit Version"), &window);
    watcher->Arm([&window](QWidget *widget) { return widget == &window; },
                 [](bench::Clock::time_point at) {
                     painted = at;
                     QCoreApplication::quit();
                 });
    window.show();
    app.exec();
    std::printf("%lld 0\n", Nanoseconds(start, painted));
    return 0;
}

int Entry(const char *library)
{
    const bench::Clock::time_point load = bench::Clock::now();
    void *handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using EntryFunction = uint16_t (*)(uint16_t);
    const auto entry = reinterpret_cast<EntryFunction>(dlsym(handle, "D_GETPICTAVO"));
    if (!entry) {
        std::fprintf(stderr, "no D_GETPICTAVO in %s\n", library);
        return 2;
    }
    watcher->Arm(bench::InModalWindow, [](bench::Clock::time_point at) {
        painted = at;
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    const bench::Clock::time_point start = bench::Clock::now();
    entry(0);
    if (watcher->Armed()) {
        std::fprintf(stderr, "the editor window was never painted\n");
        return 1;
    }
    std::printf("%lld %lld\n", Nanoseconds(start, painted), Nanoseconds(load, start));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // A window that never paints ends the run instead of hanging the bench.
    alarm(60);
    watcher = new bench::FirstPaint;
    qAddPreRoutine(WatchApplication);
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0)
        return Bare(argc, argv, false);
    if (argc == 2 && std::strcmp(argv[1], "text") == 0)
        return Bare(argc, argv, true);
    if (argc == 3 && std::strcmp(argv[1], "entry") == 0)
        return Entry(argv[2]);
    std::fprintf(stderr, "usage: %s bare | text | entry LIBRARY\n", argv[0]);
    return 2;
}
