/*
 * Finds a Qt platform that can start in this process, or the reasons why none can.
 * ReadDisplayFacts gathers the environment, the display server found among the process's open
 * sockets and a checking function; ChoosePlatform orders the candidates from these and takes the
 * first one whose check finds nothing wrong. That check, PlatformProblem, tries the display server
 * before the plugin. In the problem strings passed between these functions, empty means success
 * and text is the reason for failure.
 */
#include "vcl/hostdisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vcl {

namespace {

std::string Environment(const char *name)
{
    // getenv gives null for an unset variable, so callers see unset and empty as the same thing.
    const char *value = std::getenv(name);
    return value ? value : "";
}

// Without a string stream: the first one a process makes costs more than
// the display's whole check.
std::vector<std::string> Split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    // Empty pieces are dropped: "a::b" gives "a" and "b", and an empty text gives no parts. After
    // the last piece, start becomes size + 1, which ends the loop.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// "xcb:option=value" names the plugin "xcb"; Qt matches the name in any case.
std::string PluginKey(const std::string &platform)
{
    // Without a colon, find returns npos and substr keeps the whole name.
    std::string key = platform.substr(0, platform.find(':'));
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return key;
}

bool IsWaylandKey(const std::string &key)
{
    // A prefix match, so that variants such as "wayland-egl" get the Wayland check too.
    return key.rfind("wayland", 0) == 0;
}

// Where a Wayland client connects, or empty with the reason in `problem`.
std::string WaylandSocketPath(std::string &problem)
{
    std::string name = Environment("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    // An absolute WAYLAND_DISPLAY is already the socket's path and needs no runtime directory.
    if (name[0] == '/')
        return name;
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (runtime.empty()) {
        problem = "no Wayland compositor, XDG_RUNTIME_DIR is not set";
        return std::string();
    }
    return runtime + "/" + name;
}

std::string X11Problem()
{
    const std::string display = Environment("DISPLAY");
    if (display.empty())
        return "no X server, DISPLAY is not set";
    // Connects and lets go again at once; Qt makes its own connection.
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // object released in both cases.
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    return failed ? "no X server answers at DISPLAY=" + display : std::string();
}

std::string WaylandProblem()
{
    if (!Environment("WAYLAND_SOCKET").empty())
        return std::string(); // a connection handed down by the compositor
    std::string problem;
    const std::string path = WaylandSocketPath(problem);
    if (path.empty())
        return problem;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal size is refused as well, because the copy below includes the terminating zero: a
    // 108-byte sun_path holds at most 107 characters.
    if (path.size() >= sizeof address.sun_path)
        return "no Wayland compositor, the socket path " + path + " is too long";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return "no Wayland compositor, no socket can be made";
    const bool connected = connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return connected ? std::string() : "no Wayland compositor at " + path;
}

QStringList PlatformPluginFolders()
{
    // The order is the search order. Entries of the first variable are platform folders
    // themselves, while those of QT_PLUGIN_PATH and Qt's own path are plugin roots with a
    // "platforms" folder below.
    QStringList folders;
    for (const std::string &folder : Split(Environment("QT_QPA_PLATFORM_PLUGIN_PATH"), ':'))
        folders << QString::fromStdString(folder);
    for (const std::string &folder : Split(Environment("QT_PLUGIN_PATH"), ':'))
        folders << QString::fromStdString(folder) + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

// OtherKey means the file does not serve the wanted platform; it is no failure and leaves the
// error text untouched.
enum class PluginAnswer { OtherKey, Loads, Fails };

// Loading the plugin is the test: a plugin built for another Qt, or one
// whose libraries are missing, is what makes Qt abort. One that loads stays
// loaded, as Qt loads it next; one that fails leaves its reason in `error`.
PluginAnswer TryPlugin(const QString &path, const QString &wanted, QString &error)
{
    QPluginLoader loader(path);
    // The metadata is read without loading the library, so plugins for other platforms are turned
    // away before any of their code runs.
    const QJsonObject meta = loader.metaData();
    if (!meta.value(QStringLiteral("IID")).toString().contains(QStringLiteral("QPlatformIntegrationFactory")))
        return PluginAnswer::OtherKey;
    const QJsonArray keys = meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
    // One plugin may list several keys; a single match is enough.
    const bool matches = std::any_of(keys.begin(), keys.end(), [&](const QJsonValue &value) {
        return value.toString().compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (!matches)
        return PluginAnswer::OtherKey;
    if (loader.load())
        return PluginAnswer::Loads;
    error = loader.errorString();
    return PluginAnswer::Fails;
}

std::string PluginProblem(const std::string &key)
{
    const QString wanted = QString::fromStdString(key);
    // Qt's own plugins are named after their key: that file is read first,
    // and the folder listed for the others only when it does not serve.
    const QString likely = QStringLiteral("libq") + wanted.toLower() + QStringLiteral(".so");
    QString error;
    for (const QString &folder : PlatformPluginFolders()) {
        const QDir dir(folder);
        const QString likelyPath = dir.filePath(likely);
        if (QFileInfo(likelyPath).isFile() && TryPlugin(likelyPath, wanted, error) == PluginAnswer::Loads)
            return std::string();
        for (const QString &file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            // The likely file has had its turn above and is not tried twice.
            if (file != likely && TryPlugin(dir.filePath(file), wanted, error) == PluginAnswer::Loads)
                return std::string();
        }
    }
    // An empty error here means that no file claimed the key; otherwise it holds the reason of the
    // last plugin that failed. An earlier failure does not matter once another plugin loads.
    if (error.isEmpty())
        return "no Qt platform plugin \"" + key + "\" is installed";
    return "the Qt platform plugin \"" + key + "\" cannot be loaded: " + error.toStdString();
}

// The display server at the other end of one of this process's sockets.
HostWindowing ServerAt(int fd, const std::string &waylandPath)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    // This fails for plain files, pipes and listening or unconnected sockets, which is how the
    // descriptors that are no connections drop out.
    if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0)
        return HostWindowing::None;
    if (peer.ss_family == AF_UNIX) {
        // A client's peer is the server's listening name: abstract (a leading
        // zero byte) or a path.
        const auto &address = reinterpret_cast<const sockaddr_un &>(peer);
        // The returned length counts the family field too. An unnamed peer, as from socketpair,
        // leaves a size of 0, and returning then also keeps size - 1 below from wrapping around.
        const size_t size = length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
        if (size == 0)
            return HostWindowing::None;
        // An abstract name has no terminating zero, so its length alone ends it. On Linux,
        // "/tmp/.X11-unix/X0" as an abstract name comes with length 20: 2 for the family, 1 for
        // the leading zero and 17 characters.
        std::string name = address.sun_path[0] == '\0' ? std::string(address.sun_path + 1, size - 1)
                                                       : std::string(address.sun_path, strnlen(address.sun_path, size));
        if (name.rfind("/tmp/.X11-unix/X", 0) == 0)
            return HostWindowing::X11;
        // For a name without a slash, npos + 1 wraps to 0 and the whole name is the base.
        const std::string base = name.substr(name.rfind('/') + 1);
        if (name == waylandPath || base.rfind("wayland-", 0) == 0)
            return HostWindowing::Wayland;
        return HostWindowing::None;
    }
    // An X server over TCP (ssh's forwarding, a remote DISPLAY) listens on
    // port 6000 + n.
    unsigned port = 0;
    if (peer.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in &>(peer).sin_port);
    else if (peer.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6 &>(peer).sin6_port);
    // Covers displays 0 to 99; DISPLAY=localhost:10, for example, is port 6010. Other address
    // families leave the port at 0 and so give None.
    return port >= 6000 && port < 6100 ? HostWindowing::X11 : HostWindowing::None;
}

} // namespace

PlatformChoice ChoosePlatform(const DisplayFacts &facts)
{
    // A request is taken as it stands: its platforms are tried in the order given, and no fallback
    // is added when all of them fail.
    std::vector<std::string> candidates = Split(facts.requested, ';');
    const bool requested = !candidates.empty();
    if (!requested) {
        // An X11 connection of the host outweighs a Wayland session, as with a host running
        // through XWayland.
        if (facts.hostSpeaks == HostWindowing::X11)
            candidates.push_back("xcb");
        else if (facts.hostSpeaks == HostWindowing::Wayland || facts.sessionType == "wayland")
            candidates.push_back("wayland");
        // Adds only what is not listed yet: a Wayland host ends up with "wayland", "xcb", and a
        // host with no hint with "xcb", "wayland".
        for (const char *fallback : {"xcb", "wayland"})
            if (std::find(candidates.begin(), candidates.end(), fallback) == candidates.end())
                candidates.push_back(fallback);
    }

    std::string problems;
    for (const std::string &candidate : candidates) {
        const std::string problem = facts.problem(candidate);
        if (problem.empty())
            return PlatformChoice{candidate, std::string()};
        // Reasons collect in the order tried, so a refusal names what was wrong with each
        // candidate.
        problems += (problems.empty() ? "" : "; ") + problem;
    }
    const std::string request = requested ? "QT_QPA_PLATFORM=" + facts.requested + ": " : std::string();
    return PlatformChoice{std::string(), "no display can be reached (" + request + problems + ")"};
}

DisplayFacts ReadDisplayFacts()
{
    DisplayFacts facts;
    facts.requested = Environment("QT_QPA_PLATFORM");
    facts.sessionType = Environment("XDG_SESSION_TYPE");
    facts.hostSpeaks = FindHostWindowing();
    // Stored, not called: servers are contacted and plugins loaded only for the candidates
    // ChoosePlatform reaches.
    facts.problem = PlatformProblem;
    return facts;
}

HostWindowing FindHostWindowing()
{
    std::string unused;
    const std::string waylandPath = WaylandSocketPath(unused);
    std::vector<int> fds;
    if (DIR *listing = opendir("/proc/self/fd")) {
        // The numbers are collected first and examined after closedir. The listing's own
        // descriptor is among them, but is closed by the time it is looked at.
        while (const dirent *entry = readdir(listing))
            if (entry->d_name[0] != '.')
                fds.push_back(std::atoi(entry->d_name));
        closedir(listing);
    } else {
        // No /proc: a toolkit opens its display early, among the first files.
        for (int fd = 0; fd < 1024; ++fd)
            fds.push_back(fd);
    }
    bool wayland = false;
    // X11 ends the search at once while Wayland is only remembered, so a process connected to both
    // counts as X11 whatever the order of its descriptors.
    for (const int fd : fds) {
        const HostWindowing server = ServerAt(fd, waylandPath);
        if (server == HostWindowing::X11)
            return server;
        wayland = wayland || server == HostWindowing::Wayland;
    }
    return wayland ? HostWindowing::Wayland : HostWindowing::None;
}

std::string PlatformProblem(const std::string &platform)
{
    const std::string key = PluginKey(platform);
    std::string problem;
    if (key == "xcb")
        problem = X11Problem();
    else if (IsWaylandKey(key))
        problem = WaylandProblem();
    // Comes second because a plugin that loads stays in the process; none is loaded for a display
    // that cannot be reached. Platforms without a display check, such as "offscreen", are judged
    // by their plugin alone.
    if (problem.empty())
        problem = PluginProblem(key);
    return problem;
}

bool OnMainThread()
{
    // On Linux the main thread's id equals the process id, so this needs no QApplication to
    // compare against.
    return syscall(SYS_gettid) == getpid();
}

} // namespace vcl
