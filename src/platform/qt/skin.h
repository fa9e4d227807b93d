// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

namespace zef {

// The skin's bitmaps by id and the string table's texts, taken from the
// language bundle when one is loaded, else from the resources built into
// the program.
//
// A language bundle is a Qt binary resource file (rcc --binary) holding
// /skin/ID.png (and ID@2x.png) and /strings/strings.tsv under the built-in
// ids and keys. The string table's lines are "key<TAB>text", where the key
// is the English text itself or a string number; "\n", "\r", "\t" and "\\"
// are escapes in the text; lines starting with "#" are comments.
//
// Use from the user interface thread only.
class Skin {
 public:
  static Skin& Get();

  // Registers the bundle at `path`; false, with nothing changed, when the
  // file is missing or is no resource file. A second bundle replaces the
  // first.
  bool LoadBundle(const QString& path);
  void UnloadBundle();
  bool BundleLoaded() const { return !bundle_path_.isEmpty(); }

  // Bitmap `id` for drawing at logical size: its @2x drawing (with device
  // pixel ratio 2) when the screens need more than one pixel per logical
  // pixel and the skin has one. The bundle's bitmap first, else the
  // built-in one; a null pixmap when neither exists.
  QPixmap Bitmap(int id) const;
  // The same from the program's own resources only, whatever bundle is
  // loaded.
  QPixmap BuiltInBitmap(int id) const;

  // The text for an English text or a string number: the bundle's
  // translation, else the built-in table's entry, else the key itself.
  QString Text(const QString& key) const;
  QString Text(int number) const { return Text(QString::number(number)); }

 private:
  Skin();
  QPixmap Load(const QString& root, int id) const;

  QString bundle_path_;
  QHash<QString, QString> built_in_texts_;
  QHash<QString, QString> bundle_texts_;
  mutable QHash<int, QPixmap> cache_;
};

// Skin::Get().Text for a literal English text (UTF-8).
QString Tr(const char* english);

}  // namespace zef
