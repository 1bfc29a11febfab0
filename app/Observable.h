// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace tw::app {

class ScopedConnection;

// A list of observers called, in the order they were added, each time the signal is emitted.
// Main thread only. Observers may add or remove observers while being called: one added is
// first called at the next emit, one removed is not called again.
class Signal {
public:
    using Token = std::uint64_t;

    Token connect(std::function<void()> observer) {
        const Token token = next_++;
        observers_.emplace(token, std::move(observer));
        return token;
    }
    void disconnect(Token token) { observers_.erase(token); }
    // Connects for as long as the returned connection lives.
    [[nodiscard]] ScopedConnection connectScoped(std::function<void()> observer);

    // Calls the observers connected when the emit began, in order; one disconnected by an
    // earlier one meanwhile is not called. Each is called through a copy, so that it may end its
    // own connection.
    void emit() const {
        if (observers_.empty()) {
            return;
        }
        std::vector<Token> tokens;
        tokens.reserve(observers_.size());
        for (const auto& entry : observers_) {
            tokens.push_back(entry.first);
        }
        for (const Token token : tokens) {
            const auto found = observers_.find(token);
            if (found == observers_.end()) {
                continue;
            }
            const std::function<void()> observer = found->second;
            observer();
        }
    }

private:
    std::map<Token, std::function<void()>> observers_;
    Token next_ = 1;
};

// An observer's connection to a signal, ended when the connection goes out of scope (or is
// disconnected, or assigned another). Moves hand the connection on; it cannot be copied. The
// signal must outlive it.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Signal& signal, Signal::Token token) : signal_(&signal), token_(token) {}
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept
        : signal_(std::exchange(other.signal_, nullptr)), token_(other.token_) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            signal_ = std::exchange(other.signal_, nullptr);
            token_ = other.token_;
        }
        return *this;
    }
    ~ScopedConnection() { disconnect(); }

    void disconnect() {
        if (signal_) {
            std::exchange(signal_, nullptr)->disconnect(token_);
        }
    }
    bool connected() const { return signal_ != nullptr; }

private:
    Signal* signal_ = nullptr;
    Signal::Token token_ = 0;
};

inline ScopedConnection Signal::connectScoped(std::function<void()> observer) {
    return {*this, connect(std::move(observer))};
}

// A value the window layer follows: reading is free, and every change is announced through
// changed(). Values that can be compared announce only real changes.
template <typename T>
class Property {
public:
    Property() = default;
    explicit Property(T initial) : value_(std::move(initial)) {}

    const T& get() const { return value_; }
    const T& operator()() const { return value_; }

    void set(T value) {
        if constexpr (std::equality_comparable<T>) {
            if (value == value_) {
                return;
            }
        }
        value_ = std::move(value);
        changed_.emit();
    }

    // Sets and announces without comparing (for values whose equality cannot be checked).
    void replace(T value) {
        value_ = std::move(value);
        changed_.emit();
    }

    // For values changed in place (a shared list): announces the change.
    void touch() { changed_.emit(); }

    Signal& changed() { return changed_; }

private:
    T value_{};
    Signal changed_;
};

} // namespace tw::app
