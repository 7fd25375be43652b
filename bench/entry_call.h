#pragma once
// What the benches that go through the real entry share: a Windows
// directory and drive C: of their own, libpictavo.so loaded as the host
// loads it, one call of D_GETPICTAVO ended once its window was painted, and
// medians of per-iteration figures. The bench's CMake target defines
// PICTAVO_LIBRARY, the library's path.
#include "first_paint.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/inifile.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace bench {

// windows/ (PICTAVO_WINDIR, with PICTAVO.INI mapping C:) and c/ with an
// empty folder. Children spawned by the bench inherit it through the
// environment.
class EntrySandbox {
public:
    EntrySandbox()
    {
        QDir root(root_.path());
        root.mkpath("windows");
        root.mkpath("c/empty");
        qputenv("PICTAVO_WINDIR", Windows().toUtf8());
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            root.mkpath("runtime");
            QFile::setPermissions(root_.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", (root_.path() + "/runtime").toUtf8());
        }
        QFile drives(Windows() + "/PICTAVO.INI");
        if (drives.open(QIODevice::WriteOnly))
            drives.write("[Drives]\nC=" + (root_.path() + "/c").toUtf8() + "\n");
    }

    QString Windows() const { return root_.path() + "/windows"; }
    std::string IniPath() const { return (Windows() + "/DELPHI.INI").toStdString(); }
    // The host folder of C:\name, made when missing.
    std::string Folder(const char *name) const
    {
        QDir(root_.path()).mkpath(QStringLiteral("c/") + name);
        return (root_.path() + "/c/" + name).toStdString();
    }

private:
    QTemporaryDir root_;
};

// `count` glyphs glyph00000.bmp ... in the sandbox's folder C:\name, made
// when missing; the host folder.
inline std::string GlyphFolder(const EntrySandbox &sandbox, const char *name, int count)
{
    const std::string host = sandbox.Folder(name);
    for (int i = 0; i < count; ++i) {
        const QString path = QString::fromStdString(host) + QString::asprintf("/glyph%05d.bmp", i);
        if (QFile::exists(path))
            continue;
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(0xc0c0c0));
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x)
                image.setPixel(x, y, 0xff000000u | uint32_t(i * 2654435761u >> 8));
        image.save(path, "BMP");
    }
    return host;
}

// What the settings' one transaction costs at best: the file's bytes to a
// new file beside it, flushed, renamed over it, the folder flushed.
inline double AtomicIniWrite(const std::string &path, const std::string &bytes)
{
    const Clock::time_point start = Clock::now();
    const std::string temp = path + ".bench";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return 0;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Seconds(start, Clock::now());
}

inline std::string FileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

using EntryFunction = uint16_t (*)(uint16_t);

inline EntryFunction Entry()
{
    static const EntryFunction entry = [] {
        void *library = dlopen(PICTAVO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        return library ? reinterpret_cast<EntryFunction>(dlsym(library, "D_GETPICTAVO")) : nullptr;
    }();
    return entry;
}

inline void SetGlyphDir(const char *dir)
{
    rtl::TIniFile("DELPHI.INI").WriteString("Pictavo", "Dir", dir);
}

// What the editor reported through the standard error box; the bench's main
// installs the handler that fills it.
inline std::vector<std::string> &EditorErrors()
{
    static std::vector<std::string> errors;
    return errors;
}

// One call of the entry with argument bitmap (0 unless given), ended once
// the widget that match accepts has been painted: by the close box, or by
// clicking btnCancel1 with the clock of times.close running until the entry
// returns. `painted` runs first, inside the call. False when the window was not painted within
// a long while, or had no Cancel.
struct CallTimes {
    double toPaint = 0;
    double close = 0;
    Clock::time_point closing, returned; // the click (or close) and the entry's return
};

inline bool Call(FirstPaint &watcher, const FirstPaint::Match &match, bool cancelButton, CallTimes &times,
                 const std::function<void()> &painted = {}, uint16_t bitmap = 0)
{
    Clock::time_point start, shown, closing;
    bool ok = false;
    watcher.Arm(match, [&](Clock::time_point at) {
        shown = at;
        ok = true;
        if (painted)
            painted();
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto *cancel = modal->findChild<QAbstractButton *>(QStringLiteral("btnCancel1"));
        ok = cancel || !cancelButton;
        closing = Clock::now();
        if (cancelButton && cancel)
            cancel->click();
        else
            modal->close();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    guard.start(60000);
    start = Clock::now();
    Entry()(bitmap);
    const Clock::time_point returned = Clock::now();
    guard.stop();
    if (!ok)
        return false;
    times.toPaint = Seconds(start, shown);
    times.close = Seconds(closing, returned);
    times.closing = closing;
    times.returned = returned;
    return true;
}

inline bool Settle(benchmark::State &state)
{
    if (!Entry()) {
        state.SkipWithError("libpictavo.so cannot be loaded");
        return false;
    }
    EditorErrors().clear();
    return true;
}

inline void ReportErrors(benchmark::State &state)
{
    if (!EditorErrors().empty())
        state.SkipWithError(("the editor reported: " + EditorErrors().front()).c_str());
}

// Per-iteration figures; the median keeps a busy machine's stray runs out.
class Samples {
public:
    Samples &operator+=(double value)
    {
        values_.push_back(value);
        return *this;
    }
    double Median() const
    {
        if (values_.empty())
            return 0;
        std::vector<double> sorted = values_;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
    double Ms() const { return 1e3 * Median(); }

private:
    std::vector<double> values_;
};

inline void Ratio(benchmark::State &state, const Samples &ours, const Samples &bare)
{
    state.counters["ours_ms"] = ours.Ms();
    state.counters["bare_ms"] = bare.Ms();
    state.counters["ratio"] = ours.Median() / bare.Median();
}

// The benches' main: offscreen unless told otherwise, the sandbox and the
// paint watcher set up for the run, the editor's errors collected.
inline int RunEntryBenchmarks(int argc, char **argv, EntrySandbox *&sandbox, FirstPaint *&watcher)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    EntrySandbox box;
    sandbox = &box;
    QApplication app(argc, argv);
    FirstPaint paints;
    watcher = &paints;
    app.installEventFilter(&paints);
    rtl::Application::SetExceptionHandler([](const std::string &message) { EditorErrors().push_back(message); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
