// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ColorPanel.h"
#include "platform/WebView.h"
#include "platform/Windows.h"
#include "qt/panel/ColorPanel.h"
#include "qt/support/WindowPlacement.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;

namespace tw::qt {

class MainWindow;

// The application's windows as the controller sees them. The windows are made after the
// controller, so they are attached later.
class QtWindows final : public platform::Windows, public platform::WebView {
public:
    QtWindows() = default;
    ~QtWindows() override;
    QtWindows(const QtWindows&) = delete;
    QtWindows& operator=(const QtWindows&) = delete;
    void attach(MainWindow* main) { main_ = main; }

    double mainWindowWidth() const override;
    void setMainWindowWidth(double width, bool animate) override;
    void centerWindows() override;
    bool isPreviewWindowVisible() const override;
    void showPreviewWindow() override;
    void showMainWindow() override;
    void closeMainWindow() override;
    void showPreferences() override {}
    void activateApplication() override;
    void hideApplication() override;

    void loadHTML(std::string_view html) override;
    bool drawThrough(PixelTransform transform) override;
    // The preview window, made on first use; null when the web engine cannot be loaded.
    QWidget* previewWindow();
    // The preview window's template switcher asks for the template with the tag (1 web,
    // 2 stripes, 3 squares); current tells which one is shown.
    void setPreviewSwitchHandler(std::function<void(int)> choose, std::function<int()> current) {
        choosePreview_ = std::move(choose);
        currentPreview_ = std::move(current);
    }

private:
    // Puts the preview's transform on the surface the web engine draws the view into now;
    // whether the view is drawn in a way a transform can see.
    bool attachPreviewTransform();

    QPointer<MainWindow> main_;
    QPointer<QWidget> previewFrame_;
    QPointer<QWidget> preview_;
    QPointer<QComboBox> previewChoice_;
    // Draws the preview's pages through a transform where the web engine draws them in software.
    QPointer<class ColorVisionEffect> previewEffect_;
    PixelTransform previewTransform_;
    std::function<void(int)> choosePreview_;
    std::function<int()> currentPreview_;
};

// The color panel beside the main window; every change while the user drags is reported.
class PanelColorPort final : public platform::ColorPanel {
public:
    using ColorHandler = std::function<void(const ColorValue&)>;
    void setColorHandler(ColorHandler handler) { handler_ = std::move(handler); }
    // Shows the current color without reporting it back.
    void setCurrentColor(const ColorValue& color);
    // The panel, once made, hosts the picker plug-ins of the folders with these services.
    void hostPickerPlugins(std::vector<std::filesystem::path> folders, qt::PickerServices services);

    // Picks a color from the screen into the panel, which reports it as a change; the panel
    // shows itself when picking is not available, to say so.
    void pickFromScreen();

    void configureForCurrentColor() override;
    void showForCurrentColor() override;
    void close() override;

private:
    qt::ColorPanel* panel();
    QPointer<qt::ColorPanel> panel_;
    ColorHandler handler_;
    std::optional<ColorValue> current_;
    QMetaObject::Connection unavailableShowsPanel_;
    std::vector<std::filesystem::path> pickerFolders_;
    std::optional<qt::PickerServices> pickerServices_;
};

} // namespace tw::qt
