// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakePlatform.h"
#include "app/AppPorts.h"

#include <functional>
#include <string>
#include <vector>

namespace tw::testsupport {

// Copies are kept in order. plainText returns only what the test put in pasteText, nullopt by
// default, so copying never changes what a paste reads.
class RecordingClipboard : public platform::Clipboard {
public:
    void copyPlainText(std::string_view text) override { copies.emplace_back(text); }
    std::optional<std::string> plainText() const override { return pasteText; }
    std::vector<std::string> copies;
    std::optional<std::string> pasteText;
};

class CountingBeep : public platform::Beep {
public:
    // Counts calls and makes no sound.
    void beep() override { ++count; }
    int count = 0;
};

class FakeColorPanel : public platform::ColorPanel {
public:
    void configureForCurrentColor() override { configured = true; }
    void showForCurrentColor() override { ++shown; }
    // Counts the close and then runs onClose if a test set it, so a test can act on the close as
    // it happens.
    void close() override {
        ++closed;
        if (onClose) {
            onClose();
        }
    }
    std::function<void()> onClose;
    bool configured = false;
    int shown = 0;
    int closed = 0;
};

// Windows whose widths change at once.
class FakeWindows : public platform::Windows {
public:
    double mainWindowWidth() const override { return width; }
    // The second argument is ignored and the width takes the new value at once; it starts at 296.
    void setMainWindowWidth(double w, bool) override { width = w; }
    void centerWindows() override { ++centered; }
    bool isPreviewWindowVisible() const override { return previewVisible; }
    void showMainWindow() override { ++mainShown; }
    void closeMainWindow() override { ++mainClosed; }
    void showPreferences() override { ++preferencesShown; }
    void activateApplication() override { ++activated; }
    void hideApplication() override { ++hidden; }

    double width = 296;
    bool previewVisible = false;
    int centered = 0;
    int mainShown = 0;
    int mainClosed = 0;
    int preferencesShown = 0;
    int activated = 0;
    int hidden = 0;
};

class RecordingWebView : public platform::WebView {
public:
    // Pages are kept in the order they were loaded.
    void loadHTML(std::string_view html) override { pages.emplace_back(html); }
    std::vector<std::string> pages;
};

class RecordingWorkspace : public platform::Workspace {
public:
    // Addresses and application ids are recorded and never opened.
    void openAddress(std::string_view address) override { addresses.emplace_back(address); }
    void launchApplication(std::string_view id) override { launched.emplace_back(id); }
    std::vector<std::string> addresses;
    std::vector<std::string> launched;
};

class RecordingProcess : public platform::ProcessControl {
public:
    // Each call is only counted; terminate leaves the test process running.
    void becomeForegroundApplication() override { ++foreground; }
    void startRelaunchProcess() override { ++relaunches; }
    void terminate() override { ++terminations; }
    int foreground = 0;
    int relaunches = 0;
    int terminations = 0;
};

class CountingUpdateCheck : public platform::UpdateCheck {
public:
    // Counts requests; it never reports a finish or an offer.
    void checkInBackground() override { ++checks; }
    int checks = 0;
};

class RecordingPdfExport : public platform::PdfExport {
public:
    // Every request is recorded, even a failing one. With succeed false, the result is a pdfFailed
    // problem naming the path.
    platform::Expected<void> exportPage(const std::string& html, const std::string& path) override {
        exports.push_back({html, path});
        if (!succeed) {
            return platform::Problem{platform::ProblemKind::pdfFailed, "printing failed", path, {}};
        }
        return {};
    }
    bool succeed = true;
    struct Export {
        std::string html, path;
    };
    std::vector<Export> exports;
};

// The source texts; while marking is on, each marked "<…>".
struct MarkingTextCatalog : platform::TextCatalog {
    // Fills the arguments first and then marks the whole text, e.g. "Saved to %1." with {"a"}
    // gives "<Saved to a.>" while marking.
    std::string text(std::string_view sourceText,
                     const std::vector<std::string>& arguments = {}) const override {
        const std::string filled = platform::fillArguments(sourceText, arguments);
        return marking ? "<" + filled + ">" : filled;
    }
    bool marking = false;
};

// Every port of the application controller, faked.
struct FakeAppPorts {
    FakePlatform core;
    RecordingClipboard clipboard;
    CountingBeep beep;
    FakeColorPanel colorPanel;
    FakeWindows windows;
    RecordingWebView webView;
    RecordingWorkspace workspace;
    RecordingProcess process;
    CountingUpdateCheck updates;
    RecordingPdfExport pdf;
    MemoryPreviewSettings previewSettings;
    RecordingScriptRunner scripts;

    // The controller's own texts; while marking, every text it takes from the catalog is
    // marked "<…>", so that one that bypassed the catalog shows.
    MarkingTextCatalog texts;

    // The braced list follows the order in which AppPorts takes its ports, so a reordered field
    // there must be reordered here too.
    app::AppPorts ports() {
        return {core.ports, clipboard, beep, colorPanel,      windows, webView, workspace,
                process,    updates,   pdf,  previewSettings, scripts, texts};
    }
};

} // namespace tw::testsupport
