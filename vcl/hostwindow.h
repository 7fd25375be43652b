#pragma once
// The host's windows, for an editor that runs as a guest in someone else's
// process. The editor is modal among its own windows only: it does not
// disable the host's windows (they are another toolkit's, often), so the
// window manager must be told to keep it above them instead, above all of
// them however the user clicks between them.
//
// On X11 the editor becomes transient for the host's window group (ICCCM:
// WM_TRANSIENT_FOR the root window, WM_HINTS' window group the host's group
// leader) and keeps Qt's _NET_WM_STATE_MODAL. The leader is that of the
// window the window manager reports active (_NET_ACTIVE_WINDOW) when it is
// this process's own (_NET_WM_PID), else that of the first of this process's
// windows it manages (_NET_CLIENT_LIST). A host whose windows name no group
// gets the editor transient for its active window only. On Wayland, with a
// Qt host in the same process, the editor is transient for the host's active
// window; the compositor places it. Offscreen, and where no window of the
// host can be found, these calls do nothing.
#include <QRect>
#include <QWidget>
#include <optional>

namespace vcl {

struct HostWindow {
    WId id = 0;
    QRect geometry; // the window's area on the screen, without its frame
    WId groupLeader = 0; // its window group's leader, 0 when it names none
};

// The X11 host window the editor belongs to, as described above, else none.
std::optional<HostWindow> FindHostWindow();

// The window manager keeps `window` above every window of the host's group,
// or above the host's window when it has no group. Call it before the
// window is first shown; it creates the window's native window.
void MakeTransientFor(QWidget *window, const HostWindow &host);

// Moves `window` so that it stands centred over the host's window, kept
// within the screen's available area.
void CentreOver(QWidget *window, const HostWindow &host);

// Both for the host, if there is one: always transient for it, and centred
// over its window when `centre` (a window with no stored place) and the
// windowing system lets windows be placed.
void ShowAsGuestOfHost(QWidget *window, bool centre);

// Whether the compositor places top-level windows and a window's own place
// is neither set nor known (Wayland).
bool CompositorPlacesWindows();

} // namespace vcl
