// SPDX-License-Identifier: GPL-3.0-or-later
// kwin_fake_input COMMAND...: pointer and keys on KWin through org_kde_kwin_fake_input (KWin
// started with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1).
// COMMAND: move X Y | press | release | click | key CODE[+CODE...] (evdev codes, pressed in order
// and released in reverse) | sleep MS
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wayland-client.h>

// kLeftButton is the evdev BTN_LEFT code. kMaxKeys caps how many codes one key combination may
// hold.
enum { kLeftButton = 0x110, kMaxKeys = 8 };

// Set by on_global during the first roundtrip, and stays NULL when KWin does not advertise the
// interface.
static struct org_kde_kwin_fake_input* fake_input;

static void on_global(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
        // Binds at most version 4, even if the compositor offers a newer one.
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface,
                                      version > 4 ? 4 : version);
    }
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

int main(int argc, char** argv) {
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "kwin_fake_input: no Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, NULL);
    // The roundtrip delivers every global to on_global before fake_input is checked.
    wl_display_roundtrip(display);
    if (fake_input == NULL) {
        fprintf(stderr, "kwin_fake_input: KWin offers no fake input (start it with "
                        "KWIN_WAYLAND_NO_PERMISSION_CHECKS=1)\n");
        return 1;
    }
    // Authenticates once before any event; the following roundtrip makes sure the request reaches
    // KWin first.
    org_kde_kwin_fake_input_authenticate(fake_input, "tintwell-tests", "automated test input");
    wl_display_roundtrip(display);
    // Commands are read left to right: move consumes two more arguments, key and sleep one each. A
    // command whose arguments are missing counts as unknown.
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "move") == 0 && i + 2 < argc) {
            // wl_fixed_from_int means only whole-pixel positions can be given.
            org_kde_kwin_fake_input_pointer_motion_absolute(
                fake_input, wl_fixed_from_int(atoi(argv[i + 1])),
                wl_fixed_from_int(atoi(argv[i + 2])));
            i += 2;
        } else if (strcmp(argv[i], "press") == 0 || strcmp(argv[i], "click") == 0) {
            // Both press and click send a button press, flush it and hold for 50 ms; only click
            // then releases.
            org_kde_kwin_fake_input_button(fake_input, kLeftButton, 1);
            wl_display_roundtrip(display);
            usleep(50000);
            if (strcmp(argv[i], "click") == 0) {
                org_kde_kwin_fake_input_button(fake_input, kLeftButton, 0);
            }
        } else if (strcmp(argv[i], "release") == 0) {
            org_kde_kwin_fake_input_button(fake_input, kLeftButton, 0);
        } else if (strcmp(argv[i], "key") == 0 && i + 1 < argc) {
            int codes[kMaxKeys];
            int count = 0;
            // strtok splits the argument in place on '+'. "29+46" presses 29 then 46 and releases
            // 46 then 29; codes past the eighth are ignored.
            for (char* code = strtok(argv[++i], "+"); code != NULL && count < kMaxKeys;
                 code = strtok(NULL, "+")) {
                codes[count++] = atoi(code);
            }
            for (int k = 0; k < count; ++k) {
                org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)codes[k], 1);
                wl_display_roundtrip(display);
                usleep(30000);
            }
            for (int k = count - 1; k >= 0; --k) {
                org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)codes[k], 0);
                wl_display_roundtrip(display);
                usleep(30000);
            }
        } else if (strcmp(argv[i], "sleep") == 0 && i + 1 < argc) {
            // Flushes pending events before sleeping, and continue skips the usual 50 ms pause
            // after a command.
            wl_display_roundtrip(display);
            usleep((useconds_t)atoi(argv[++i]) * 1000);
            continue;
        } else {
            // Exits with 2 on the first unknown command; events from earlier commands have already
            // been sent.
            fprintf(stderr, "kwin_fake_input: unknown command %s\n", argv[i]);
            return 2;
        }
        // After each command, a roundtrip and a 50 ms pause give clients time to handle its
        // events.
        wl_display_roundtrip(display);
        usleep(50000);
    }
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
