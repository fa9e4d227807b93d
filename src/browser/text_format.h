// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace zef {

// Replaces the "%s" and "%d" placeholders of a message text in order with
// the given texts (numbers are passed already formatted). Placeholders
// without an argument stay as they are; "%%" is not special. Messages are
// templates from the program's own tables, so a placeholder never comes from
// the user's text: a file name that contains "%s" is inserted as it is.
std::string FormatMessage(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace zef
