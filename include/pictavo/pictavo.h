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
 *                    - refused, nothing shown: a nested call while one runs,
 *                      a call from another thread than the one that owns the
 *                      application, or the call's objects could not be made;
 *                      the handle is still the host's.
 *                    Tell them apart right after the call with
 *                    gdi_bitmap_exists(handle): 1 refused (still yours,
 *                    delete it or try again), 0 used up.
 *
 * The call runs a modal message loop in the calling thread. It uses the
 * host's QApplication when there is one (and refuses a QGuiApplication that
 * is not one); otherwise it makes one on the first call and keeps it for the
 * life of the process, and the library is never unloaded. The editor is
 * modal among its own windows only: the host's windows are not disabled and
 * keep repainting, but the host must make no second call while one runs. On
 * X11 the editor window is kept above the host's active window when that
 * window belongs to the calling process, and opens centred over it until it
 * has a stored place. */
uint16_t D_GETPICTAVO(uint16_t bitmap);

/* The library's standard exit procedure; does nothing. */
int WEP(int exitType);

#ifdef __cplusplus
}
#endif

#endif
