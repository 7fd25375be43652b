/* A small C host of the editor library, as a program on another toolkit
 * would be one: it passes a copy of a glyph and goes on after the call,
 * whatever became of it.
 *   guest_host once       one call from the main thread
 *   guest_host worker     one call from a worker thread, before any other
 *   guest_host x11-group  like an X11 toolkit's program (a gtk2 IDE): its
 *                         own X connection and two top-level windows of one
 *                         window group, "Host One" and "Host Two"; a call
 *                         from a worker thread first, then one from the
 *                         main thread
 * Prints "result R kept K" for each call (R the returned handle, K 1 when
 * the passed handle is still the host's), "windows LEADER ONE TWO" in hex
 * before the calls of x11-group, and "host goes on" at the end. */
#include "pictavo/gdi.h"
#include "pictavo/pictavo.h"

#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <xcb/xcb.h>

static uint16_t MakeGlyph(void)
{
    uint32_t pixels[16 * 16];
    for (int i = 0; i < 16 * 16; ++i)
        pixels[i] = (i % 3) ? 0x00ff0000u : 0x000000ffu;
    return gdi_create_bitmap(16, 16, pixels);
}

static void Call(void)
{
    const uint16_t glyph = MakeGlyph();
    const uint16_t result = D_GETPICTAVO(glyph);
    const int kept = gdi_bitmap_exists(glyph);
    printf("result %u kept %d\n", (unsigned)result, kept);
    fflush(stdout);
    if (kept)
        gdi_delete_object(glyph);
    if (result)
        gdi_delete_object(result);
}

static void *CallOnWorker(void *unused)
{
    (void)unused;
    Call();
    return NULL;
}

static void CallFromWorker(void)
{
    pthread_t worker;
    if (pthread_create(&worker, NULL, CallOnWorker, NULL) != 0) {
        fprintf(stderr, "guest_host: no worker thread\n");
        exit(3);
    }
    pthread_join(worker, NULL);
}

static xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, (uint16_t)strlen(name), name), NULL);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

static void SetWindowProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                              uint32_t value)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, name, type, 32, 1, &value);
}

/* A top-level window of the group as an X11 toolkit makes it: a title, the
 * process id, the client leader and WM_HINTS naming the group; its place
 * and size asked for by the user (WM_NORMAL_HINTS), so the window manager
 * keeps them. */
static xcb_window_t HostWindow(xcb_connection_t *connection, const xcb_screen_t *screen, xcb_window_t leader,
                               const char *title, int16_t x, int16_t y)
{
    const uint16_t width = 600, height = 620;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, x, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    /* flags: user position, user size, program position, program size */
    uint32_t sizeHints[18] = {1u | 2u | 4u | 8u, (uint32_t)x, (uint32_t)y, width, height};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        (uint32_t)strlen(title), title);
    SetWindowProperty(connection, window, Atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL, (uint32_t)getpid());
    SetWindowProperty(connection, window, Atom(connection, "WM_CLIENT_LEADER"), XCB_ATOM_WINDOW, leader);
    /* flags: input, state, window group; input true, state normal */
    const uint32_t hints[9] = {1u | 2u | 64u, 1, 1, 0, 0, 0, 0, 0, leader};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                        hints);
    xcb_map_window(connection, window);
    return window;
}

static int X11Group(void)
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(NULL, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "guest_host: no X server\n");
        return 3;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t *screen = screens.data;

    /* The group leader: an unmapped window, as toolkits keep one. */
    const xcb_window_t leader = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, leader, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, NULL);
    SetWindowProperty(connection, leader, Atom(connection, "WM_CLIENT_LEADER"), XCB_ATOM_WINDOW, leader);
    /* Overlapping, each larger than the editor, so a corner of each stays
     * in view whichever the editor is centred over. */
    const xcb_window_t one = HostWindow(connection, screen, leader, "Host One", 0, 40);
    const xcb_window_t two = HostWindow(connection, screen, leader, "Host Two", 424, 100);
    xcb_flush(connection);
    printf("windows 0x%x 0x%x 0x%x\n", leader, one, two);
    fflush(stdout);

    CallFromWorker();
    Call();
    xcb_disconnect(connection);
    return 0;
}

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    int status = 0;
    if (strcmp(mode, "once") == 0)
        Call();
    else if (strcmp(mode, "worker") == 0)
        CallFromWorker();
    else if (strcmp(mode, "x11-group") == 0)
        status = X11Group();
    else {
        fprintf(stderr, "usage: guest_host once|worker|x11-group\n");
        return 2;
    }
    printf("host goes on\n");
    return status;
}
