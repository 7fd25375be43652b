#pragma once
// The host's window, for an editor that runs as a guest in someone else's
// process. The editor is modal among its own windows only: it does not
// disable the host's windows (they are another toolkit's, often), so the
// window manager must be told to keep it above them instead. On X11 the
// host's window is the one the window manager reports active
// (_NET_ACTIVE_WINDOW on the root window), if that window belongs to this
// process (_NET_WM_PID); nothing needs to be passed in. Elsewhere, offscreen
// and without a window manager there is no host window and these calls do
// nothing.
#include <QRect>
#include <QWidget>
#include <optional>

namespace vcl {

struct HostWindow {
    WId id = 0;
    QRect geometry; // the window's area on the screen, without its frame
};

// The active window when it is this process's own, else none.
std::optional<HostWindow> FindHostWindow();

// The window manager keeps `window` above the host's window. Call it before
// the window is first shown; it creates the window's native window.
void MakeTransientFor(QWidget *window, const HostWindow &host);

// Moves `window` so that it stands centred over the host's window, kept
// within the screen's available area.
void CentreOver(QWidget *window, const HostWindow &host);

// Both for the active host window, if there is one: always transient for
// it, and centred over it when `centre` (a window with no stored place).
void ShowAsGuestOfHostWindow(QWidget *window, bool centre);

} // namespace vcl
