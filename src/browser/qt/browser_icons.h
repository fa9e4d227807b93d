// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

#include "browser/mount_table.h"

namespace zef {

// The icons of the folder tree and the music list, drawn by the program
// itself so that they look the same on every desktop and with any icon
// theme. Made once, on the user interface thread.
class BrowserIcons {
 public:
  static QIcon Folder();
  static QIcon OpenFolder();
  // A music file; the colour of its note tells the type by the extension.
  static QIcon MusicFile(const QString& name);
  static QIcon Drive(VolumeClass volume);
  static QIcon Desktop();
  static QIcon Computer();
  static QIcon Network();
};

}  // namespace zef
