// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/drag_payload.h"

#include <QAbstractItemView>
#include <QByteArray>
#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>

namespace zef {
namespace {

QByteArray FileUri(const std::string& path) {
  QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
  return "file://" + bytes.toPercentEncoding("/");
}

}  // namespace

// The returned object is newly allocated and handed to the caller.
QMimeData* DragPayload::ToMime() const {
  auto* mime = new QMimeData;
  // Ours: the source, then one line per item: "d" or "f" and the path's
  // bytes, percent-encoded.
  QByteArray ours = QByteArray::number(static_cast<int>(source));
  QByteArray uris;
  for (const DraggedItem& item : items) {
    QByteArray bytes(item.path.data(), static_cast<qsizetype>(item.path.size()));
    ours += '\n';
    ours += item.folder ? 'd' : 'f';
    ours += bytes.toPercentEncoding("/");
    // Each address ends with CR LF, as "text/uri-list" lines do.
    uris += FileUri(item.path) + "\r\n";
  }
  mime->setData(kDragFormat, ours);
  mime->setData("text/uri-list", uris);
  return mime;
}

// The first line must be 1 or 2, the only DragSource values accepted. Item lines that are shorter
// than two bytes or do not start with 'd' or 'f' are skipped, and a payload left with no items is
// rejected.
std::optional<DragPayload> DragPayload::FromMime(const QMimeData* mime) {
  if (!mime || !mime->hasFormat(kDragFormat)) return std::nullopt;
  QList<QByteArray> lines = mime->data(kDragFormat).split('\n');
  if (lines.isEmpty()) return std::nullopt;
  DragPayload payload;
  int source = lines.front().toInt();
  if (source != 1 && source != 2) return std::nullopt;
  payload.source = static_cast<DragSource>(source);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    if (line.size() < 2 || (line[0] != 'd' && line[0] != 'f')) continue;
    QByteArray path = QByteArray::fromPercentEncoding(line.mid(1));
    payload.items.push_back({path.toStdString(), line[0] == 'd'});
  }
  if (payload.items.empty()) return std::nullopt;
  return payload;
}

std::vector<std::string> DroppedLocalPaths(const QMimeData* mime) {
  std::vector<std::string> paths;
  if (!mime || !mime->hasFormat("text/uri-list")) return paths;
  const QByteArray local = QSysInfo::machineHostName().toUtf8();
  for (QByteArray line : mime->data("text/uri-list").split('\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (!line.toLower().startsWith("file://")) continue;
    QByteArray rest = line.mid(7);
    qsizetype slash = rest.indexOf('/');
    if (slash < 0) continue;
    QByteArray host = rest.left(slash);
    if (!host.isEmpty() && host != "localhost" && host != local) continue;
    QByteArray path = QByteArray::fromPercentEncoding(rest.mid(slash));
    // A file system path cannot hold a NUL byte, so a decoded path with one is left out.
    if (path.contains('\0')) continue;
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    paths.push_back(path.toStdString());
  }
  return paths;
}

void EnableItemDragAndDrop(QAbstractItemView* view) {
  view->setDragEnabled(true);
  view->setAcceptDrops(true);
  view->setDropIndicatorShown(true);
  view->setDragDropMode(QAbstractItemView::DragDrop);
  // Overwrite mode makes a drop land on the item under the pointer rather than between rows.
  view->setDragDropOverwriteMode(true);
  view->setDefaultDropAction(Qt::MoveAction);
  view->setAutoScroll(true);
}

// The data is copied format by format because the event's QMimeData belongs to the drag. The
// shared pointer keeps the copy for the handler that runs later.
std::shared_ptr<QMimeData> TakeDropAsCopy(QDropEvent* event) {
  event->setDropAction(Qt::CopyAction);
  event->accept();
  auto copy = std::make_shared<QMimeData>();
  for (const QString& format : event->mimeData()->formats())
    copy->setData(format, event->mimeData()->data(format));
  return copy;
}

}  // namespace zef
