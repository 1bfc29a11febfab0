// SPDX-License-Identifier: GPL-3.0-or-later
#include "AdobeSendRow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QWidget>

namespace tw::widgets {

namespace {

// QCoreApplication::translate with the "AdobeSendRow" context, because these free functions have
// no QObject tr().
QString tr(const char* text) {
    return QCoreApplication::translate("AdobeSendRow", text);
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Builds a row of a version menu and two send buttons, all children of row, which is created with
// parent. The first button calls setup.send(1) and the second setup.send(2). A menu change passes
// the new name to setup.chooseApplication.
AdobeSendRow buildAdobeSendRow(integration::AdobeTarget target, const AdobeSendRowSetup& setup,
                               QWidget* parent) {
    // Any target other than integration::AdobeTarget::photoshop gets the Fill and Stroke labels
    // and the "ai" object names.
    const bool photoshop = target == integration::AdobeTarget::photoshop;
    AdobeSendRow built;
    built.row = new QWidget(parent);
    built.first =
        setup.makeButton(photoshop ? tr("FG") : tr("Fill"), setup.firstToolTip, built.row);
    built.second =
        setup.makeButton(photoshop ? tr("BG") : tr("Stroke"), setup.secondToolTip, built.row);
    built.first->setObjectName(photoshop ? QStringLiteral("psForeground")
                                         : QStringLiteral("aiFill"));
    built.second->setObjectName(photoshop ? QStringLiteral("psBackground")
                                          : QStringLiteral("aiStroke"));
    built.menu = new QComboBox(built.row);
    built.menu->setObjectName(photoshop ? QStringLiteral("psMenu") : QStringLiteral("aiMenu"));
    built.menu->setAccessibleName(photoshop ? tr("Photoshop version") : tr("Illustrator version"));
    for (const auto& name : integration::adobeApplicationNames(target)) {
        built.menu->addItem(qs(name));
    }
    built.menu->setSizeAdjustPolicy(QComboBox::AdjustToContents); // the whole name shows
    // Set before the currentTextChanged connection is made, so choosing the initial entry does not
    // call chooseApplication.
    built.menu->setCurrentText(qs(setup.chosenApplication));
    built.first->setAccessibleName(setup.firstToolTip);
    built.second->setAccessibleName(setup.secondToolTip);
    auto* layout = new QHBoxLayout(built.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Stretch 1 gives the menu all spare width, while the buttons keep their size.
    layout->addWidget(built.menu, 1);
    layout->addWidget(built.first);
    layout->addWidget(built.second);
    // Tab goes as the eye does: the menu, then its buttons.
    QWidget::setTabOrder(built.menu, built.first);
    QWidget::setTabOrder(built.first, built.second);
    // Each lambda holds its own copy of setup.send. Using row as the context ends the connections
    // when the row is destroyed.
    QObject::connect(built.first, &QAbstractButton::clicked, built.row,
                     [send = setup.send] { send(1); });
    QObject::connect(built.second, &QAbstractButton::clicked, built.row,
                     [send = setup.send] { send(2); });
    QObject::connect(
        built.menu, &QComboBox::currentTextChanged, built.row,
        [choose = setup.chooseApplication](const QString& name) { choose(name.toStdString()); });
    return built;
}

} // namespace tw::widgets
