// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/file_facts.h"

#include <cstring>

#include "lyrics/model_catalogue.h"
#include "marking/marking_engine.h"
#include "media/file_classification.h"
#include "media/wma_protection.h"
#include "platform/file_extension.h"
#include "platform/message_sink.h"
#include "zef/file_info_reader.h"

namespace zef {

FileFacts ReadFileFacts(const std::string& path) {
  FileFacts facts;
  // An empty path, a folder path ending in "/" or a file that is not markable returns early. Only
  // music_file is false; the other facts keep their defaults (marking state 5).
  if (path.empty() || path.back() == '/' || CheckMarkable(path) != kMarkable) {
    facts.music_file = false;
    return facts;
  }
  // Reader messages go to a silent sink. ReadFileInfo's result is not checked, so the facts come
  // from whatever `info` holds afterwards.
  SilentMessageSink sink;
  FileInfo info;
  ReadFileInfo(path, info, sink);
  facts.vbr = info.bit_rate == FileInfo::kBitRateVbr;
  facts.broken = info.play_time_cs == FileInfo::kPlayTimeBroken;
  facts.marking_state = info.marking_state;
  // strnlen keeps the copy within the fixed array even when the name fills it without a
  // terminating zero.
  facts.marked_model = std::string(info.model_name, strnlen(info.model_name, sizeof info.model_name));
  if (HasExtension(path, "mp3")) {
    facts.drm = CheckMp3Protection(path) == kClassMp3Drm;
  } else if (HasExtension(path, "wma")) {
    facts.wm_drm = CheckWmaProtection(path) == kClassWmaDrm;
    facts.drm = CheckMp3Protection(path) == kClassMp3Drm;
  }
  return facts;
}

ModelFacts CurrentModelFacts() {
  const CurrentModel& model = CurrentModelParams();
  // Fields in ModelFacts order: name, label, vbr, wm_drm.
  return {model.name, ModelLabel(model.name), model.vbr, model.wm_drm};
}

}  // namespace zef
