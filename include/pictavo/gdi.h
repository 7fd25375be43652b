/* The platform's bitmap handles, shared by the host and the editor library.
 * Library: libpictavo-gdi.so. Colours are 0x00RRGGBB. */
#ifndef PICTAVO_GDI_H
#define PICTAVO_GDI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads a BMP file from a host path; 0 on failure. */
uint16_t gdi_load_bitmap_file(const char *path);
/* Saves a bitmap as a BMP file at a host path; 1 ok, 0 failed. */
int gdi_save_bitmap_file(uint16_t bitmap, const char *path);
/* Creates a bitmap from row-major pixels; NULL pixels give a white bitmap; 0 on failure. */
uint16_t gdi_create_bitmap(int width, int height, const uint32_t *pixels);
/* 1 ok, 0 no such bitmap. */
int gdi_get_bitmap_size(uint16_t bitmap, int *width, int *height);
/* 0xFFFFFFFF outside the bitmap or for no such bitmap. */
uint32_t gdi_get_pixel(uint16_t bitmap, int x, int y);
/* 1 deleted, 0 no such bitmap. */
int gdi_delete_object(uint16_t bitmap);
/* The number of handles alive now. */
int gdi_live_objects(void);

#ifdef __cplusplus
}
#endif

#endif
