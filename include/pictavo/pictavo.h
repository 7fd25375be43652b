/* The editor library's one entry.
 * Library: libpictavo.so.1 (pkg-config pictavo, CMake Pictavo::pictavo); its
 * handles are those of libpictavo-gdi.so.1 (pictavo/gdi.h). The library
 * exports D_GETPICTAVO and WEP only. */
#ifndef PICTAVO_PICTAVO_H
#define PICTAVO_PICTAVO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens the glyph editor modally on the given bitmap handle (0 for none) and
 * returns when the user leaves it.
 *
 * Who owns what:
 *   before the call  the host owns the handle it passes; pass a copy of the
 *                    current glyph (gdi_create_bitmap from its pixels), never
 *                    a handle it still needs.
 *   nonzero result   OK: a new handle, never the one passed in, owned by the
 *                    host, which deletes it with gdi_delete_object when done.
 *                    The passed handle is used up (deleted).
 *   0 result         no new glyph; the host keeps its own copy of the old
 *                    glyph. What became of the passed handle depends on why:
 *                    - cancelled (Cancel, Esc, the close box, OK with nothing
 *                      to return): the handle is used up, already deleted;
 *                    - refused, nothing shown: no display (below), a call
 *                      from a thread the rule below does not allow, a nested
 *                      call while one runs, or the call's objects could not
 *                      be made; the handle is still the host's, and one line
 *                      on stderr, "pictavo: the editor is not opened: ...",
 *                      says why.
 *                    Tell them apart right after the call with
 *                    gdi_bitmap_exists(handle): 1 refused (still yours,
 *                    delete it or try again), 0 used up. With 0 passed, a
 *                    host that has no QApplication of its own can tell by
 *                    QCoreApplication::instance(): every call that runs
 *                    leaves the library's application behind, and a call
 *                    refused before it was made leaves none.
 *
 * Threads: the call runs a modal message loop in the calling thread, which
 * must be the thread of the host's QApplication when the host has one (a
 * QGuiApplication that is not a QApplication is refused). Otherwise the
 * library makes a QApplication on the first call and keeps it for the life
 * of the process (the library is never unloaded); then every call must come
 * from the process's main thread (its first thread, the one whose thread id
 * is the process id). A call from any other thread is refused.
 *
 * No display: before the library makes its QApplication, and so before Qt
 * loads any platform plugin (Qt ends the whole process when none can
 * start), it checks that a display can be reached and that the platform's
 * plugin loads. The platform is the one the host asked for in
 * QT_QPA_PLATFORM (the first of a ";" list that can start; "offscreen" needs
 * no display), else the windowing system the host process already holds a
 * connection to (an X11 program, such as a gtk2 IDE, gets X11, also on a
 * Wayland desktop through XWayland), else the session's (XDG_SESSION_TYPE),
 * X11 ($DISPLAY) or Wayland ($WAYLAND_DISPLAY in $XDG_RUNTIME_DIR). When
 * none can start, the call is refused at once; the next call checks again.
 * The host's environment is not changed. A display that goes away in the
 * middle of a call is Qt's to handle, as for any Qt program (its X11
 * platform ends the process when the X server goes away).
 *
 * Modal for the whole host: the host's windows are not disabled and keep
 * repainting, but the host must make no second call while one runs. On X11
 * the editor is transient for the host's window group (the group of the
 * active window when it is this process's, else of any of its top-level
 * windows) and modal, so the window manager keeps it above every window of
 * the host however the user clicks between them; a host whose windows name
 * no group gets the editor above its active window only. It opens centred
 * over the host's window until it has a stored place. On Wayland, with a Qt
 * host in this process, the editor is transient for the host's active
 * window; the compositor places it, and the place stored for X11 ("Left
 * Pos", "Top Pos" in DELPHI.INI) is neither applied nor changed. */
uint16_t D_GETPICTAVO(uint16_t bitmap);

/* The library's standard exit procedure; does nothing. */
int WEP(int exitType);

#ifdef __cplusplus
}
#endif

#endif
