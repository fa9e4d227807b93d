// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/qt/music_list.h"
#include "shell/command_rules.h"

namespace zef {

class Browser;
class MainWindow;

// Puts the file browser into the main window: the folder tree, the music
// list and the address box take their places; the list's selection message
// (0x4C9) and the refresh messages (0x603, 0x604) reach the browser; the
// menu and key commands of the tree and the list run the browser's
// commands (the tree's menu opens on folder items while the list shows a
// folder; the list's menu greys its items by the list's facts); the status bar shows the selected file; the folder listed
// becomes the work path the window saves; once start-up is done
// (BrowserReady) the tree is built over the work path and the drive watch
// starts. The browser belongs to the window.
//
// With ZEF_BROWSER_PROBE set, each finished listing writes where the list's
// rows and header are on the screen to standard error ("zef-manager: list
// rows X Y WIDTH ROW-HEIGHT header X Y"), and with it and after each sort
// the rows' names in order ("zef-manager: list sorted COLUMN ascending|descending: [name] ..."),
// for the journeys that drive the window with real input events.
Browser* PlugBrowser(MainWindow& window);

// What the list's context menu greys its items by, from the list's facts.
ListMenuContext ListMenuContextOf(const MusicList::MenuFacts& facts);

}  // namespace zef
