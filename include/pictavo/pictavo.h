/* The editor library's one entry. Library: libpictavo.so. */
#ifndef PICTAVO_PICTAVO_H
#define PICTAVO_PICTAVO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens the glyph editor modally on the given bitmap handle (0 for none).
 * The handle is consumed. Returns a new handle owned by the caller on OK,
 * 0 on cancel or failure (after a failure to start, the argument stays the caller's). */
uint16_t D_GETPICTAVO(uint16_t bitmap);

/* The library's standard exit procedure; does nothing. */
int WEP(int exitType);

#ifdef __cplusplus
}
#endif

#endif
