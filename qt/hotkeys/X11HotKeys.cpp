// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11HotKeys.h"

#include "qt/support/X11Display.h"

#include <QTimer>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace tw::qt {
namespace {

constexpr std::uint32_t kNumLockKeysym = 0xff7f;
// CapsLock's fixed modifier bit.
constexpr std::uint16_t kLockMasks = XCB_MOD_MASK_LOCK;

} // namespace

X11HotKeys::X11HotKeys() {
    const X11Display display = connectToX11Display();
    // Without a display the object stays unavailable: connection_ stays null and registerHotKey
    // returns 0.
    if (display.connection == nullptr) {
        return;
    }
    connection_ = display.connection;
    root_ = display.screen->root;

    // The real NumLock mask: the modifier whose keys include the NumLock key.
    if (xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_)) {
        // The key-code list ends at XCB_NO_SYMBOL. The mapping holds 8 modifiers of
        // keycodes_per_modifier codes each, row by row. For example, with 2 codes per modifier,
        // Mod2 (index 4) has codes[8] and codes[9], and a match gives the mask 1 << 4 = 0x10. Zero
        // entries are empty slots. If no modifier holds NumLock, the mask stays 0 and only the
        // CapsLock variants are grabbed.
        xcb_keycode_t* numLockCodes = xcb_key_symbols_get_keycode(symbols, kNumLockKeysym);
        auto* mapping = xcb_get_modifier_mapping_reply(
            connection_, xcb_get_modifier_mapping(connection_), nullptr);
        if (numLockCodes != nullptr && mapping != nullptr) {
            const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping);
            const int perModifier = mapping->keycodes_per_modifier;
            for (int modifier = 0; modifier < 8; ++modifier) {
                for (int k = 0; k < perModifier; ++k) {
                    for (xcb_keycode_t* n = numLockCodes; *n != XCB_NO_SYMBOL; ++n) {
                        if (codes[modifier * perModifier + k] == *n && *n != 0) {
                            numLockMask_ = static_cast<std::uint16_t>(1U << modifier);
                        }
                    }
                }
            }
        }
        // free(nullptr) does nothing, so both are freed even when a reply failed.
        std::free(mapping);
        std::free(numLockCodes);
        xcb_key_symbols_free(symbols);
    }

    // readEvents runs whenever the connection's socket has data to read.
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &X11HotKeys::readEvents);
}

X11HotKeys::~X11HotKeys() {
    // The notifier goes first so that readEvents cannot run on the connection being closed. The
    // flush sends the queued ungrab requests before the disconnect.
    notifier_.reset();
    if (connection_ != nullptr) {
        for (const auto& [handle, grab] : grabs_) {
            ungrab(grab);
        }
        xcb_flush(connection_);
        xcb_disconnect(connection_);
    }
}

std::uint16_t X11HotKeys::xModifiers(std::uint32_t classicModifiers) {
    std::uint16_t mask = 0;
    // For example, command | shift gives Control | Shift = 0x05.
    mask |= (classicModifiers & platform::classic::command) ? XCB_MOD_MASK_CONTROL : 0;
    mask |= (classicModifiers & platform::classic::shift) ? XCB_MOD_MASK_SHIFT : 0;
    mask |= (classicModifiers & platform::classic::option) ? XCB_MOD_MASK_1 : 0;
    mask |= (classicModifiers & platform::classic::control) ? XCB_MOD_MASK_4 : 0;
    return mask;
}

std::vector<std::uint16_t> X11HotKeys::lockVariants() const {
    // Two or four variants. With a NumLock mask of 0x10 they are {0, 0x02, 0x10, 0x12}.
    std::vector<std::uint16_t> variants{0, kLockMasks};
    if (numLockMask_ != 0) {
        variants.push_back(numLockMask_);
        variants.push_back(static_cast<std::uint16_t>(numLockMask_ | kLockMasks));
    }
    return variants;
}

platform::GlobalHotKeys::Handle X11HotKeys::registerHotKey(std::string_view, std::string_view,
                                                           platform::KeyCombo combo,
                                                           std::function<void()> action) {
    const std::uint16_t modifiers = xModifiers(combo.modifiers);
    // Returns 0 on failure: no connection, a key code outside X's 8..255 range, or a combination
    // with no modifier. The identifier and name are not used.
    if (connection_ == nullptr || combo.keyCode < 8 || combo.keyCode > 255 || modifiers == 0) {
        return 0;
    }
    Grab grab{static_cast<std::uint8_t>(combo.keyCode), modifiers, std::move(action)};
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint16_t variant : lockVariants()) {
        // Checked requests return each error on its own cookie instead of as an event. All
        // variants are sent before any is checked.
        cookies.push_back(xcb_grab_key_checked(
            connection_, 1, root_, static_cast<std::uint16_t>(modifiers | variant), grab.keyCode,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool refused = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            refused = true; // BadAccess: another client has it
            std::free(error);
        }
    }
    // One refused variant undoes them all, so a hot key is grabbed whole or not at all.
    if (refused) {
        ungrab(grab);
        xcb_flush(connection_);
        return 0;
    }
    // Handles start at 1, so 0 stays the failure value.
    const Handle handle = next_++;
    grabs_.emplace(handle, std::move(grab));
    return handle;
}

// Sends no flush; callers flush after ungrabbing.
void X11HotKeys::ungrab(const Grab& grab) {
    for (const std::uint16_t variant : lockVariants()) {
        xcb_ungrab_key(connection_, grab.keyCode, root_,
                       static_cast<std::uint16_t>(grab.modifiers | variant));
    }
}

// An unknown handle is ignored. Several handles may hold the same keys, and the X grab is released
// only with the last of them.
void X11HotKeys::unregisterHotKey(Handle handle) {
    const auto it = grabs_.find(handle);
    if (it == grabs_.end()) {
        return;
    }
    // A grab of the same keys by another of our hot keys stays.
    bool shared = false;
    for (const auto& [other, grab] : grabs_) {
        shared |= other != handle && grab.keyCode == it->second.keyCode &&
                  grab.modifiers == it->second.modifiers;
    }
    if (!shared) {
        ungrab(it->second);
        xcb_flush(connection_);
    }
    grabs_.erase(it);
}

void X11HotKeys::readEvents() {
    std::vector<std::function<void()>> pressed;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The high bit marks events sent by another client; masking it leaves the event type.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_RELEASE) {
            const auto* release = reinterpret_cast<xcb_key_release_event_t*>(event);
            lastReleaseTime_ = release->time;
            lastReleaseKey_ = release->detail;
        } else if (type == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            // Auto-repeat sends a release and a press with the same time: not a new press.
            const bool repeat = press->detail == lastReleaseKey_ && press->time == lastReleaseTime_;
            const auto state =
                static_cast<std::uint16_t>(press->state & ~(kLockMasks | numLockMask_) & 0xff);
            for (const auto& [handle, grab] : grabs_) {
                // Only the first matching grab fires, so keys held by several handles run one
                // action.
                if (!repeat && grab.keyCode == press->detail && grab.modifiers == state) {
                    pressed.push_back(grab.action);
                    break;
                }
            }
        }
        std::free(event);
    }
    // Actions run after the queue is drained. One that registers or unregisters hot keys therefore
    // never changes grabs_ during the loop, and the copied actions stay valid.
    for (const auto& action : pressed) {
        action();
    }
}

} // namespace tw::qt
