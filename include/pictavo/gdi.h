/* The platform's bitmap handles, shared by a host program and the editor.
 * Library: libpictavo-gdi.so.1 (pkg-config pictavo-gdi, CMake Pictavo::gdi).
 * Its public ABI is the gdi_* calls below (symbol version PICTAVO_GDI_1);
 * anything else the library exports is private to PICTAVO's own build.
 *
 * A bitmap handle is a 16-bit number that names a picture in one table for
 * the whole process; 0 is "no bitmap". The host and the editor library must
 * use this one shared library, so that a handle made by one is known to the
 * other. Colours are 0x00RRGGBB; the top byte is ignored on the way in and 0
 * on the way out. Pixels are row-major, top row first, width * height of
 * them, with no padding between rows.
 *
 * Transparency: a glyph has no alpha channel. On a button, every pixel of the
 * colour of the glyph's bottom-left pixel is transparent and shows the
 * button's face; the editor's test buttons show glyphs so, and a host that
 * draws a glyph on a button should too. These calls pass pixels unchanged.
 *
 * Unknown handles: for 0, a number never handed out, or a deleted handle,
 * every call fails as it says below (0, or 0xFFFFFFFF from gdi_get_pixel)
 * with GDI_ERROR_NO_SUCH_BITMAP; none crashes. A deleted handle's number is
 * handed out again only after every other number has had its turn, so
 * asking about a handle right after it may have been deleted
 * (gdi_get_bitmap_size, gdi_bitmap_exists) answers for that handle and not
 * for a newer one.
 *
 * Why a call failed: every gdi_* call sets the calling thread's error code,
 * GDI_ERROR_NONE (0) when it succeeds; gdi_last_error() reads it and
 * gdi_error_text() says it in words. Only gdi_version, gdi_last_error and
 * gdi_error_text leave it as it is. Each thread has its own code, so another
 * thread's failure never shows in this one. D_GETPICTAVO does not set it.
 *
 * Threads: the table is safe to use from any thread. A picture's pixels are
 * not guarded: do not read or write a bitmap in one thread while another
 * thread (or the editor, during D_GETPICTAVO) writes it. D_GETPICTAVO itself
 * has a thread rule of its own: it runs on the thread of the host's
 * QApplication, else only on the process's main thread, and refuses any
 * other (pictavo/pictavo.h).
 *
 * No display: no gdi_* call needs a display, a window system or a
 * QApplication; they work in a command-line program or a test. D_GETPICTAVO
 * returns 0 at once where no display can be reached (pictavo/pictavo.h).
 *
 * Settings: the editor keeps its settings in DELPHI.INI in its Windows
 * directory: $PICTAVO_WINDIR when set, else $XDG_CONFIG_HOME/pictavo
 * (default ~/.config/pictavo). PICTAVO.INI there holds the map of drive
 * letters to folders. No gdi_* call reads or writes either file. */
#ifndef PICTAVO_GDI_H
#define PICTAVO_GDI_H

#include <stddef.h>
#include <stdint.h>

#include <pictavo/version.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The error codes of gdi_last_error. */
#define GDI_ERROR_NONE 0
#define GDI_ERROR_NO_SUCH_BITMAP 1   /* 0, unknown or deleted handle */
#define GDI_ERROR_BAD_ARGUMENT 2     /* NULL pointer, size, count or place out of range */
#define GDI_ERROR_FILE_NOT_FOUND 3   /* no file at that path */
#define GDI_ERROR_CANNOT_READ 4      /* the file exists but cannot be read (rights, a folder, ...) */
#define GDI_ERROR_NOT_BMP 5          /* not a BMP file, or a corrupt or unsupported one */
#define GDI_ERROR_TOO_LARGE 6        /* over 32767 pixels a side or 64 Mi in all; a file over 1 GiB */
#define GDI_ERROR_NO_MEMORY 7
#define GDI_ERROR_TABLE_FULL 8       /* all 65535 handles are alive */
#define GDI_ERROR_CANNOT_WRITE 9     /* the file cannot be written; the old one stays whole */

/* Loads a BMP file from a host path; 0 on failure. */
uint16_t gdi_load_bitmap_file(const char *path);
/* Saves a bitmap as a BMP file at a host path; 1 ok, 0 failed. */
int gdi_save_bitmap_file(uint16_t bitmap, const char *path);
/* Creates a bitmap from row-major pixels (width * height of them); NULL
 * pixels give a white bitmap; 0 on failure (a side <= 0, a picture larger
 * than 32767 on a side or 64 Mi pixels in all, no memory, a full table). */
uint16_t gdi_create_bitmap(int width, int height, const uint32_t *pixels);
/* 1 ok, 0 no such bitmap. Either pointer may be NULL. */
int gdi_get_bitmap_size(uint16_t bitmap, int *width, int *height);
/* 1 when the handle names a bitmap now, 0 otherwise (0 or a deleted handle). */
int gdi_bitmap_exists(uint16_t bitmap);
/* 0xFFFFFFFF outside the bitmap (GDI_ERROR_BAD_ARGUMENT) or for no such
 * bitmap. */
uint32_t gdi_get_pixel(uint16_t bitmap, int x, int y);
/* Copies all pixels of a bitmap into the caller's buffer of count pixels.
 * 1 ok; 0 (and nothing written) for no such bitmap, a NULL buffer, or a
 * count smaller than width * height. Pixels past width * height are left
 * as they were. */
int gdi_get_bitmap_bits(uint16_t bitmap, uint32_t *pixels, size_t count);
/* Replaces all pixels of a bitmap with the caller's count pixels, keeping
 * its size. 1 ok; 0 (and the bitmap unchanged) for no such bitmap, a NULL
 * buffer, or a count other than width * height. */
int gdi_set_bitmap_bits(uint16_t bitmap, const uint32_t *pixels, size_t count);
/* 1 deleted, 0 no such bitmap. */
int gdi_delete_object(uint16_t bitmap);
/* The number of handles alive now. */
int gdi_live_objects(void);

/* The error code of this thread's last gdi_* call, GDI_ERROR_*. */
int gdi_last_error(void);
/* A short English text for an error code, never NULL; a code that is none
 * of GDI_ERROR_* gives a text that says so. The text is static: do not free. */
const char *gdi_error_text(int code);
/* The version of the library the host runs with, encoded as PICTAVO_VERSION
 * (pictavo/version.h) is for the headers it was built with. */
int gdi_version(void);

#ifdef __cplusplus
}
#endif

#endif
