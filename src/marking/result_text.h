// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace zef {

// What the user reads for a result code of the marking road: the message
// of MarkingMessage, and after it, in parentheses, what actually happened
// where the message does not say it, so that the user can act on it
// ("UnKnown Error! (the file's ID3v2 tag cannot be read whole)"). Codes
// whose message says it all ("No Result!") get no parentheses. A non-empty
// `detail` (what the lyrics client saw: "no answer from ... within 30 s")
// is what happened.
std::string MarkingResultText(int code, std::string_view detail = {});

}  // namespace zef
