// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryIcons.h"

#include "library/RecordKeys.h"
#include "widgets/QtColor.h"

#include <QPainter>
#include <QPixmap>

namespace tw::qt {

std::optional<ColorValue> mainColorOf(const library::Record& entry) {
    const auto* value = entry.find(library::keys::kMainColor);
    // Null both when the key is absent and when its value is not a color.
    if (!value || !value->color()) {
        return std::nullopt;
    }
    return value->color()->color;
}

QIcon swatchIcon(const std::optional<ColorValue>& color, int size) {
    QPixmap pixmap(size, size);
    // The pixmap starts transparent, so the corners outside the rounded shape stay clear; without
    // a color only the outline is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 0, 60));
    p.setBrush(color ? widgets::toQColor(*color) : QColor(Qt::transparent));
    // For example, size 16 gives a radius of about 3.56.
    const qreal radius = size / 4.5;
    // The half-pixel offset and size - 1 put the one-pixel outline on whole pixels, inside the
    // pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), radius, radius);
    p.end();
    QIcon icon(pixmap);
    // The same pixmap is given for the Selected mode, so the view shows it as it is instead of
    // tinting it.
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

} // namespace tw::qt
