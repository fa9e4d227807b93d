// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/lyrics_wiring.h"

#include "shell/qt/lyrics_commands.h"
#include "shell/qt/main_window.h"
#include "shell/qt/music_list_lyrics_access.h"

namespace zef {

LyricsCommands* PlugLyricsCommands(MainWindow& window, MusicList& list, MessageSink& messages,
                                   std::function<void()> chime) {
  auto* access = new MusicListLyricsAccess(list);
  LyricsCommands::Setup setup;
  setup.messages = &messages;
  setup.chime = std::move(chime);
  auto* commands = new LyricsCommands(&window, *access, std::move(setup));
  QObject::connect(commands, &QObject::destroyed, [access] { delete access; });
  commands->Install(window);
  return commands;
}

}  // namespace zef
