// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/drop_rules.h"

class QAbstractItemView;
class QDropEvent;
class QMimeData;

namespace zef {

// What a drag from the music list or the folder tree carries: our own
// format with the dragged paths as the file system spells them, and a
// "text/uri-list" for other programs.
struct DragPayload {
  DragSource source = DragSource::kListRows;
  std::vector<DraggedItem> items;

  QMimeData* ToMime() const;
  // The payload of a drag that started in this program, if it is one.
  static std::optional<DragPayload> FromMime(const QMimeData* mime);
};

inline constexpr char kDragFormat[] = "application/x-zef-browser-items";

// The local files of a "text/uri-list" (file: addresses on this machine),
// decoded to the file system's bytes, so that names that are not UTF-8 stay
// intact. Other addresses are left out.
std::vector<std::string> DroppedLocalPaths(const QMimeData* mime);

// Sets a view up for dragging its items and for drops onto them (drops
// highlight the item under the pointer; the view scrolls near its edges).
void EnableItemDragAndDrop(QAbstractItemView* view);

// Takes a drop that this program carries out itself: reported to the drag's
// source as a copy (so that the program the drag came from never removes
// its files on its own), and the dropped data copied, to be handled once
// the drag has ended.
std::shared_ptr<QMimeData> TakeDropAsCopy(QDropEvent* event);

}  // namespace zef
