// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <csignal>

namespace tw::testing {
namespace {

// Runs the program and returns only what it wrote to standard output. It waits at most 20 s, and
// whatever was printed by then is returned, which is empty if the program never started.
QByteArray output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return process.readAllStandardOutput();
}

// The first node of sway's tree whose name starts with the title.
QJsonObject findNode(const QJsonObject& node, const QString& title) {
    // A node matches only if it also has a positive pid. toInt gives 0 when the key is missing, so
    // workspaces and containers without a process never match even when their name fits.
    if (node.value(QStringLiteral("name")).toString().startsWith(title) &&
        node.value(QStringLiteral("pid")).toInt() > 0) {
        return node;
    }
    // Searches depth first, tiled children before floating ones, and returns the first match. An
    // empty object means nothing under this node matched.
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray()) {
            const QJsonObject found = findNode(child.toObject(), title);
            if (!found.isEmpty()) {
                return found;
            }
        }
    }
    return {};
}

} // namespace

// Reads the compositor name from LAB_COMPOSITOR. When it is unset the name is empty and isSway is
// false.
LabDesktop::LabDesktop() : compositor_(qEnvironmentVariable("LAB_COMPOSITOR")) {}

LabDesktop::~LabDesktop() {
    // Each window process started by openSolidWindow is asked to terminate and is given up to 3 s
    // to exit.
    for (auto& window : windows_) {
        window->terminate();
        window->waitForFinished(3000);
    }
}

QString LabDesktop::program(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// color.name() gives "#rrggbb" and mid(1) drops the '#', so red becomes "ff0000", the hex form
// solid_window parses. The size is fixed at 400×300.
bool LabDesktop::openSolidWindow(const QColor& color, const QString& appId) {
    auto window = std::make_unique<QProcess>();
    window->setProcessChannelMode(QProcess::ForwardedChannels);
    window->start(program(QStringLiteral("solid_window")),
                  {color.name().mid(1), QStringLiteral("400"), QStringLiteral("300"), appId});
    if (!window->waitForStarted(5000)) {
        return false;
    }
    // The process is kept as soon as it starts, so the destructor ends it even if the window never
    // shows up.
    windows_.push_back(std::move(window));
    // Returns true only once windowRect finds the window visible within 10 s. On a compositor
    // other than sway windowRect is always invalid, so this waits out the timeout and returns
    // false.
    return QTest::qWaitFor([&] { return windowRect(appId).isValid(); }, 10000);
}

QRect LabDesktop::windowRect(const QString& title) const {
    // Only sway is asked; on other compositors the result is an empty, invalid rect.
    if (!isSway()) {
        return {};
    }
    const QJsonObject tree =
        QJsonDocument::fromJson(
            output(QStringLiteral("swaymsg"),
                   {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")}))
            .object();
    const QJsonObject node = findNode(tree, title);
    // A window that is not found or not visible gives an empty rect, which is what openSolidWindow
    // polls on.
    if (node.isEmpty() || !node.value(QStringLiteral("visible")).toBool()) {
        return {};
    }
    const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
    return {rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
            rect.value(QStringLiteral("width")).toInt(),
            rect.value(QStringLiteral("height")).toInt()};
}

void LabDesktop::focusWindow(const QString& title) const {
    // The ^ in the criteria anchors the regex, so sway focuses windows whose title starts with the
    // given text, the same prefix rule findNode uses.
    QProcess::execute(QStringLiteral("swaymsg"),
                      {QStringLiteral("[title=\"^%1\"] focus").arg(title)});
}

void LabDesktop::movePointer(QPoint at) const {
    // No -W/-H is passed, so virtual_pointer uses its default 1280×800 extent for the absolute
    // coordinates.
    QProcess::execute(program(QStringLiteral("virtual_pointer")),
                      {QStringLiteral("move"), QString::number(at.x()), QString::number(at.y())});
}

void LabDesktop::click(QPoint at) const {
    // Moves first, waits 100 ms, then presses and releases the left button, all within one
    // virtual_pointer run.
    QProcess::execute(program(QStringLiteral("virtual_pointer")),
                      {QStringLiteral("move"), QString::number(at.x()), QString::number(at.y()),
                       QStringLiteral("sleep"), QStringLiteral("100"), QStringLiteral("click")});
}

void LabDesktop::pressKey(const QString& key, const QStringList& modifiers) const {
    // The pause lets clients bind the new virtual keyboard before the key comes.
    QStringList arguments{QStringLiteral("-s"), QStringLiteral("400")};
    // Modifiers are pressed (-M) in the given order before the key and released (-m) after it. For
    // example {"ctrl","shift"} with "c" gives -s 400 -M ctrl -M shift -k c -m ctrl -m shift.
    for (const QString& modifier : modifiers) {
        arguments << QStringLiteral("-M") << modifier;
    }
    arguments << QStringLiteral("-k") << key;
    for (const QString& modifier : modifiers) {
        arguments << QStringLiteral("-m") << modifier;
    }
    QProcess::execute(QStringLiteral("wtype"), arguments);
}

QList<qint64> LabDesktop::pickerProcesses() const {
    // slurp of this session (other sessions may run on the machine).
    QList<qint64> found;
    // /proc environ entries are NUL-separated "KEY=value" strings. Matching the whole
    // XDG_RUNTIME_DIR entry selects only processes of this session.
    const QByteArray session = "XDG_RUNTIME_DIR=" + qgetenv("XDG_RUNTIME_DIR");
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        // comm holds the process name. Processes that have exited or cannot be read are skipped.
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "slurp") {
            continue;
        }
        QFile environ(proc.filePath(pid + QStringLiteral("/environ")));
        // If another user's environ cannot be opened, that process is simply not counted.
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(session)) {
            found << pid.toLongLong();
        }
    }
    return found;
}

bool LabDesktop::pickerRunning() const {
    return !pickerProcesses().isEmpty();
}

void LabDesktop::endPicker() const {
    // Sends SIGTERM to each matching process and does not wait for any of them to exit.
    for (const qint64 pid : pickerProcesses()) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    }
}

bool LabDesktop::waitForPicker(int timeoutMs) const {
    // Other compositors have no process to watch, so this waits a fixed 1.5 s and always reports
    // ready.
    if (!isSway()) {
        QTest::qWait(1500);
        return true;
    }
    if (!QTest::qWaitFor([this] { return pickerRunning(); }, timeoutMs)) {
        return false;
    }
    QTest::qWait(300); // its surface is on screen
    return true;
}

QColor LabDesktop::pixel(QPoint at) const {
    // grim captures the 1×1 region at the point as PPM on stdout. A failed capture or unparsable
    // output gives an invalid QColor.
    const QByteArray ppm =
        output(QStringLiteral("grim"),
               {QStringLiteral("-g"), QStringLiteral("%1,%2 1x1").arg(at.x()).arg(at.y()),
                QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-")});
    const QImage image = QImage::fromData(ppm, "PPM");
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

} // namespace tw::testing
