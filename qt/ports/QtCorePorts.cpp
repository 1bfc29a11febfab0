#include "QtCorePorts.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThreadPool>
#include <cstdio>

namespace tw::qt {

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString defaultSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tintwell/Tintwell.conf");
}

QString filterFor(const std::vector<std::string>& extensions) {
    if (extensions.empty()) {
        return {};
    }
    QStringList patterns;
    for (const auto& e : extensions) {
        patterns << QStringLiteral("*.") + qs(e);
    }
    return patterns.join(' ')
        .prepend(QStringLiteral("("))
        .append(')')
        .prepend(QCoreApplication::translate("Panels", "Files "));
}

} // namespace

QtSettingsStore::QtSettingsStore(const QString& path)
    : settings_(path.isEmpty() ? defaultSettingsPath() : path, QSettings::IniFormat) {}

QVariant QtSettingsStore::value(std::string_view key) const {
    return settings_.value(qs(key));
}

bool QtSettingsStore::boolValue(std::string_view key) const {
    return value(key).toBool();
}

std::int64_t QtSettingsStore::integerValue(std::string_view key) const {
    return value(key).toLongLong();
}

std::optional<std::string> QtSettingsStore::textValue(std::string_view key) const {
    const QVariant v = value(key);
    if (!v.isValid()) {
        return std::nullopt;
    }
    return v.toString().toStdString();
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

void QtSettingsStore::synchronize() {
    settings_.sync();
}

std::optional<SettingsValue> QtSettingsStore::objectForKey(std::string_view key) const {
    const QVariant v = value(key);
    if (!v.isValid()) {
        if (const auto it = defaults_.find(key); it != defaults_.end()) {
            return it->second;
        }
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList) {
        SettingsList list;
        for (const QVariant& item : v.toList()) {
            bool isNumber = false;
            const double number = item.toDouble(&isNumber);
            if (item.typeId() != QMetaType::QString && isNumber) {
                list.emplace_back(number);
            } else {
                list.emplace_back(item.toString().toStdString());
            }
        }
        return list;
    }
    return v.toString().toStdString();
}

void QtSettingsStore::setObjectForKey(std::string_view key, SettingsValue value) {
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

void QtSettingsStore::registerDefaults(const std::map<std::string, SettingsValue>& defaults) {
    for (const auto& [key, value] : defaults) {
        defaults_[key] = value;
    }
}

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
    if (buttons.empty()) {
        buttons.push_back(box.addButton(QMessageBox::Ok));
    }
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i]) {
            return i;
        }
    }
    // Closed without a button (Escape): the last button, the one that does nothing.
    return buttons.size() - 1;
}

void QtPanels::runOpenPanel(const platform::OpenPanelRequest& request, Completion completion) {
    QString path;
    if (request.chooseFolders) {
        path = QFileDialog::getExistingDirectory(parent_, qs(request.title));
    } else {
        path = QFileDialog::getOpenFileName(parent_, qs(request.title), QString(),
                                            filterFor(request.allowedExtensions));
    }
    completion(path.isEmpty() ? std::nullopt : std::optional<std::string>(path.toStdString()));
}

void QtPanels::runSavePanel(const platform::SavePanelRequest& request, Completion completion) {
    QString proposed = qs(request.defaultName);
    if (!request.allowedExtensions.empty() && !proposed.isEmpty()) {
        proposed += '.' + qs(request.allowedExtensions.front());
    }
    QString path = QFileDialog::getSaveFileName(parent_, qs(request.title), proposed,
                                                filterFor(request.allowedExtensions));
    if (!path.isEmpty() && !request.allowedExtensions.empty()) {
        const QString extension = qs(request.allowedExtensions.front());
        if (QFileInfo(path).suffix() != extension) {
            path += '.' + extension;
        }
    }
    completion(path.isEmpty() ? std::nullopt : std::optional<std::string>(path.toStdString()));
}

QtScheduler::QtScheduler() = default;
QtScheduler::~QtScheduler() = default;

void QtScheduler::runAfter(double seconds, std::function<void()> work) {
    QTimer::singleShot(static_cast<int>(seconds * 1000.0 + 0.5), &context_, std::move(work));
}

platform::Scheduler::TimerId QtScheduler::startRepeatingTimer(double interval,
                                                              std::function<void()> work) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(static_cast<int>(interval * 1000.0 + 0.5));
    QObject::connect(timer.get(), &QTimer::timeout, &context_, std::move(work));
    timer->start();
    const TimerId id = next_++;
    timers_.emplace(id, std::move(timer));
    return id;
}

void QtScheduler::stopTimer(TimerId timer) {
    timers_.erase(timer);
}

void QtBackgroundWorker::runInBackground(std::function<void()> work) {
    QThreadPool::globalInstance()->start(std::move(work));
}

void QtBackgroundWorker::runOnMainThread(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void StandardErrorLog::line(std::string_view text) {
    std::fprintf(stderr, "Tintwell: %.*s\n", static_cast<int>(text.size()), text.data());
}

double SystemClock::now() const {
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 978307200.0;
}

void QtClipboard::copyPlainText(std::string_view text) {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QClipboard::Clipboard);
}

platform::ScriptOutcome OsascriptRunner::runScript(std::string_view source) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("osascript"));
    if (program.isEmpty()) {
        return {false, "AppleScript is not available: osascript was not found."};
    }
    // The script goes in on standard input, never through a shell. The scripting system gives
    // up on an application that does not answer after two minutes; so does this.
    QProcess process;
    process.start(program, {});
    if (!process.waitForStarted()) {
        return {false, process.errorString().toStdString()};
    }
    process.write(source.data(), static_cast<qint64>(source.size()));
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {false, "The script did not finish in time."};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return {false, error.isEmpty() ? "The script failed." : error.toStdString()};
    }
    return {true, {}};
}

} // namespace tw::qt
