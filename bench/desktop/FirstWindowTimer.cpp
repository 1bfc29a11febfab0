// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and prints how many milliseconds passed from its exec until the X server
// mapped its first top-level window (one whose _NET_WM_PID is the program's), then ends it.
// usage: first_window_timer PROGRAM [ARGS...]     (exit 1 when no window came within 30 s)

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;
// The deadline is counted from just before the fork; if it passes without a match, status stays 1.
constexpr auto kGiveUpAfter = std::chrono::seconds(30);

// It waits for the server's reply and yields XCB_ATOM_NONE when there is none; the reply is
// malloc'd by xcb, so the unique_ptr frees it with std::free.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// It returns the first 32-bit CARDINAL of the window's pid property, or -1 when there is no reply
// or fewer than 4 value bytes; -1 never equals a child pid.
long windowPid(xcb_connection_t* c, xcb_window_t window, xcb_atom_t pidAtom) {
    const auto cookie = xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) {
        return -1;
    }
    std::uint32_t pid;
    // memcpy reads the value without assuming the reply buffer is aligned for uint32_t.
    std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
    return pid;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_window_timer PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "first_window_timer: no X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // SubstructureNotify on the root window makes the server report a MapNotify for each top-level
    // window that is mapped.
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    // The flush sends the event mask before the fork, so no window the program maps can be missed.
    xcb_flush(c);

    // The clock starts before fork, so the time includes creating the process and exec.
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // Only the time goes to standard output.
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
        }
        execvp(argv[1], argv + 1);
        // If exec fails, the child exits with 127; the parent then sees the exited child and
        // leaves the loop.
        _exit(127);
    }
    int status = 1;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (Clock::now() - start < kGiveUpAfter) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (event == nullptr) {
            // With no events queued, the loop stops if the connection broke or the child is gone.
            // Otherwise poll waits at most 100 ms, so the deadline is checked about ten times a
            // second.
            if (xcb_connection_has_error(c) || waitpid(child, nullptr, WNOHANG) == child) {
                break;
            }
            poll(&fd, 1, 100);
            continue;
        }
        // The time is taken as the event is dequeued, before windowPid's round trip to the server.
        const Clock::time_point at = Clock::now();
        // The high bit marks events sent through SendEvent; masking it off leaves the core event
        // type.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // Override-redirect windows are skipped, and so is any window whose pid property is
            // missing or belongs to another process.
            if (!map->override_redirect && windowPid(c, map->window, pidAtom) == child) {
                std::printf("%.1f\n",
                            std::chrono::duration<double, std::milli>(at - start).count());
                status = 0;
                std::free(event);
                break;
            }
        }
        std::free(event);
    }
    // The child is ended in every case, including success; waitpid then reaps it.
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(c);
    return status;
}
