// SPDX-License-Identifier: GPL-3.0-or-later
// Answers of the lyrics service: the HTTP body unwrapped after its head, the
// scrambled lyrics payload, the search list and the candidate list. The
// first byte chooses the buffer capacity and the file's play time.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "service/answer_lists.h"
#include "service/http_session.h"
#include "service/lyrics_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zef;
  if (size < 1) return 0;
  const size_t capacity = 1 + static_cast<size_t>(data[0]) * 64;
  const int32_t play_time_cs = (data[0] & 0x0F) * 3000;
  std::string raw(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string answer = UnwrapHttpAnswer(raw, capacity);
  if (answer.size() >= capacity) __builtin_trap();

  std::string text;
  UnwrapLyrics(raw, text, capacity);
  if (text.size() >= capacity) __builtin_trap();
  std::vector<char> buffer(capacity + 1, '\x7f');
  UnwrapLyrics(raw, buffer.data(), capacity);
  if (buffer[capacity] != '\x7f' || std::memchr(buffer.data(), 0, capacity) == nullptr) __builtin_trap();

  std::vector<SearchEntry> list = ParseSearchList(raw);
  std::vector<Candidate> candidates = ParseCandidateList(raw);
  if (list.size() > kMaxListEntries || candidates.size() > kMaxListEntries) __builtin_trap();
  ChooseCandidate(raw, play_time_cs);
  return 0;
}
