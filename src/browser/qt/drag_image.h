// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <vector>

namespace zef {

// The picture under the pointer while items are dragged: the first item's
// icon and name on a rounded card, the names of the next few below it, and
// a badge with the number of items when there are several.
QPixmap MakeDragImage(const QIcon& icon, const std::vector<QString>& names, const QFont& font, qreal ratio);

}  // namespace zef
