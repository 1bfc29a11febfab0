#pragma once

#include "app/AppDelegate.h"

#include <QIcon>
#include <QMainWindow>
#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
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
    void applyWidth(int width);

    QWidget* informationView() const { return infoView_; }

    // Files dropped on the window go here; the progress indicator follows setBusy.
    void setDropHandler(std::function<void(const std::vector<std::string>&)> handler) {
        dropHandler_ = std::move(handler);
    }
    void setBusy(bool busy);
    void setEditTemplatesHandler(std::function<void()> handler) {
        editTemplates_ = std::move(handler);
    }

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
    void refreshNotationChoice();

    app::AppDelegate& app_;
    platform::SettingsStore& settings_;
    platform::ColorPanel& colorPanel_;

    SwatchButton* well_ = nullptr;
    QLabel* startPrompt_ = nullptr;
    QWidget* infoView_ = nullptr;
    struct InfoLabels {
        QLabel *name, *rgb, *rgbPercent, *hex, *hsb, *cmyk, *alpha;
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
    QSystemTrayIcon* tray_ = nullptr;
    QProgressBar* spinner_ = nullptr;
    std::function<void(const std::vector<std::string>&)> dropHandler_;
    std::function<void()> editTemplates_;

    std::vector<std::function<void()>> disconnects_;
};

} // namespace tw::qt
