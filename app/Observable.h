#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace tw::app {

// A list of observers called, in the order they were added, each time the signal is emitted.
// Main thread only. Observers may add or remove observers while being called.
class Signal {
public:
    using Token = std::uint64_t;

    Token connect(std::function<void()> observer) {
        const Token token = next_++;
        observers_.emplace(token, std::move(observer));
        return token;
    }
    void disconnect(Token token) { observers_.erase(token); }

    void emit() const {
        if (observers_.empty()) {
            return;
        }
        std::vector<std::function<void()>> snapshot;
        snapshot.reserve(observers_.size());
        for (const auto& [token, observer] : observers_) {
            snapshot.push_back(observer);
        }
        for (const auto& observer : snapshot) {
            observer();
        }
    }

private:
    std::map<Token, std::function<void()>> observers_;
    Token next_ = 1;
};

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
