// SPDX-License-Identifier: GPL-3.0-or-later
// solid_window RRGGBB WIDTH HEIGHT APP_ID: a Wayland window of one opaque color that sets no
// pointer image, so that a compositor drawing the pointer into its frames draws none over it.
#define _GNU_SOURCE // memfd_create
#include "xdg-shell-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

// The globals are bound in on_global, while surface is created in main and drawn by
// on_surface_configure.
static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* wm_base;
static struct wl_surface* surface;
// Replaced by the command-line size, then by any non-zero size the toplevel configure proposes.
static int width = 400;
static int height = 300;
// The 0xRRGGBB value parsed from argv[1].
static uint32_t color;

static void on_global(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
    (void)data;
    (void)version;
    // No wl_seat is bound, so the window receives no pointer events and never sets a cursor image.
    if (strcmp(interface, wl_compositor_interface.name) == 0) {
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    } else if (strcmp(interface, wl_shm_interface.name) == 0) {
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
        wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    }
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

static void on_ping(void* data, struct xdg_wm_base* base, uint32_t serial) {
    (void)data;
    xdg_wm_base_pong(base, serial);
}

static const struct xdg_wm_base_listener wm_base_listener = {on_ping};

// Builds a new shared-memory buffer at the current size; for example 400×300 gives stride 1600 and
// 480000 bytes. Exits the program if the memfd or mmap fails.
static struct wl_buffer* make_buffer(void) {
    const int stride = width * 4;
    const int size = stride * height;
    const int fd = memfd_create("solid-window", 0);
    if (fd < 0 || ftruncate(fd, size) != 0) {
        perror("solid_window: memfd");
        exit(1);
    }
    uint32_t* pixels = mmap(NULL, (size_t)size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        perror("solid_window: mmap");
        exit(1);
    }
    for (int i = 0; i < width * height; ++i) {
        // Sets the top byte to 0xff for opacity, although XRGB8888 ignores that byte.
        pixels[i] = 0xff000000u | color;
    }
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    struct wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The pool and the local mapping can go right away: the buffer keeps the shared memory, and
    // the compositor has its own copy of the fd.
    wl_shm_pool_destroy(pool);
    munmap(pixels, (size_t)size);
    close(fd);
    return buffer;
}

// Every configure is acknowledged before a freshly drawn, fully damaged buffer at the latest width
// and height is committed.
static void on_surface_configure(void* data, struct xdg_surface* xdg_surface, uint32_t serial) {
    (void)data;
    xdg_surface_ack_configure(xdg_surface, serial);
    wl_surface_attach(surface, make_buffer(), 0, 0);
    wl_surface_damage(surface, 0, 0, width, height);
    wl_surface_commit(surface);
}

static const struct xdg_surface_listener surface_listener = {on_surface_configure};

static void on_toplevel_configure(void* data, struct xdg_toplevel* toplevel, int32_t w, int32_t h,
                                  struct wl_array* states) {
    (void)data;
    (void)toplevel;
    (void)states;
    // A zero width or height means the compositor leaves the size to the client, so the current
    // size is kept.
    if (w > 0 && h > 0) {
        width = w;
        height = h;
    }
}

static void on_toplevel_close(void* data, struct xdg_toplevel* toplevel) {
    (void)data;
    (void)toplevel;
    // When the compositor asks the window to close, the process exits with status 0.
    exit(0);
}

static const struct xdg_toplevel_listener toplevel_listener = {
    .configure = on_toplevel_configure, .close = on_toplevel_close};

int main(int argc, char** argv) {
    // Exactly four arguments are required; anything else exits with 2.
    if (argc != 5) {
        fprintf(stderr, "usage: solid_window RRGGBB WIDTH HEIGHT APP_ID\n");
        return 2;
    }
    // Parses argv[1] as hex, so "ff0000" becomes 0xff0000.
    color = (uint32_t)strtoul(argv[1], NULL, 16);
    width = atoi(argv[2]);
    height = atoi(argv[3]);
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "solid_window: no Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (compositor == NULL || shm == NULL || wm_base == NULL) {
        fprintf(stderr, "solid_window: the compositor lacks wl_compositor, wl_shm or xdg-shell\n");
        return 1;
    }
    xdg_wm_base_add_listener(wm_base, &wm_base_listener, NULL);
    surface = wl_compositor_create_surface(compositor);
    struct xdg_surface* xdg_surface = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg_surface, &surface_listener, NULL);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg_surface);
    xdg_toplevel_add_listener(toplevel, &toplevel_listener, NULL);
    xdg_toplevel_set_app_id(toplevel, argv[4]);
    xdg_toplevel_set_title(toplevel, argv[4]);
    // Setting equal minimum and maximum sizes pins the window to the requested size.
    xdg_toplevel_set_min_size(toplevel, width, height);
    xdg_toplevel_set_max_size(toplevel, width, height);
    // This first commit has no buffer and only asks for the first configure; drawing happens in
    // on_surface_configure.
    wl_surface_commit(surface);
    // Dispatches events until the connection fails; a close event ends the process earlier.
    while (wl_display_dispatch(display) != -1) {
    }
    return 0;
}
