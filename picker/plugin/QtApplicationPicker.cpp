// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtApplicationPicker.h"

#include "NoticePane.h"
#include "PickerPane.h"
#include "library/StoragePaths.h"
#include "qt/support/QtText.h"

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>

namespace tw::pickerui {

using qt::qs;

QString ownBundleFolder() {
    // This library lies in <bundle>/Contents/Linux/.
    Dl_info info{};
    // Asks the loader which loaded file holds this function, which is this library itself; a
    // failure or a missing file name yields the empty string.
    if (dladdr(reinterpret_cast<const void*>(&ownBundleFolder), &info) == 0 || !info.dli_fname) {
        return {};
    }
    QDir folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    // Two levels up from the library's folder, so /opt/X.bundle/Contents/Linux/lib.so gives
    // /opt/X.bundle; a step that fails yields the empty string.
    if (!folder.cdUp() || !folder.cdUp()) {
        return {};
    }
    return folder.absolutePath();
}

// panelColor_ and files_ are declared before picker_, so they already exist when picker_ receives
// references to them.
QtApplicationPicker::QtApplicationPicker(qt::ColorPickerHost& host)
    : panelColor_(host),
      picker_({panelColor_, host.settings(), host.scheduler(), host.clock(), host.clipboard(),
               host.log(), host.alerts(), host.scripts(), files_},
              picker::pickerPathsFor(library::storagePathsFromEnvironment().dataHome)) {}

QtApplicationPicker::~QtApplicationPicker() {
    // Detaches the pane from the logic before it is deleted; view_ is a QPointer, so a view
    // already destroyed gives null and nothing is deleted.
    picker_.setView(nullptr);
    delete view_.data();
}

QIcon QtApplicationPicker::provideNewButtonImage() {
    const QString file = ownBundleFolder() + QStringLiteral("/Contents/Resources/Icon.png");
    const QPixmap image(file);
    // A missing or unreadable image gives an empty icon; otherwise the image is scaled to fit 64
    // by 64, keeping its proportions.
    if (image.isNull()) {
        return {};
    }
    return QIcon(image.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString QtApplicationPicker::buttonToolTip() const {
    return qs(picker::TintwellApplicationPicker::kToolTip);
}

QString QtApplicationPicker::description() const {
    return qs(picker::TintwellApplicationPicker::kDescription);
}

QSize QtApplicationPicker::minContentSize() const {
    return {static_cast<int>(picker::TintwellApplicationPicker::kMinContentWidth),
            static_cast<int>(picker::TintwellApplicationPicker::kMinContentHeight)};
}

bool QtApplicationPicker::supportsMode(int mode) const {
    return picker::TintwellApplicationPicker::supportsMode(mode);
}

int QtApplicationPicker::currentMode() const {
    return picker::TintwellApplicationPicker::currentMode();
}

QWidget* QtApplicationPicker::provideNewView(bool initialRequest) {
    // An existing view is returned again, with the logic told this is no initial request; without
    // a view, only an initial request creates one.
    if (view_) {
        picker_.provideNewView(false);
        return view_;
    }
    if (!initialRequest) {
        return nullptr;
    }
    if (picker_.provideNewView(true) == picker::TintwellApplicationPicker::Pane::library) {
        auto* pane = new PickerPane(picker_);
        picker_.setView(pane);
        // Brings the new pane up to date with the library, selection and information before it is
        // returned; the notice pane is never set as the logic's view.
        pane->libraryChanged();
        pane->selectionChanged();
        pane->informationChanged();
        view_ = pane;
    } else {
        view_ = new NoticePane;
    }
    return view_;
}

void QtApplicationPicker::setColor(const ColorValue& color) {
    picker_.setColor(color);
}

bool QtApplicationPicker::canProvideRGBComponentsForColor(const ColorValue* color) const {
    return picker::TintwellApplicationPicker::canProvideRGBComponentsForColor(color);
}

} // namespace tw::pickerui
