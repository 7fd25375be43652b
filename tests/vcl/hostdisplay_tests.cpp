// The platform for a QApplication made in the host's process: the choice,
// the display and plugin problems, the host's own connections.
#include "vcl/hostdisplay.h"

#include "tests/support/sandbox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <thread>

namespace {

using vcl::HostWindowing;

// A listening Unix socket and one connection to it, accepted, as a display
// server and a client that holds a connection to it.
class Connection {
public:
    // An abstract name when `path` starts with '@'.
    explicit Connection(const std::string &path)
    {
        // Zero filling leaves a terminator after the copied bytes. The path must be non-empty and
        // leave room for that terminator in sun_path.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        if (path[0] == '@')
            address.sun_path[0] = '\0';
        // An abstract name is delimited by the address length, so its 22 characters in
        // "@/tmp/.X11-unix/X40000" are counted alone; a file path also counts its terminator.
        // Counting a NUL for the abstract form would make it part of the name.
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (path[0] == '@' ? 0 : 1));
        server_ = socket(AF_UNIX, SOCK_STREAM, 0);
        client_ = socket(AF_UNIX, SOCK_STREAM, 0);
        const auto *raw = reinterpret_cast<const sockaddr *>(&address);
        // One thread can play both sides because connect() completes once the listening socket has
        // queued it, before accept() is called. The chain stops at the first failure, which Open()
        // then reports.
        bound_ = bind(server_, raw, length) == 0 && listen(server_, 1) == 0 && connect(client_, raw, length) == 0;
        accepted_ = bound_ ? accept(server_, nullptr, nullptr) : -1;
    }
    // Descriptors that are -1 are skipped. The socket file of a path is not removed here; the
    // temporary directory, declared before the connection, removes it afterwards.
    ~Connection()
    {
        for (int fd : {accepted_, client_, server_})
            if (fd >= 0)
                close(fd);
    }
    bool Open() const { return bound_ && accepted_ >= 0; }
    // Ends only the client's side; the listening and accepted sockets stay open. Resetting client_
    // keeps the destructor from closing a number that may since belong to another descriptor.
    void CloseClient()
    {
        close(client_);
        client_ = -1;
    }

private:
    int server_ = -1, client_ = -1, accepted_ = -1;
    bool bound_ = false;
};

// The number runs from 40000 to 59999, so process 123456 gets X43456. Different processes seldom
// share one, and an abstract name leaves no file behind.
std::string UnusedX11Socket()
{
    return "@/tmp/.X11-unix/X" + std::to_string(40000 + getpid() % 20000);
}

TEST(ChoosePlatform, FollowsTheRequestElseTheHostElseTheSession)
{
    struct Case {
        const char *requested;
        const char *session;
        HostWindowing host;
        // The platforms that report no problem; every other name is answered as broken.
        std::set<std::string> working;
        const char *chosen; // empty: refused
    };
    // A request is binding: "xcb" is refused although wayland works. A list takes its first
    // working entry, and ";" names nothing, so the session decides. Without a request the host's
    // system goes before the session's, and a broken preference falls back to the other of xcb and
    // wayland, but not to offscreen.
    const Case cases[] = {
        {"offscreen", "", HostWindowing::None, {"offscreen"}, "offscreen"},
        {"xcb", "", HostWindowing::X11, {"wayland"}, ""},
        {"wayland;xcb", "", HostWindowing::None, {"xcb"}, "xcb"},
        {"xcb:nomitshm", "", HostWindowing::None, {"xcb:nomitshm"}, "xcb:nomitshm"},
        {";", "wayland", HostWindowing::None, {"xcb", "wayland"}, "wayland"},
        // An X11 host gets X11, on a Wayland session too.
        {"", "wayland", HostWindowing::X11, {"xcb", "wayland"}, "xcb"},
        {"", "wayland", HostWindowing::None, {"xcb", "wayland"}, "wayland"},
        {"", "x11", HostWindowing::Wayland, {"xcb", "wayland"}, "wayland"},
        {"", "", HostWindowing::None, {"xcb", "wayland"}, "xcb"},
        {"", "", HostWindowing::X11, {"wayland"}, "wayland"},
        {"", "wayland", HostWindowing::None, {"xcb"}, "xcb"},
        {"", "", HostWindowing::None, {"offscreen"}, ""},
    };
    for (const Case &c : cases) {
        vcl::DisplayFacts facts;
        facts.requested = c.requested;
        facts.sessionType = c.session;
        facts.hostSpeaks = c.host;
        // An empty string means the platform can be used. The lambda holds the case by reference,
        // so it must not outlive this iteration.
        facts.problem = [&](const std::string &platform) {
            return c.working.count(platform) ? std::string() : platform + " is broken";
        };
        const vcl::PlatformChoice choice = vcl::ChoosePlatform(facts);
        const std::string where = std::string("requested '") + c.requested + "', session '" + c.session + "'";
        EXPECT_EQ(choice.platform, c.chosen) << where;
        // Exactly one of the two is filled: a chosen platform comes with no refusal, a refusal
        // with an empty platform.
        EXPECT_EQ(choice.refusal.empty(), *c.chosen != '\0') << where;
    }
}

TEST(ChoosePlatform, ARefusalNamesTheRequestAndEveryProblem)
{
    vcl::DisplayFacts facts;
    facts.problem = [](const std::string &platform) { return platform + " is broken"; };
    facts.requested = "wayland;xcb";
    // The problems are listed in the order the platforms were tried, here that of the request.
    EXPECT_EQ(vcl::ChoosePlatform(facts).refusal,
              "no display can be reached (QT_QPA_PLATFORM=wayland;xcb: wayland is broken; xcb is broken)");
    // Without a request the variable drops out of the message and xcb is tried before wayland.
    facts.requested.clear();
    EXPECT_EQ(vcl::ChoosePlatform(facts).refusal, "no display can be reached (xcb is broken; wayland is broken)");
}

TEST(PlatformProblem, NamesTheDisplayOrPluginThatIsMissing)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const std::string runtimeDir = runtime.path().toStdString();
    struct Case {
        const char *platform;
        const char *display;
        const char *waylandDisplay;
        bool runtimeDirSet;
        std::string problem;
    };
    // The name is matched whatever its case and without its options, so "XCB:nomitshm" is checked
    // like "xcb", and "wayland-egl" like "wayland". An absolute WAYLAND_DISPLAY needs no runtime
    // directory; a relative one is looked up inside it.
    const Case cases[] = {
        {"offscreen", nullptr, nullptr, false, ""},
        {"no-such-platform", nullptr, nullptr, false, "no Qt platform plugin \"no-such-platform\" is installed"},
        {"xcb", nullptr, nullptr, false, "no X server, DISPLAY is not set"},
        {"xcb", ":37251", nullptr, false, "no X server answers at DISPLAY=:37251"},
        {"XCB:nomitshm", nullptr, nullptr, false, "no X server, DISPLAY is not set"},
        {"wayland", nullptr, nullptr, false, "no Wayland compositor, XDG_RUNTIME_DIR is not set"},
        {"wayland", nullptr, "wayland-nothing", true, "no Wayland compositor at " + runtimeDir + "/wayland-nothing"},
        {"wayland-egl", nullptr, "/no/such/socket", false, "no Wayland compositor at /no/such/socket"},
    };
    for (const Case &c : cases) {
        support::EnvironmentGuard display("DISPLAY", c.display);
        support::EnvironmentGuard wayland("WAYLAND_DISPLAY", c.waylandDisplay);
        // Wayland clients take an inherited connection from this variable before they look at the
        // display name, so a value from outside would bypass the case.
        support::EnvironmentGuard socketFd("WAYLAND_SOCKET", nullptr);
        support::EnvironmentGuard runtimeDirVar("XDG_RUNTIME_DIR", c.runtimeDirSet ? runtimeDir.c_str() : nullptr);
        EXPECT_EQ(vcl::PlatformProblem(c.platform), c.problem) << c.platform;
    }
}

TEST(PlatformProblem, AWaylandSocketThatAnswersIsReachable)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    support::EnvironmentGuard runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8().constData());
    support::EnvironmentGuard wayland("WAYLAND_DISPLAY", "wayland-here");
    support::EnvironmentGuard socketFd("WAYLAND_SOCKET", nullptr);
    // Its own connection is already accepted, which leaves the queue free for the probe's; that
    // one succeeds without another accept().
    const Connection compositor(runtime.path().toStdString() + "/wayland-here");
    ASSERT_TRUE(compositor.Open());
    EXPECT_EQ(vcl::PlatformProblem("wayland"), "");
}

TEST(FindHostWindowing, SeesTheProcesssOwnConnectionToAServer)
{
    // Holds only if the test's own QApplication has no X or Wayland connection, as on the
    // offscreen platform.
    EXPECT_EQ(vcl::FindHostWindowing(), HostWindowing::None);
    {
        // The inner scope closes this connection before the Wayland part, so X11 cannot be what is
        // found there.
        Connection x11(UnusedX11Socket());
        ASSERT_TRUE(x11.Open());
        EXPECT_EQ(vcl::FindHostWindowing(), HostWindowing::X11);
    }
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    support::EnvironmentGuard runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8().constData());
    support::EnvironmentGuard wayland("WAYLAND_DISPLAY", "wayland-host");
    Connection compositor(runtime.path().toStdString() + "/wayland-host");
    ASSERT_TRUE(compositor.Open());
    EXPECT_EQ(vcl::FindHostWindowing(), HostWindowing::Wayland);
    // Only a connection of this process's own counts, not a server it holds.
    compositor.CloseClient();
    EXPECT_EQ(vcl::FindHostWindowing(), HostWindowing::None);
}

TEST(FindHostWindowing, SeesAnXServerOverTcp)
{
    // A display's port, 6000 + n, held by this process's own connection.
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool bound = false;
    // Tries display 99 first and goes down to 0. A failed bind() leaves the socket unbound, so the
    // same one serves for the next port.
    for (int port = 6099; port >= 6000 && !bound; --port) {
        address.sin_port = htons(uint16_t(port));
        bound = bind(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ASSERT_TRUE(bound && listen(server, 1) == 0) << "no free display port";
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    // Kept open past the client's close: its local port is the display's, but its peer is the
    // client's ephemeral port, so only the remote port can tell a client from a server.
    const int accepted = accept(server, nullptr, nullptr);
    EXPECT_EQ(vcl::FindHostWindowing(), HostWindowing::X11);
    close(client);
    EXPECT_EQ(vcl::FindHostWindowing(), HostWindowing::None) << "the server's side is no connection to a display";
    close(accepted);
    close(server);
}

TEST(OnMainThread, OnlyTheProcesssFirstThread)
{
    EXPECT_TRUE(vcl::OnMainThread());
    // Starts as true so that the check passes only if the worker really stored false; join() makes
    // that store visible before it is read.
    bool onWorker = true;
    std::thread([&] { onWorker = vcl::OnMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

} // namespace
