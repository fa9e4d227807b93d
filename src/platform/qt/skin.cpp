// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/skin.h"

#include <QFile>
#include <QGuiApplication>
#include <QResource>

#include "platform/qt/string_table_file.h"

// The built-in skin lives in its own static library; this makes the linker
// keep it.
static void InitBuiltInSkin() { Q_INIT_RESOURCE(zefskin); }

namespace zef {

namespace {

// The root the bundle's files appear under.
const QString kBundleRoot = QStringLiteral("/zef-bundle");

qreal ScreenScale() {
  // Without a QGuiApplication there are no screens to ask, so the scale is 1.
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return app ? app->devicePixelRatio() : 1.0;
}

}  // namespace

Skin& Skin::Get() {
  // Built on first use, which also registers the built-in resources.
  static Skin skin;
  return skin;
}

Skin::Skin() {
  InitBuiltInSkin();
  // The built-in resources must be registered before their string table can be read.
  built_in_texts_ = ReadStringTable(QStringLiteral(":/strings/strings.tsv"));
}

bool Skin::LoadBundle(const QString& path) {
  if (!QFile::exists(path)) return false;
  // The old bundle is removed before the new one is registered.
  UnloadBundle();
  if (!QResource::registerResource(path, kBundleRoot)) return false;
  bundle_path_ = path;
  bundle_texts_ = ReadStringTable(":" + kBundleRoot + "/strings/strings.tsv");
  // Cached bitmaps may come from the previous skin, so they are dropped.
  cache_.clear();
  return true;
}

void Skin::UnloadBundle() {
  if (bundle_path_.isEmpty()) return;
  QResource::unregisterResource(bundle_path_, kBundleRoot);
  bundle_path_.clear();
  bundle_texts_.clear();
  cache_.clear();
}

QPixmap Skin::Load(const QString& root, int id) const {
  const QString base = ":" + root + "/skin/" + QString::number(id);
  QPixmap pixmap;
  if (ScreenScale() > 1.0 && pixmap.load(base + "@2x.png")) {
    pixmap.setDevicePixelRatio(2.0);
    return pixmap;
  }
  pixmap.load(base + ".png");
  return pixmap;
}

QPixmap Skin::Bitmap(int id) const {
  auto it = cache_.constFind(id);
  if (it != cache_.constEnd()) return *it;
  QPixmap pixmap;
  if (BundleLoaded()) pixmap = Load(kBundleRoot, id);
  if (pixmap.isNull()) pixmap = Load(QString(), id);
  // Null pixmaps are cached too, so a missing id is not looked up again until the bundle changes.
  cache_.insert(id, pixmap);
  return pixmap;
}

// Not cached, so it never mixes with the bundle's bitmaps in cache_.
QPixmap Skin::BuiltInBitmap(int id) const { return Load(QString(), id); }

QString Skin::Text(const QString& key) const {
  auto it = bundle_texts_.constFind(key);
  if (it != bundle_texts_.constEnd()) return *it;
  it = built_in_texts_.constFind(key);
  if (it != built_in_texts_.constEnd()) return *it;
  // An unknown key comes back as itself, so English text shows even without a table entry.
  return key;
}

QString Tr(const char* english) { return Skin::Get().Text(QString::fromUtf8(english)); }

}  // namespace zef
