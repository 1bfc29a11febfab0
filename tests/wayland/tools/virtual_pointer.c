// SPDX-License-Identifier: GPL-3.0-or-later
// virtual_pointer [-W WIDTH -H HEIGHT] COMMAND...: a pointer of its own on a wlroots compositor
// (zwlr_virtual_pointer_v1), for headless sessions that have no input device.
// COMMAND: move X Y | press | release | click | sleep MS
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

// kLeftButton is the evdev BTN_LEFT code.
enum { kLeftButton = 0x110 };

static struct wl_seat* seat;
static struct zwlr_virtual_pointer_manager_v1* manager;

static void on_global(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
    (void)data;
    (void)version;
    // Only the first advertised seat is kept. If none is advertised, seat stays NULL and is passed
    // that way to create_virtual_pointer.
    if (strcmp(interface, wl_seat_interface.name) == 0 && seat == NULL) {
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    }
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

// Monotonic time in milliseconds, truncated to 32 bits, used only as the event timestamp.
static uint32_t now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void button(struct wl_display* display, struct zwlr_virtual_pointer_v1* pointer,
                   uint32_t state) {
    // Each button event is closed with a frame, and the roundtrip delivers it before the function
    // returns.
    zwlr_virtual_pointer_v1_button(pointer, now_ms(), kLeftButton, state);
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
}

int main(int argc, char** argv) {
    uint32_t width = 1280;
    uint32_t height = 800;
    int i = 1;
    // Accepts only two-character options each followed by a value, e.g. "-W 1920 -H 1080 move 10
    // 10". Unknown letters are skipped together with their value, and parsing stops at the first
    // argument that is not such an option.
    while (i + 1 < argc && argv[i][0] == '-' && argv[i][1] != '\0' && argv[i][2] == '\0') {
        if (argv[i][1] == 'W') {
            width = (uint32_t)atoi(argv[i + 1]);
        } else if (argv[i][1] == 'H') {
            height = (uint32_t)atoi(argv[i + 1]);
        }
        i += 2;
    }
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "virtual_pointer: no Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (manager == NULL) {
        fprintf(stderr, "virtual_pointer: the compositor has no zwlr_virtual_pointer_manager_v1\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    wl_display_roundtrip(display);
    usleep(300000); // clients see the seat's new pointer first
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "move") == 0 && i + 2 < argc) {
            // Absolute motion is given relative to the width×height extent. With the default
            // 1280×800, "move 640 400" is the middle of that extent.
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)atoi(argv[i + 1]),
                                                    (uint32_t)atoi(argv[i + 2]), width, height);
            zwlr_virtual_pointer_v1_frame(pointer);
            i += 2;
        } else if (strcmp(argv[i], "press") == 0) {
            button(display, pointer, 1);
        } else if (strcmp(argv[i], "release") == 0) {
            button(display, pointer, 0);
        } else if (strcmp(argv[i], "click") == 0) {
            // A click holds the button for 50 ms between press and release.
            button(display, pointer, 1);
            usleep(50000);
            button(display, pointer, 0);
        } else if (strcmp(argv[i], "sleep") == 0 && i + 1 < argc) {
            // Flushes pending events before sleeping, and continue skips the usual 50 ms pause
            // after a command.
            wl_display_roundtrip(display);
            usleep((useconds_t)atoi(argv[++i]) * 1000);
            continue;
        } else {
            fprintf(stderr, "virtual_pointer: unknown command %s\n", argv[i]);
            return 2;
        }
        wl_display_roundtrip(display);
        usleep(50000);
    }
    wl_display_roundtrip(display);
    // Waits 200 ms after the last events before the pointer is destroyed and the connection is
    // closed.
    usleep(200000);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
