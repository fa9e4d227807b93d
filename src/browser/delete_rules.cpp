// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/delete_rules.h"

#include <filesystem>

#include "browser/browser_texts.h"
#include "browser/text_format.h"

namespace zef {

std::string DeleteQuestion(const std::vector<std::string>& names, bool to_trash) {
  using namespace browser_text;
  // A single name is quoted through %s; any other count, zero included, takes the Many text with
  // the count as text.
  if (names.size() == 1) return FormatMessage(to_trash ? kTrashOne : kDeleteOne, {names.front()});
  return FormatMessage(to_trash ? kTrashMany : kDeleteMany, {std::to_string(names.size())});
}

int DeletePermanently(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(path), ec);
  // ec is cleared when remove_all succeeds, so 0 means every part is gone; otherwise its value is
  // the failure's code.
  return ec.value();
}

}  // namespace zef
