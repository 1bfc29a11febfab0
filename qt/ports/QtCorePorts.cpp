// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtCorePorts.h"

#include "qt/support/QtText.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>

namespace tw::qt {

namespace {

// The narrowest an alert may be.
constexpr int kMinimumAlertWidth = 420;

// Used only when the store is built with an empty path; GenericConfigLocation is the user's shared
// config folder, so the file sits in a Tintwell subfolder there.
QString defaultSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tintwell/Tintwell.conf");
}

// Builds one dialog filter from extensions written without a dot; no extensions gives an empty
// filter, which makes the file dialog list every file.
QString filterFor(const std::vector<std::string>& extensions) {
    if (extensions.empty()) {
        return {};
    }
    QStringList patterns;
    for (const auto& e : extensions) {
        patterns << QStringLiteral("*.") + qs(e);
    }
    // For {"png", "jpg"} the patterns join to "*.png *.jpg", are wrapped as "(*.png *.jpg)" and
    // get the translated prefix: "Files (*.png *.jpg)".
    return patterns.join(' ')
        .prepend(QStringLiteral("("))
        .append(')')
        .prepend(QCoreApplication::translate("Panels", "Files "));
}

} // namespace

// INI format is forced, so the file is plain text whatever its name ends in.
QtSettingsStore::QtSettingsStore(const QString& path)
    : settings_(path.isEmpty() ? defaultSettingsPath() : path, QSettings::IniFormat) {}

// The raw stored value: an invalid QVariant for a key that is absent. Registered defaults are not
// consulted here, so the typed getters see only what is in the file.
QVariant QtSettingsStore::value(std::string_view key) const {
    return settings_.value(qs(key));
}

// A missing key reads as false here and as 0 in integerValue, since an invalid QVariant converts
// to those.
bool QtSettingsStore::boolValue(std::string_view key) const {
    return value(key).toBool();
}

std::int64_t QtSettingsStore::integerValue(std::string_view key) const {
    return value(key).toLongLong();
}

// Unlike the other getters, an absent key gives nullopt, so it is told apart from an empty text.
std::optional<std::string> QtSettingsStore::textValue(std::string_view key) const {
    const QVariant v = value(key);
    if (!v.isValid()) {
        return std::nullopt;
    }
    return ss(v.toString());
}

void QtSettingsStore::setBool(std::string_view key, bool value) {
    settings_.setValue(qs(key), value);
}

void QtSettingsStore::setInteger(std::string_view key, std::int64_t value) {
    settings_.setValue(qs(key), static_cast<qlonglong>(value));
}

void QtSettingsStore::setText(std::string_view key, std::string_view value) {
    settings_.setValue(qs(key), qs(value));
}

void QtSettingsStore::remove(std::string_view key) {
    settings_.remove(qs(key));
}

// QSettings::sync writes pending changes to the file and rereads changes made to it by others.
void QtSettingsStore::synchronize() {
    settings_.sync();
}

// Registered defaults answer only when the file has no value for the key; a stored value, even an
// empty one, wins over them.
std::optional<SettingsValue> QtSettingsStore::objectForKey(std::string_view key) const {
    const QVariant v = value(key);
    if (!v.isValid()) {
        if (const auto it = defaults_.find(key); it != defaults_.end()) {
            return it->second;
        }
        return std::nullopt;
    }
    // Lists come back item by item. An item that is a number and not a string becomes a double; a
    // string stays text even when it reads as a number. So a stored 3.0 gives the number 3 and a
    // stored "3" gives the text "3".
    if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList) {
        SettingsList list;
        for (const QVariant& item : v.toList()) {
            bool isNumber = false;
            const double number = item.toDouble(&isNumber);
            if (item.typeId() != QMetaType::QString && isNumber) {
                list.emplace_back(number);
            } else {
                list.emplace_back(ss(item.toString()));
            }
        }
        return list;
    }
    return ss(v.toString());
}

void QtSettingsStore::setObjectForKey(std::string_view key, SettingsValue value) {
    // Text is stored as a string; any other value is taken as a list and stored as a QVariantList
    // of doubles and strings, matching what objectForKey reads back.
    if (const auto* text = std::get_if<std::string>(&value)) {
        settings_.setValue(qs(key), qs(*text));
        return;
    }
    QVariantList list;
    for (const auto& item : std::get<SettingsList>(value)) {
        if (const auto* number = std::get_if<double>(&item)) {
            list << *number;
        } else {
            list << qs(std::get<std::string>(item));
        }
    }
    settings_.setValue(qs(key), list);
}

void QtSettingsStore::removeObjectForKey(std::string_view key) {
    remove(key);
}

// Merges into the defaults already registered; a key given again replaces its earlier default.
void QtSettingsStore::registerDefaults(const std::map<std::string, SettingsValue>& defaults) {
    for (const auto& [key, value] : defaults) {
        defaults_[key] = value;
    }
}

// Returns the index of the clicked button in request.buttons. The first button takes the accept
// role and is the default, so Return picks it; every other button takes the reject role.
std::size_t QtAlerts::runAlert(const platform::AlertRequest& request) {
    QMessageBox box(parent_);
    box.setWindowTitle(qs(request.title));
    box.setText(QStringLiteral("<b>%1</b>").arg(qs(request.title).toHtmlEscaped()));
    box.setInformativeText(qs(request.message));
    box.setIcon(QMessageBox::NoIcon);
    std::vector<QAbstractButton*> buttons;
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        auto* button = box.addButton(qs(request.buttons[i]),
                                     i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        buttons.push_back(button);
        if (i == 0) {
            box.setDefaultButton(static_cast<QPushButton*>(button));
        }
    }
    // With no buttons requested, a single OK is added, so the box can always be closed and the
    // index is 0.
    if (buttons.empty()) {
        buttons.push_back(box.addButton(QMessageBox::Ok));
    }
    // Wide enough for its title in the window manager's title bar (with room for the buttons
    // there) and for a readable message; the box is otherwise as narrow as its buttons.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // The title's width in bold plus 160 pixels. A title 300 pixels wide gives 460, which beats
    // the 420 minimum; a 200-pixel title gives 360, so 420 is used.
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 160;
    // The spacer spans the full width of a new bottom row of the box's grid. If the layout is not
    // a grid, no spacer is added and the box keeps its natural width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(std::max(kMinimumAlertWidth, titleWidth), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    // Compares against the kept pointers because clickedButton gives only a button, not its index.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i]) {
            return i;
        }
    }
    // Closed without a button (Escape): the last button, the one that does nothing.
    return buttons.size() - 1;
}

// The folder last remembered, but only while it still exists as a folder; otherwise the dialog
// chooses.
QString QtPanels::startFolder() const {
    if (settings_) {
        if (const auto folder = settings_->textValue(kLastPanelFolderKey);
            folder && QFileInfo(qs(*folder)).isDir()) {
            return qs(*folder);
        }
    }
    return QString();
}

// An empty path (a cancelled dialog) leaves the remembered folder unchanged. A chosen file's
// absolute parent folder is kept; a chosen folder is kept as it is.
void QtPanels::rememberFolderOf(const QString& path, bool isFolder) {
    if (settings_ && !path.isEmpty()) {
        const QString folder = isFolder ? path : QFileInfo(path).absolutePath();
        settings_->setText(kLastPanelFolderKey, ss(folder));
    }
}

void QtPanels::runOpenPanel(const platform::OpenPanelRequest& request, Completion completion) {
    QString path;
    if (request.chooseFolders) {
        path = QFileDialog::getExistingDirectory(parent_, qs(request.title), startFolder());
    } else {
        QString filter = filterFor(request.allowedExtensions);
        // "All Files" is added only next to a real filter; without extensions the dialog already
        // lists everything.
        if (request.offerAllFiles && !filter.isEmpty()) {
            filter += QStringLiteral(";;") + QCoreApplication::translate("Panels", "All Files (*)");
        }
        path = QFileDialog::getOpenFileName(parent_, qs(request.title), startFolder(), filter);
    }
    rememberFolderOf(path, request.chooseFolders);
    // The dialog returns an empty path when cancelled, which is passed on as nullopt.
    completion(path.isEmpty() ? std::nullopt : std::optional<std::string>(ss(path)));
}

void QtPanels::runSavePanel(const platform::SavePanelRequest& request, Completion completion) {
    // Named file types are used only when each extension has exactly one name; otherwise the plain
    // single-filter dialog runs.
    if (!request.fileTypeNames.empty() &&
        request.fileTypeNames.size() == request.allowedExtensions.size()) {
        runSavePanelWithTypes(request, std::move(completion));
        return;
    }
    QString proposed = qs(request.defaultName);
    // The proposed name gets the first extension ("report" becomes "report.pdf"), and is put in
    // the remembered folder when there is one.
    if (!request.allowedExtensions.empty() && !proposed.isEmpty()) {
        proposed += '.' + qs(request.allowedExtensions.front());
    }
    if (const QString folder = startFolder(); !folder.isEmpty()) {
        proposed = QDir(folder).filePath(proposed);
    }
    QString path = QFileDialog::getSaveFileName(parent_, qs(request.title), proposed,
                                                filterFor(request.allowedExtensions));
    // A name that does not end in the first extension gets it appended: "notes" becomes
    // "notes.pdf" and "notes.txt" becomes "notes.txt.pdf".
    if (!path.isEmpty() && !request.allowedExtensions.empty()) {
        const QString extension = qs(request.allowedExtensions.front());
        if (QFileInfo(path).suffix() != extension) {
            path += '.' + extension;
        }
    }
    rememberFolderOf(path, false);
    completion(path.isEmpty() ? std::nullopt : std::optional<std::string>(ss(path)));
}

// One file type per choice of the dialog; a typed name keeps an allowed extension it has,
// otherwise gets the chosen type's.
void QtPanels::runSavePanelWithTypes(const platform::SavePanelRequest& request,
                                     Completion completion) {
    QStringList filters;
    for (std::size_t i = 0; i < request.allowedExtensions.size(); ++i) {
        filters << QStringLiteral("%1 (*.%2)")
                       .arg(qs(request.fileTypeNames[i]), qs(request.allowedExtensions[i]));
    }
    // Starts on the first type so the dialog preselects it; after the dialog it holds the type the
    // user chose. The filter list is not empty, since the caller ensures at least one type name.
    QString chosenFilter = filters.front();
    QString proposed = qs(request.defaultName) + '.' + qs(request.allowedExtensions.front());
    if (const QString folder = startFolder(); !folder.isEmpty()) {
        proposed = QDir(folder).filePath(proposed);
    }
    QString path = QFileDialog::getSaveFileName(parent_, qs(request.title), proposed,
                                                filters.join(QStringLiteral(";;")), &chosenFilter);
    if (!path.isEmpty()) {
        const QString suffix = QFileInfo(path).suffix();
        const bool allowed =
            std::any_of(request.allowedExtensions.begin(), request.allowedExtensions.end(),
                        [&](const std::string& e) { return qs(e) == suffix; });
        if (!allowed) {
            // The chosen filter's position equals its extension's index, since both lists were
            // built in the same order. A filter not found (-1) falls back to the first type. For
            // example, with PDF and HTML offered, "page" typed under HTML becomes "page.html",
            // while "page.pdf" is kept as typed.
            const auto index = std::max<qsizetype>(filters.indexOf(chosenFilter), 0);
            path += '.' + qs(request.allowedExtensions[static_cast<std::size_t>(index)]);
        }
    }
    rememberFolderOf(path, false);
    completion(path.isEmpty() ? std::nullopt : std::optional<std::string>(ss(path)));
}

QtScheduler::QtScheduler() = default;
QtScheduler::~QtScheduler() = default;

void QtScheduler::runAfter(double seconds, std::function<void()> work) {
    // Seconds are rounded to whole milliseconds: 0.25 gives 250, and 0.0004 gives 0. The context
    // object is the receiver, so pending work is dropped when the scheduler is destroyed.
    QTimer::singleShot(static_cast<int>(seconds * 1000.0 + 0.5), &context_, std::move(work));
}

platform::Scheduler::TimerId QtScheduler::startRepeatingTimer(double interval,
                                                              std::function<void()> work) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(static_cast<int>(interval * 1000.0 + 0.5));
    QObject::connect(timer.get(), &QTimer::timeout, &context_, std::move(work));
    timer->start();
    // Ids start at 1 and only grow, so a stopped timer's id is never handed out again.
    const TimerId id = next_++;
    timers_.emplace(id, std::move(timer));
    return id;
}

void QtScheduler::stopTimer(TimerId timer) {
    // Erasing destroys the QTimer, which stops it; an unknown or already stopped id changes
    // nothing.
    timers_.erase(timer);
}

void QtBackgroundWorker::runInBackground(std::function<void()> work) {
    QThreadPool::globalInstance()->start(std::move(work));
}

void QtBackgroundWorker::runOnMainThread(std::function<void()> work) {
    // Queued to the application object, so the work runs on the main thread's event loop at its
    // next pass, even when this is called from there.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void StandardErrorLog::line(std::string_view text) {
    // The length is passed with %.*s because a string_view need not end in a null.
    std::fprintf(stderr, "Tintwell: %.*s\n", static_cast<int>(text.size()), text.data());
}

double SystemClock::now() const {
    // The millisecond wall clock is turned into seconds, keeping the fraction, before the fixed
    // offset is taken away.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 978307200.0;
}

void QtClipboard::copyPlainText(std::string_view text) {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QClipboard::Clipboard);
}

std::optional<std::string> QtClipboard::plainText() const {
    // Nothing is returned when the clipboard is empty or holds no text, which is different from
    // holding empty text.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) {
        return std::nullopt;
    }
    return ss(data->text());
}

bool OsascriptRunner::isAvailable() const {
    return !QStandardPaths::findExecutable(QStringLiteral("osascript")).isEmpty();
}

platform::ScriptOutcome OsascriptRunner::runScript(std::string_view source) {
    // The path is looked up on each run, so an osascript installed or removed while the program
    // runs is noticed.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("osascript"));
    if (program.isEmpty()) {
        return {false, "AppleScript is not available: osascript was not found."};
    }
    // The script goes in on standard input, never through a shell. The scripting system gives
    // up on an application that does not answer after two minutes; so does this.
    QProcess process;
    process.start(program, {});
    if (!process.waitForStarted()) {
        return {false, ss(process.errorString())};
    }
    process.write(source.data(), static_cast<qint64>(source.size()));
    process.closeWriteChannel();
    // After two minutes the process is killed and reaped before failing, so no child process is
    // left behind.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {false, "The script did not finish in time."};
    }
    // A crash or a nonzero exit fails with osascript's trimmed standard error, or with a general
    // message when it wrote nothing.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return {false, error.isEmpty() ? "The script failed." : ss(error)};
    }
    return {true, {}};
}

} // namespace tw::qt
