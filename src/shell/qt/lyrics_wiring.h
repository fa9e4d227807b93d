// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace zef {

class LyricsCommands;
class MainWindow;
class MessageSink;
class MusicList;

// Puts the lyrics commands into the main window over its music list: ZEF
// marking, search and lyrics deletion from the buttons (3000 to 3002), the
// menu bar and the list's menu, with the batch progress dialog and the
// search dialog; a file they change has its row read again. Messages go to
// `messages`; `chime` sounds at the end of a marking run and after a search
// (none: silent). The commands belong to the window.
//
// With ZEF_LYRICS_PROBE set, for the journeys that drive the window with
// real input events, standard error gets where the three buttons are on the
// screen once start-up is done ("zef-manager: lyrics buttons X Y W H X Y W H
// X Y W H"), and for each batch run its end with its counts and how the
// window answered while it ran ("zef-manager: batch finished DONE | FAILED |
// longest event loop gap N ms | longest repaint N ms"); the search dialog's
// opening names its files' count and its first file ("zef-manager: search
// dialog COUNT PATH").
LyricsCommands* PlugLyricsCommands(MainWindow& window, MusicList& list, MessageSink& messages,
                                   std::function<void()> chime = {});

}  // namespace zef
