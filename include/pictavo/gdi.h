/* The platform's bitmap handles, shared by a host program and the editor.
 * Library: libpictavo-gdi.so.1 (pkg-config pictavo-gdi, CMake Pictavo::gdi).
 *
 * A bitmap handle is a 16-bit number that names a picture in one table for
 * the whole process; 0 is "no bitmap". The host and the editor library must
 * use this one shared library, so that a handle made by one is known to the
 * other. Colours are 0x00RRGGBB; the top byte is ignored on the way in and 0
 * on the way out. Pixels are row-major, top row first, width * height of
 * them, with no padding between rows.
 *
 * A deleted handle's number is handed out again only after every other
 * number has had its turn, so asking about a handle right after it may have
 * been deleted (gdi_get_bitmap_size, gdi_bitmap_exists) answers for that
 * handle and not for a newer one.
 *
 * The table is safe to use from any thread. A picture's pixels are not
 * guarded: do not read or write a bitmap in one thread while another thread
 * (or the editor, during D_GETPICTAVO) writes it. */
#ifndef PICTAVO_GDI_H
#define PICTAVO_GDI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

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
/* 0xFFFFFFFF outside the bitmap or for no such bitmap. */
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

#ifdef __cplusplus
}
#endif

#endif
