// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/marking_results.h"

namespace zef {

const char* MarkingMessage(int code) {
  switch (code) {
    case 0:
      return "Lyric Marking is Complete.";
    case 2:
      return "File not Existing!";
    case 3:
      return "Unplayable File!";
    case 4:
      return "Internet Open Error!";
    case 5:
      return "Internet Connect Error!";
    case 7:
      return "No Result!";
    case 9:
      return "Not Available File!";
    case 12:
      return "No Result or too many result.";
    case 13:
      return "Parameter Error!";
    case 104:
      return "Sorry, You can't input lyrics, because of DRM protection.";
    default:
      return "UnKnown Error!";
  }
}

std::string MarkingMessage(int code, std::string_view detail) {
  std::string text = MarkingMessage(code);
  if (!detail.empty()) text += " (" + std::string(detail) + ")";
  return text;
}

}  // namespace zef
