// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/marking_results.h"

#include "service/http_session.h"
#include "service/lyrics_client.h"

namespace zef {

// A code without a case of its own, such as any negative code like kFileBusy (-7), gives "UnKnown
// Error!". kVbrNotSupported is shown as "Not Available File!".
const char* MarkingMessage(int code) {
  switch (code) {
    case kMarked:
      return "Lyric Marking is Complete.";
    case kFileMissing:
      return "File not Existing!";
    case kUnplayableFile:
      return "Unplayable File!";
    case kHttpOpenError:
      return "Internet Open Error!";
    case kHttpConnectError:
      return "Internet Connect Error!";
    case kNoResult:
      return "No Result!";
    case kVbrNotSupported:
      return "Not Available File!";
    case kChosenNotFound:
      return "No Result or too many result.";
    case kParameterError:
      return "Parameter Error!";
    case kMp3Protected:
      return "Sorry, You can't input lyrics, because of DRM protection.";
    default:
      return "UnKnown Error!";
  }
}

}  // namespace zef
