#pragma once
// The windowing system for a QApplication made inside someone else's
// process. Qt ends the whole process (SIGABRT) when its platform plugin
// cannot start, and the process is the host's; so the display and the
// plugin are checked before Qt is asked to load one, and the choice is
// handed to Qt explicitly.
#include <functional>
#include <string>

namespace vcl {

// What the host process already speaks: an open connection to an X server
// (Xlib, xcb, a gtk2 toolkit; XWayland included) or to a Wayland compositor.
enum class HostWindowing { None, X11, Wayland };

// What the choice is made from, so it can be made without a display.
struct DisplayFacts {
    std::string requested;   // QT_QPA_PLATFORM, possibly a ";" list with ":" options
    std::string sessionType; // XDG_SESSION_TYPE
    HostWindowing hostSpeaks = HostWindowing::None;
    // Why a platform (a name with its options) cannot start here; empty when it can.
    std::function<std::string(const std::string &platform)> problem;
};

struct PlatformChoice {
    std::string platform; // for Qt's -platform argument; empty when none can start
    std::string refusal;  // one line saying why none can
};

// The host's request when it made one (its first platform that can start);
// else the windowing system the host speaks, then the session's own, then
// X11 and Wayland.
PlatformChoice ChoosePlatform(const DisplayFacts &facts);

// The facts of this process: its environment, its connections, and a
// problem that reaches for the display and loads the platform plugin.
DisplayFacts ReadDisplayFacts();

// What this process's open sockets are connected to: an X server (a Unix
// socket under /tmp/.X11-unix, or TCP port 6000 + n) before a Wayland
// compositor. Only connections count, not servers the process runs.
HostWindowing FindHostWindowing();

// Why `platform` cannot start: its display cannot be reached (X11, Wayland)
// or its plugin cannot be loaded. Empty when it can.
std::string PlatformProblem(const std::string &platform);

// Whether the calling thread is the process's main thread.
bool OnMainThread();

} // namespace vcl
