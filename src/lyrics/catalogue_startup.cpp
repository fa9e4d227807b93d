// SPDX-License-Identifier: GPL-3.0-or-later
#include "lyrics/catalogue_startup.h"

#include <fstream>
#include <iterator>

#include "platform/ascii_text.h"

namespace zef {

bool StartCatalogue(ModelCatalogue& catalogue, const std::string& program_folder,
                    SettingsStore& settings, MessageSink& messages) {
  const std::string path = program_folder + "PlayerInfos.ini";
  int count = catalogue.Load(path);
  // Load returns -1 for a path without a folder, -2 for an unreadable file and 0 when no section
  // is accepted, and every one of these cases falls through to restoring the copy kept in the
  // settings.
  if (count <= 0) {
    std::string saved = settings.ReadString("PlayerInfos", "");
    if (!saved.empty()) {
      // The saved text is written byte for byte over the file, so the second Load reads exactly
      // the text that was stored the last time a load succeeded.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(saved.data(), static_cast<std::streamsize>(saved.size()));
      out.close();
      count = catalogue.Load(path);
    }
  }
  if (count <= 0) {
    messages.Show(kCatalogueFailedMessage, MessageKind::Error);
    return false;
  }

  // The file is read back only after a load succeeded, so PlayerInfos always holds a text that
  // loaded, ready for the restore above on a later start.
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  settings.WriteString("PlayerInfos", text);

  // On the first run the selection Load made, model 0, is kept and CurPlayerName is not read.
  if (settings.ReadInt("InitSetting", 0) == 0) {
    settings.WriteInt("InitSetting", 1);
    return true;
  }
  // Model 0's name is the default, so a missing CurPlayerName selects entry 0; when no name
  // matches, the loop selects nothing and Load's choice of model 0 stays.
  std::string wanted = settings.ReadString("CurPlayerName", catalogue.At(0)->name);
  for (int i = 0; i < catalogue.Count(); ++i) {
    if (EqualNoCase(catalogue.At(i)->name, wanted)) {
      catalogue.Select(i);
      break;
    }
  }
  return true;
}

void SaveCurrentModel(const ModelCatalogue& catalogue, SettingsStore& settings) {
  settings.WriteString("CurPlayerName", catalogue.Current().name);
  settings.WriteInt("nPlayer", catalogue.CurrentIndex());
}

}  // namespace zef
