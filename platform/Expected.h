// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tw::platform {

// What went wrong, as the user hears of it. The controller words each kind (the detail and
// the path are filled in); below it no code writes sentences for the user.
enum class ProblemKind {
    // A file operation: detail is the system's reason, path the file.
    fileUnreadable,
    fileUnwritable,
    // The file was read but its content is not what was asked for; detail says why.
    fileDamaged,
    // A library or history file that cannot be read, set aside (path: the name it got).
    librarySetAside,
    historySetAside,
    // ... and one that could not be set aside (path: the file, never written over).
    libraryNotSetAside,
    historyNotSetAside,
    // A save that failed (detail: the reason, path: the file).
    librarySaveFailed,
    historySaveFailed,
    // Importing a Tintwell library or palette file (detail: the reason, path: the file).
    libraryImportFailed,
    paletteImportFailed,
    notALibraryFile,
    notAPaletteFile,
    notALibraryOrPaletteFile,
    // Backups.
    backupFailed,
    backupUnavailable,
    // Palette files of other programs (path: the file).
    unknownPaletteFormat,
    foreignPaletteDamaged,
    // Sending a palette to other programs (path: the file name; detail: the programs it could
    // not be written for; other: those it was written for, if any).
    paletteSendFailed,
    // Exports (path: the file; detail: the reason).
    unknownExportFormat,
    exportWriteFailed,
    pdfFailed,
    // Installing the color-picker plug-in (path: the bundle; detail: the reason).
    pluginBundleMissing,
    pluginNotInBuild,
    pluginCopyFailed,
    // A part of the program that could not be loaded (path: the module; detail: the reason).
    moduleUnavailable,
};

struct Problem {
    Problem(ProblemKind kind, std::string detail = {}, std::string path = {},
            std::string other = {})
        : kind(kind), detail(std::move(detail)), path(std::move(path)), other(std::move(other)) {}

    ProblemKind kind;
    std::string detail;
    std::string path;
    // A second detail some kinds carry.
    std::string other;

    // The same problem as another kind (a file error that the caller knows more about).
    Problem as(ProblemKind kind) const { return {kind, detail, path, other}; }
};

// The value of an operation that worked, or the problem that kept it from working. Small on
// purpose: std::expected cannot be used by every compiler the project builds with.
template <typename T>
class [[nodiscard]] Expected {
public:
    static_assert(!std::is_same_v<std::decay_t<T>, Problem>, "a problem is no value");

    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Problem problem) : state_(std::in_place_index<1>, std::move(problem)) {}

    bool hasValue() const { return state_.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T& value() & {
        assert(hasValue());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(hasValue());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(hasValue());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Problem& problem() const {
        assert(!hasValue());
        return std::get<1>(state_);
    }

private:
    std::variant<T, Problem> state_;
};

// An operation without a value: it worked, or there is its problem.
template <>
class [[nodiscard]] Expected<void> {
public:
    Expected() = default;
    Expected(Problem problem) : problem_(std::move(problem)), failed_(true) {}

    bool hasValue() const { return !failed_; }
    explicit operator bool() const { return hasValue(); }

    const Problem& problem() const {
        assert(failed_);
        return problem_;
    }

private:
    Problem problem_{ProblemKind::fileUnreadable, {}, {}, {}};
    bool failed_ = false;
};

} // namespace tw::platform
