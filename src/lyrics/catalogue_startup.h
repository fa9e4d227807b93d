// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "lyrics/model_catalogue.h"
#include "platform/message_sink.h"
#include "platform/settings_store.h"

namespace zef {

// The message shown when no model can be loaded (the trailing blank is part
// of it).
inline constexpr const char* kCatalogueFailedMessage = "Failed in setting mp3 player's infomation ";

// The start-up handling of the catalogue, in order:
// 1. the catalogue is `program_folder` + "PlayerInfos.ini";
// 2. load it; when no model is accepted and the settings value PlayerInfos
//    holds text, write that text over the catalogue file and load again;
//    when still no model is accepted, show kCatalogueFailedMessage and
//    return false;
// 3. store the catalogue file's whole text in PlayerInfos;
// 4. on the first run (InitSetting 0) write InitSetting = 1 and keep model 0;
//    otherwise select the first model whose name equals CurPlayerName
//    (without regard to case; model 0 when none does).
bool StartCatalogue(ModelCatalogue& catalogue, const std::string& program_folder,
                    SettingsStore& settings, MessageSink& messages);

// At exit: CurPlayerName and nPlayer of the current model.
void SaveCurrentModel(const ModelCatalogue& catalogue, SettingsStore& settings);

}  // namespace zef
