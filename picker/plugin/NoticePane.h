// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tw::pickerui {

// Shown in place of the library while Tintwell is not installed for this user.
class NoticePane final : public QWidget {
    Q_OBJECT

public:
    explicit NoticePane(QWidget* parent = nullptr);
};

} // namespace tw::pickerui
