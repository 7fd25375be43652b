#include "vcl/hostdisplay.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>

#include <dirent.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace vcl {

namespace {

std::string Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> Split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// "xcb:option=value" names the plugin "xcb".
std::string PluginKey(const std::string &platform)
{
    return platform.substr(0, platform.find(':'));
}

bool IsWaylandKey(const std::string &key)
{
    return key.rfind("wayland", 0) == 0;
}

// Where a Wayland client connects, or empty with the reason in `problem`.
std::string WaylandSocketPath(std::string &problem)
{
    std::string name = Environment("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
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
    QStringList folders;
    for (const std::string &folder : Split(Environment("QT_QPA_PLATFORM_PLUGIN_PATH"), ':'))
        folders << QString::fromStdString(folder);
    for (const std::string &folder : Split(Environment("QT_PLUGIN_PATH"), ':'))
        folders << QString::fromStdString(folder) + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

// Loading the plugin is the test: a plugin built for another Qt, or one
// whose libraries are missing, is what makes Qt abort.
std::string PluginProblem(const std::string &key)
{
    const QString wanted = QString::fromStdString(key);
    QString error;
    for (const QString &folder : PlatformPluginFolders()) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            QPluginLoader loader(dir.filePath(file));
            const QJsonObject meta = loader.metaData();
            if (!meta.value(QStringLiteral("IID")).toString().contains(QStringLiteral("QPlatformIntegrationFactory")))
                continue;
            const QJsonArray keys =
                meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
            const bool matches = std::any_of(keys.begin(), keys.end(), [&](const QJsonValue &value) {
                return value.toString().compare(wanted, Qt::CaseInsensitive) == 0;
            });
            if (!matches)
                continue;
            if (loader.load())
                return std::string(); // stays loaded: Qt loads it next
            error = loader.errorString();
        }
    }
    if (error.isEmpty())
        return "no Qt platform plugin \"" + key + "\" is installed";
    return "the Qt platform plugin \"" + key + "\" cannot be loaded: " + error.toStdString();
}

// The inode numbers of this process's open sockets.
std::set<unsigned long> OwnSockets()
{
    std::set<unsigned long> inodes;
    DIR *fds = opendir("/proc/self/fd");
    if (!fds)
        return inodes;
    while (const dirent *entry = readdir(fds)) {
        char target[64] = {};
        if (readlinkat(dirfd(fds), entry->d_name, target, sizeof target - 1) <= 0)
            continue;
        unsigned long inode = 0;
        if (std::sscanf(target, "socket:[%lu]", &inode) == 1)
            inodes.insert(inode);
    }
    closedir(fds);
    return inodes;
}

struct UnixSocket {
    std::string name; // abstract names without their leading zero byte
    unsigned long peer = 0;
};

// Every Unix socket of the system with its name and peer, from the kernel's
// socket diagnostics (what ss -x shows); empty where they are not offered.
std::map<unsigned long, UnixSocket> UnixSockets()
{
    std::map<unsigned long, UnixSocket> sockets;
    const int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return sockets;
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    ask.request.sdiag_family = AF_UNIX;
    ask.request.udiag_states = ~0u;
    ask.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_PEER;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<const sockaddr *>(&kernel), sizeof kernel) < 0) {
        close(fd);
        return sockets;
    }
    alignas(nlmsghdr) char buffer[16384];
    for (bool done = false; !done;) {
        ssize_t length = recv(fd, buffer, sizeof buffer, 0);
        if (length <= 0)
            break;
        for (auto *header = reinterpret_cast<nlmsghdr *>(buffer); NLMSG_OK(header, length);
             header = NLMSG_NEXT(header, length)) {
            if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR) {
                done = true;
                break;
            }
            const auto *message = static_cast<const unix_diag_msg *>(NLMSG_DATA(header));
            UnixSocket &socket = sockets[message->udiag_ino];
            int attributesLength = int(header->nlmsg_len - NLMSG_LENGTH(sizeof *message));
            for (auto *attribute = reinterpret_cast<rtattr *>(const_cast<unix_diag_msg *>(message) + 1);
                 RTA_OK(attribute, attributesLength); attribute = RTA_NEXT(attribute, attributesLength)) {
                const char *data = static_cast<const char *>(RTA_DATA(attribute));
                const size_t size = RTA_PAYLOAD(attribute);
                if (attribute->rta_type == UNIX_DIAG_NAME && size > 0)
                    socket.name = data[0] == '\0' ? std::string(data + 1, size - 1) : std::string(data, size);
                else if (attribute->rta_type == UNIX_DIAG_PEER && size >= sizeof(uint32_t))
                    socket.peer = *reinterpret_cast<const uint32_t *>(data);
            }
        }
    }
    close(fd);
    return sockets;
}

// An X server reached over TCP (ssh's forwarding, a remote DISPLAY): an
// established connection to port 6000 + n.
bool HasTcpX11Connection(const std::set<unsigned long> &own)
{
    for (const char *table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
        std::ifstream file(table);
        std::string line;
        std::getline(file, line); // the column names
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
            unsigned long inode = 0;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            const size_t colon = remote.rfind(':');
            if (!fields || state != "01" || colon == std::string::npos || !own.count(inode))
                continue;
            const unsigned long port = std::strtoul(remote.c_str() + colon + 1, nullptr, 16);
            if (port >= 6000 && port < 6100)
                return true;
        }
    }
    return false;
}

} // namespace

PlatformChoice ChoosePlatform(const DisplayFacts &facts)
{
    std::vector<std::string> candidates = Split(facts.requested, ';');
    const bool requested = !candidates.empty();
    if (!requested) {
        if (facts.hostSpeaks == HostWindowing::X11)
            candidates.push_back("xcb");
        else if (facts.hostSpeaks == HostWindowing::Wayland || facts.sessionType == "wayland")
            candidates.push_back("wayland");
        for (const char *fallback : {"xcb", "wayland"})
            if (std::find(candidates.begin(), candidates.end(), fallback) == candidates.end())
                candidates.push_back(fallback);
    }

    std::string problems;
    for (const std::string &candidate : candidates) {
        const std::string problem = facts.problem(candidate);
        if (problem.empty())
            return PlatformChoice{candidate, std::string()};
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
    facts.problem = PlatformProblem;
    return facts;
}

HostWindowing FindHostWindowing()
{
    const std::set<unsigned long> own = OwnSockets();
    if (own.empty())
        return HostWindowing::None;
    std::string unused;
    const std::string waylandPath = WaylandSocketPath(unused);
    bool wayland = false;
    const std::map<unsigned long, UnixSocket> sockets = UnixSockets();
    for (const unsigned long inode : own) {
        const auto mine = sockets.find(inode);
        if (mine == sockets.end() || !mine->second.peer)
            continue;
        const auto peer = sockets.find(mine->second.peer);
        if (peer == sockets.end())
            continue;
        const std::string &name = peer->second.name;
        if (name.rfind("/tmp/.X11-unix/X", 0) == 0)
            return HostWindowing::X11;
        const std::string base = name.substr(name.rfind('/') + 1);
        if (!name.empty() && (name == waylandPath || base.rfind("wayland-", 0) == 0))
            wayland = true;
    }
    if (HasTcpX11Connection(own))
        return HostWindowing::X11;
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
    if (problem.empty())
        problem = PluginProblem(key);
    return problem;
}

bool OnMainThread()
{
    return syscall(SYS_gettid) == getpid();
}

} // namespace vcl
