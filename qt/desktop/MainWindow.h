// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppDelegate.h"

#include <QIcon>
#include <QMainWindow>
#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QDialog;
class QLayout;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSplitter;
class QSystemTrayIcon;
class QToolButton;
class QWidget;

namespace tw::platform {
class SettingsStore;
class ColorPanel;
} // namespace tw::platform

namespace tw::qt {

class SwatchButton;
class LibraryPane;
class ElidingLabel;

// The application's icon (window, tray, desktop entry).
QIcon applicationIcon();

// The main window: the current-color well, the color information, the scheme, the code string,
// and the library pane that the inspector button opens. It follows the controller's fields and
// forwards every user action to it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(app::AppDelegate& app, platform::SettingsStore& settings,
               platform::ColorPanel& colorPanel);
    ~MainWindow() override;

    // The library pane is shown from this width on.
    static constexpr int kInspectorThreshold = 300;
    // The width of the color column and of the window with the library pane open.
    static constexpr int kColumnWidth = 296;
    static constexpr int kOpenWidth = 479;
    void applyWidth(int width);
    // The window's least widths with the library pane closed and open: 296 and 479 pixels,
    // or more where the texts need it in the font and style in use.
    int closedWidth() const;
    int openWidth() const;
    // The width as the controller's rule reads it (the column's width while the pane is closed).
    int requestedWidth() const;

    QWidget* informationView() const { return infoView_; }

    // Files dropped on the window go here; the progress indicator follows setBusy.
    void setDropHandler(std::function<void(const std::vector<std::string>&)> handler) {
        dropHandler_ = std::move(handler);
    }
    void setBusy(bool busy);
    void setEditTemplatesHandler(std::function<void()> handler) {
        editTemplates_ = std::move(handler);
    }
    // Adds sections of other parts (the global hot keys) to the preferences.
    void setPreferencesSections(std::function<void(QDialog&, QLayout&)> sections) {
        preferencesSections_ = std::move(sections);
    }
    // Quit, and closing the window without a tray item to come back through, end the
    // application here.
    void setQuitHandler(std::function<void()> handler) { quit_ = std::move(handler); }
    void requestQuit();
    // Whether a tray host shows tray items (tests answer for the desktop).
    void setTrayAvailability(std::function<bool()> available) {
        trayAvailable_ = std::move(available);
    }
    // Position, size and the library pane as the user left them, kept in the settings.
    void saveWindowState();
    void restoreWindowState();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildColorColumn();
    void buildMenus();
    QWidget* buildAdobeRow(integration::AdobeTarget target, QWidget* parent);
    void buildTrayIcon();
    void bindToController();
    template <typename T, typename F>
    void follow(app::Property<T>& property, F&& onChange);
    void follow(app::Signal& signal, std::function<void()> onChange);

    void showTypingPopover(int which, QWidget* anchor);
    void showHistoryPopover();
    void showSearchPopover();
    void updateStartPrompt();
    void showPreferences();
    void showAbout();
    void refreshNotationChoice();
    void refreshPaletteCommands();
    // Dialogs open on the window stay above it after the window was made anew.
    void keepDialogsAbove();

    app::AppDelegate& app_;
    platform::SettingsStore& settings_;
    platform::ColorPanel& colorPanel_;

    QWidget* column_ = nullptr;
    SwatchButton* well_ = nullptr;
    QLabel* startPrompt_ = nullptr;
    QWidget* infoView_ = nullptr;
    struct InfoLabels {
        ElidingLabel* name;
        QLabel *rgb, *rgbPercent, *hex, *hsb, *cmyk, *alpha, *oklch;
    } info_{};
    std::array<SwatchButton*, 5> schemeSwatches_{};
    QComboBox* ruleChoice_ = nullptr;
    QComboBox* notationChoice_ = nullptr;
    QLabel* colorString_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QToolButton* inspectorButton_ = nullptr;
    QToolButton* historyButton_ = nullptr;
    QToolButton* searchButton_ = nullptr;
    LibraryPane* libraryPane_ = nullptr;
    QSplitter* splitter_ = nullptr;
    // Commands that need a palette, or a color entry, to work on.
    std::vector<QAction*> paletteCommands_;
    std::vector<QAction*> colorCommands_;
    QSystemTrayIcon* tray_ = nullptr;
    QProgressBar* spinner_ = nullptr;
    std::function<void(const std::vector<std::string>&)> dropHandler_;
    std::function<void()> editTemplates_;
    std::function<void(QDialog&, QLayout&)> preferencesSections_;
    std::function<void()> quit_;
    std::function<bool()> trayAvailable_;

    // Last, so that the window stops following the controller before anything else goes.
    std::vector<app::ScopedConnection> connections_;
};

} // namespace tw::qt
