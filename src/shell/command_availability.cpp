// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_availability.h"

namespace zef {

namespace {

// Each Feature is a single bit, so features OR together into one need mask.
constexpr unsigned Bits(Feature f) { return static_cast<unsigned>(f); }

// Maps a button, menu or key id to the features it needs; an unlisted id needs nothing and is
// always enabled. All listed ids except 3004 and 32778 also need the music list.
unsigned Needs(int command) {
  const unsigned list = Bits(Feature::kMusicList);
  switch (command) {
    case 3000:  // ZEF marking
    case 32775:
    case 3002:  // delete lyrics
    case 32777:
    case 32771:
      return list | Bits(Feature::kBatchDialogs);
    case 3001:  // lyrics search
    case 32776:
    case 32804:
      return list | Bits(Feature::kSearchDialog);
    case 3003:  // sync editor
    case 3008:
    case 3009:
    case 32780:
      return list | Bits(Feature::kSyncEditor);
    case 3004:  // media panel
    case 32778:
      return Bits(Feature::kMediaPanel);
    case 32779:  // play
      return list | Bits(Feature::kMediaPanel);
    case 3005:  // list again
    case 32806:
    case 32831:  // select all
      return list;
    case 32784:  // tree: new folder, delete, rename, properties
    case 32786:
    case 32785:
    case 32788:
    case 32852:  // list: new folder, delete, rename
    case 32799:
    case 32805:
    case 2005:  // keys: new folder, up, delete, rename
    case 2006:
    case 2007:
    case 112:
      return list | Bits(Feature::kFileOperations);
    default:
      return 0;
  }
}

const char* FeatureName(Feature f) {
  switch (f) {
    case Feature::kMusicList:
      return "the music list";
    case Feature::kBatchDialogs:
      return "batch marking";
    case Feature::kSearchDialog:
      return "the lyrics search";
    case Feature::kMediaPanel:
      return "the media panel";
    case Feature::kSyncEditor:
      return "the sync editor";
    case Feature::kFileOperations:
      return "the file operations";
  }
  // Reached only for a value outside the listed enumerators.
  return "";
}

}  // namespace

// Example: 3001 needs 0b101 (list and search); with only the list provided present_ is 0b001, so
// 0b100 (the search dialog) is missing.
unsigned CommandAvailability::Missing(int command) const { return Needs(command) & ~present_; }

std::vector<const char*> CommandAvailability::MissingFeatureNames(int command) const {
  const unsigned missing = Missing(command);
  std::vector<const char*> names;
  // The loop follows the enum's bit order, so the names come out in the same order whatever the
  // command.
  for (Feature f : {Feature::kMusicList, Feature::kBatchDialogs, Feature::kSearchDialog, Feature::kMediaPanel,
                    Feature::kSyncEditor, Feature::kFileOperations}) {
    if ((missing & Bits(f)) != 0) names.push_back(FeatureName(f));
  }
  return names;
}

std::string CommandAvailability::DisabledReason(int command) const {
  const std::vector<const char*> names = MissingFeatureNames(command);
  // No missing feature means the command is enabled, and an enabled command gets no reason.
  if (names.empty()) return {};
  std::string joined;
  for (const char* name : names) {
    // Example: 3003 with nothing provided gives "...it needs the music list and the sync editor."
    if (!joined.empty()) joined += " and ";
    joined += name;
  }
  return "Not available in this version yet: it needs " + joined + ".";
}

}  // namespace zef
